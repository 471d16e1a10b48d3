#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/ai/AIAnimal.h"
#include "game/ui/IPointable.h"

// Owner of an animal, which it spawns and respawns.
class AnimalSpawner : public Engine::Component, public IPointable {
public:
    // Filled in by its own issue.
    AIAnimal::Type animalType = AIAnimal::Type::Invalid;

    // Filled in by its own issue.
    void Init() {}

    // IPointable. Filled in by its own issue.
    Engine::Vector3 GetPointerTarget() const override { return {}; }
    // Filled in by its own issue.
    std::string GetPointerIcon() const override { return {}; }
};
