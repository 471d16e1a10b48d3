#pragma once

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

// Keeps a level's start, middle and end pieces lined up along the middle ground's length.
class CombatLevelLayout : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> levelStart;
    Engine::Ref<Engine::Transform> levelMiddle;
    Engine::Ref<Engine::Transform> levelEnd;

    static void RegisterFields(Engine::TypeBinding<CombatLevelLayout>& b) {
        b.Field("levelStart", &CombatLevelLayout::levelStart);
        b.Field("levelMiddle", &CombatLevelLayout::levelMiddle);
        b.Field("levelEnd", &CombatLevelLayout::levelEnd);
    }

    void Update() override;

private:
    Engine::Ref<Engine::MeshRenderer> _middleGround;
};
