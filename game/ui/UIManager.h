#pragma once

#include "engine/scene/Component.h"

// The panels and popups of the interface.
class UIManager : public Engine::Component {
public:
    // Filled in by its own issue.
    void ToggleUI(bool value, bool animated) {
        (void)value;
        (void)animated;
    }
};
