#pragma once

#include <string>

#include "engine/scene/Component.h"

// The panels and popups of the interface.
class UIManager : public Engine::Component {
public:
    // Filled in by its own issue.
    void ToggleUI(bool value, bool animated) {
        (void)value;
        (void)animated;
    }
    // Filled in by its own issue. Until the rate-us popup exists it never shows.
    static bool TryRateAfterObjective(const std::string& objectiveId) {
        (void)objectiveId;
        return false;
    }
};
