#pragma once

#include <cstdint>

// The remote tuning values behind the graphics quality.
class GlobalSettings {
public:
    // "dynamic_quality" is 1.
    static bool CanUseDynamicSettings();
    static int32_t QualityMinFps();
    static int32_t QualityTimer();
};
