#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "game/base/resources/Resource.h"

// The world-space widget of an altar's pile: its count, ritual fill and warning. Keeps what it is
// told until it is drawn.
class UISacrificerProgress : public Engine::Component {
public:
    Resource::Type type = Resource::Type::Unset;
    int32_t stored = 0;
    int32_t minimum = 0;
    float fill = 0.0f;
    bool warning = false;
    int setupCount = 0;

    // Filled in by its own issue.
    void Setup(Resource::Type pileType, int32_t minimumAmount) {
        type = pileType;
        minimum = minimumAmount;
        ++setupCount;
    }
    // Filled in by its own issue.
    void UpdateText(int32_t amount) { stored = amount; }
    // Filled in by its own issue.
    void UpdateFill(float value) { fill = value; }
    // Filled in by its own issue.
    void ResetFill() { fill = 0.0f; }
    // Filled in by its own issue.
    void ToggleWarning(bool value) { warning = value; }
};
