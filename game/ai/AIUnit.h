#pragma once

#include "game/ai/UnitBehaviourTree.h"
#include "game/combat/Unit.h"

// An army's fighting unit. Filled in by its own issue.
class AIUnit : public Unit {
public:
    // Filled in by its own issue.
    void SetupUnitBehaviour(UnitBehaviourTree::BehaviourType type) { (void)type; }
};
