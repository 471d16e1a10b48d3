#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

// Short-lived world progress bars. Filled in by its own issue.
class UIProgressDisplayManager : public Engine::Component {
public:
    enum class BarType { Player = 0, Bot = 1 };

    // Filled in by its own issue.
    static void DisplayProgress(Engine::Transform* target, float progress, BarType barType) {
        (void)target, (void)progress, (void)barType;
    }
};
