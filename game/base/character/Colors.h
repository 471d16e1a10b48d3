/*
 * Holds compile-time colours as red, green, blue and alpha from 0 to 1, all fully opaque.
 */
#pragma once

#include "engine/core/Color.h"

// Named colours of the editor visualisers.
class Colors {
public:
    static constexpr Engine::Color Orange{0.92f, 0.53f, 0.15f, 1.0f};
    static constexpr Engine::Color SalmonPink{0.96f, 0.6f, 0.47f, 1.0f};
    static constexpr Engine::Color DarkGreen{0.2f, 0.5f, 0.2f, 1.0f};
    static constexpr Engine::Color Brown{0.5f, 0.4f, 0.1f, 1.0f};
};
