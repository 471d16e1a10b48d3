#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

// The HUD's level and experience bar. Filled in by its own issue.
class UILevelXpBar : public Engine::Component {
public:
    // The bar's fill toward the next level. Filled in by its own issue.
    static inline float xpFactor = 0.0f;

    // Filled in by its own issue.
    Engine::Vector3 GetXpTextPos() const { return {}; }
};
