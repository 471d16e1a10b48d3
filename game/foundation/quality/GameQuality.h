#pragma once

#include "engine/core/Event.h"

#include <string>
#include <vector>

// The graphics quality index (0 low, 1 high): the player's saved choice, else decided from the
// remote configuration and the device. Also the stored frame-rate choice.
class GameQuality {
public:
    static inline const std::string QUALITY_KEY = "QUALITY_SETTINGS";
    static inline const std::string FRAMERATE_KEY = "FRAMERATE_SETTINGS";
    // Chips that always get low quality (exact match).
    static inline const std::vector<std::string> BAD_GPUS = {"Adreno (TM) 308"};

    // Raised when the player's choice is saved.
    static Engine::Event<int> OnQualityIndexChanged;
    // -1 until decided.
    static int CachedQualityIndex;
    static int CachedFramerateIndex;

    static int GetUserQualitySettingsIndex();
    static int GetQualitySettingsIndexForDevice();
    static bool HasQualityOverride();
    // The stored choice, -1 when there is none.
    static int GetQualityOverrideIndex();
    static void SetSuggestedQuality(int index);
    // Not flushed.
    static void SaveQualityOverrideIndex(int index);
    static void SetupQualitySettings();
    static bool IsHighQuality();

    static int GetUserFramerateIndex();
    static int GetFramerateFromIndex(int index);
    static void SetupFramerate();
    static void UpdateFramerateIndex(int deltaIndex);

    static void ResetForTests();
};
