#pragma once

#include <cstdint>

#include "game/ai/BehaviourTree.h"

class AIUnit;

// The fighting unit's tree: checks (state, just summoned, stunned), the fight, then the march or
// the guard post.
class UnitBehaviourTree final : public AIBehaviour::BehaviourTree {
public:
    enum class BehaviourType : int32_t { Unset = 0, Fighter = 1, Guard = 2 };

    void Awake() override;
    // Builds the nodes once; a second call replaces the tree.
    void SetupTree(BehaviourType type);
    BehaviourType Type() const { return _type; }

private:
    // The unit on the same object; it owns this component's lifetime.
    AIUnit* _aiUnit = nullptr;
    BehaviourType _type = BehaviourType::Unset;
};
