#pragma once

#include <cstdint>

// Where an object stands against a zone's radius.
enum class CorruptionState : int32_t { Invalid = 0, Neutral = 1, Mixed = 2, Corrupted = 3 };
