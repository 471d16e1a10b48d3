#pragma once

#include <cstdint>

// The fighting unit's behaviour tree. Filled in by its own issue.
class UnitBehaviourTree {
public:
    enum class BehaviourType : int32_t { Unset = 0, Fighter = 1, Guard = 2 };
};
