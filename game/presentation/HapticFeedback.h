#pragma once

#include "engine/platform/NativeBridge.h"

#include <cstdint>

// Short haptic pulses, silent unless the player's haptics switch is on. The Android look-ups are
// made lazily at the first pulse and kept for the run.
class HapticFeedback {
public:
    static bool hapticEnabled;
    static bool hapticSettingsInitialized;
    static int32_t hapticKeyboardTapKey;
    static int32_t hapticVirtualKey;
    static int32_t ignoreGlobalSettingsFlag;
    static Engine::NativeObject playerView;
    static bool initialized;

    // Strength 1 or 2: the virtual-key pattern; anything else the keyboard tap. A failing bridge is
    // logged once and never reaches the caller.
    static void Emit(int32_t strength);
    static void RefreshHapticSettings();
    static void InitHapticSettings();
    static void InitAndroid();

    static void ResetForTests();

private:
    static bool _failureLogged;
};
