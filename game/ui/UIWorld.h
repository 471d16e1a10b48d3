#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

// The world-space building button and level label. Filled in by its own issue.
class UIWorld : public Engine::Component {
public:
    // Filled in by its own issue.
    void ShowLevelRequirement(Engine::Transform* target, int32_t levelReq) {
        (void)target;
        (void)levelReq;
    }
};
