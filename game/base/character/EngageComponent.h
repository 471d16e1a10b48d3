#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "game/base/character/CharacterComponent.h"

class CombatComponent;

// Keeps the character engaged while its combat target is in attack range, optionally steering the
// camera's combat group onto that target.
class EngageComponent : public CharacterComponent {
public:
    bool controlCamera = false;

    int GetOrderIndex() override { return 1; }
    int GetInteractionLayer() override { return 1; }
    bool DoAction(std::span<Engine::Collider* const> objectsNonAlloc) override;
    void UpdateCameraFollows();

    void Awake() override;

    static void RegisterFields(Engine::TypeBinding<EngageComponent>& b);

private:
    Engine::Ref<CombatComponent> _combat;
    Engine::Ref<Engine::Transform> _lastTarget;
};
