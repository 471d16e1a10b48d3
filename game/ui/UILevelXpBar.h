#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

// The HUD's level and experience bar. Filled in by its own issue.
class UILevelXpBar : public Engine::Component {
public:
    // Filled in by its own issue.
    Engine::Vector3 GetXpTextPos() const { return {}; }
};
