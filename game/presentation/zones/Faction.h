#pragma once

#include <cstdint>

// Whose zone an object belongs to.
enum class Faction : int32_t { Neutral = 0, Player = 1, Enemy = 2 };
