#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

// Pooled floating texts above world positions.
class WorldText {
public:
    // Filled in by its own issue.
    static void Spawn(const std::string& text, Engine::Vector3 pos, Engine::Color color, float fontSize,
                      const std::string& iconName, bool withShadows) {
        (void)text, (void)pos, (void)color, (void)fontSize, (void)iconName, (void)withShadows;
    }
};
