#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

// A scene's level layout (spawn points). Filled in by its own issue.
class Level : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> playerSpawnPoint;

    // Without a spawn point the player starts 15 units ahead of the origin.
    Engine::Vector3 GetPlayerSpawnPos() const {
        return playerSpawnPoint ? playerSpawnPoint->position() : Engine::Vector3{0.0f, 0.0f, 15.0f};
    }
};
