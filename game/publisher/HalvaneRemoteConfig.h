#pragma once

#include "engine/time/Routine.h"
#include "game/publisher/HalvaneGameInternals.h"
#include "game/publisher/HalvaneGameSettings.h"

#include <string>

namespace HalvaneSpace {

// The services' configuration document: cached or packaged, then fetched from the backend.
class HalvaneRemoteConfig {
public:
    static HalvaneGameSettings gameSettings;
    static HalvaneGameInternals gameInternalSettings;
    static std::string version;
    static bool debug;
    static std::string country;
    static std::string countryCode;
    static std::string statusOfAdsTimeConfig;
    // The step has finished, successfully or not.
    static bool initialized;

    // For now it only reports the step finished, so start-up goes on with the built-in configuration.
    // Filled in by its own issue.
    static Engine::Routine RemoteConfigRoutine();

    static void ResetForTests();
};

}  // namespace HalvaneSpace
