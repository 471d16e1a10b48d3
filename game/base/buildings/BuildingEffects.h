#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

// The looks and effects a building shows when its build or upgrade sequence starts.
class BuildingEffects : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> build;
    Engine::Ref<Engine::GameObject> upgrade;
    Engine::Ref<Engine::Transform> buildFxHolder;
    Engine::Ref<Engine::Transform> upgradeFxHolder;
    Engine::TemplateRef buildFxPrefab;
    Engine::TemplateRef upgradeFxPrefab;

    static void RegisterFields(Engine::TypeBinding<BuildingEffects>& b);

    void Awake() override;
    void Build();
    void Upgrade();
};
