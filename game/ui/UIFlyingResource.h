#pragma once

#include "engine/core/Vector.h"
#include "game/base/resources/Resource.h"

#include <functional>

// Resource and experience icons flying across the interface. Filled in by its own issue.
class UIFlyingResource {
public:
    // Filled in by its own issue. Until icons fly, every icon counts as arrived at once, so callers
    // waiting for the arrival go on.
    static void SpawnAndFly(Resource::Type type, Engine::Vector2 from, Engine::Vector2 to, int amount,
                            std::function<void()> onArriveSingle, std::function<void()> onArriveAll,
                            float durationMultiplier) {
        (void)type;
        (void)from;
        (void)to;
        (void)durationMultiplier;
        if (amount <= 0) return;
        for (int i = 0; i < amount; ++i) {
            if (onArriveSingle) onArriveSingle();
        }
        if (onArriveAll) onArriveAll();
    }
};
