#pragma once

#include "engine/scene/ComponentRegistry.h"
#include "game/base/character/CharacterComponent.h"

// The character component that hits every deposit in front of the character that needs the same
// tool as the closest one, at the tool's interval.
class Gatherer : public CharacterComponent {
public:
    // Seconds left before the next gather.
    float gatherInterval = 0.0f;

    static void RegisterFields(Engine::TypeBinding<Gatherer>& b);

    int GetInteractionLayer() override { return 64; }
    int GetOrderIndex() override { return 2; }
    bool DoAction(std::span<Engine::Collider* const> objectsNonAlloc) override;
};
