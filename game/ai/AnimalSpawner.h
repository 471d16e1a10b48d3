#pragma once

#include "engine/scene/Component.h"

// Owner of an animal, which it spawns and respawns.
class AnimalSpawner : public Engine::Component {
public:
    // Filled in by its own issue.
    void Init() {}
};
