#pragma once

#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace Engine {

// The engine's seedable random source (the game's seeded MT19937 picks use std::mt19937 directly).
class Random {
public:
    static void InitState(uint32_t seed);
    // In [0, 1], both ends included.
    static float value();
    // Float range includes both ends; int range excludes max (returns min when max <= min).
    static float Range(float min, float max);
    static int Range(int min, int max);
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
    static Quaternion rotation();
};

}  // namespace Engine
