#pragma once

#include <functional>

#include "engine/core/Vector.h"
#include "game/base/resources/Resource.h"

// Resource and experience icons bursting from a point and flying across the interface to a counter.
class UIFlyingResource {
public:
    static constexpr float ScatterRadius = 0.075f;
    static constexpr float StaggerSeconds = 0.015f;
    static constexpr int UILayer = 5;

    // `from` and `to` are world positions in the interface canvas's space. Unset flies experience icons.
    // onArriveSingle runs as each icon lands, onArriveAll once, with the last; either may be empty.
    static void SpawnAndFly(Resource::Type type, Engine::Vector2 from, Engine::Vector2 to, int amount,
                            std::function<void()> onArriveSingle, std::function<void()> onArriveAll,
                            float durationMultiplier);

    // Seconds from an icon's start to its arrival.
    static float FlightSeconds(float durationMultiplier) { return 1.15f * durationMultiplier; }
};
