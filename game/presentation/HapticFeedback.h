#pragma once

#include <cstdint>

// Short haptic pulses, silent unless the player's haptics switch is on.
class HapticFeedback {
public:
    // Filled in by its own issue.
    static void Emit(int32_t strength) { (void)strength; }
};
