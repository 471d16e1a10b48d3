#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

#include <string>

// Feeds the two ground zones from their marker objects: centre and radius (the marker's world
// scale x) once a marker has moved, every frame from then on.
class CorruptionDebug : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> playerZone;
    Engine::Ref<Engine::Transform> enemyZone;
    std::string playerTexture;
    std::string enemyTexture;
    Engine::Color playerColor = Engine::Color::white();
    Engine::Color enemyColor = Engine::Color::white();

    static void RegisterFields(Engine::TypeBinding<CorruptionDebug>& b);

    void Start() override;
    void Update() override;

    void OnPlayerTextureChanged();
    void OnEnemyTextureChanged();
    void OnPlayerColorChanged();
    void OnEnemyColorChanged();
};
