#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/Transform.h"

// The root of a battle level: its extent and where the player starts.
class Level : public Engine::Component {
public:
    Engine::Bounds bounds;
    Engine::Ref<Engine::Transform> playerSpawnPoint;

    static void RegisterFields(Engine::TypeBinding<Level>& b) {
        b.Field("bounds", &Level::bounds);
        b.Field("playerSpawnPoint", &Level::playerSpawnPoint);
    }

    const Engine::Bounds& GetBounds() const { return bounds; }

    // Without a spawn point the player starts 15 units ahead of the origin.
    Engine::Vector3 GetPlayerSpawnPos() const {
        return playerSpawnPoint ? playerSpawnPoint->position() : Engine::Vector3{0.0f, 0.0f, 15.0f};
    }
};
