#pragma once

#include <cstdint>

// An ability that raises units. Filled in by its own issue.
class SummonAbility {
public:
    enum class SummonType : int32_t { None = 0, Necromancy = 1 };
};
