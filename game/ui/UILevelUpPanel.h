#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <utility>

// The panel shown when the player level rose. Filled in by its own issue.
class UILevelUpPanel : public Engine::Component {
public:
    // Filled in by its own issue. Until the panel exists it counts as closed at once, so play can begin.
    static void OpenPanel(std::function<void()> onClose) {
        if (onClose) onClose();
    }
};
