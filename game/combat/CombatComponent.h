#pragma once

#include "engine/scene/Component.h"
#include "game/combat/ITargetable.h"

// A unit's combat brain. Filled in by its own issue.
class CombatComponent : public Engine::Component {
public:
    // Filled in by its own issue.
    ITargetable* Target() const { return nullptr; }
    // Filled in by its own issue.
    bool IsInAttackRange() { return false; }
};
