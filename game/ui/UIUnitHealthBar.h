#pragma once

#include "engine/scene/Component.h"

class Unit;

// The health bar over a combat unit. Filled in by its own issue.
class UIUnitHealthBar : public Engine::Component {
public:
    // Filled in by its own issue.
    void SetupHealthBar(Unit* unit) { (void)unit; }
};
