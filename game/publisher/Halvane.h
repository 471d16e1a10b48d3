#pragma once

#include "game/publisher/HalvaneInfo.h"
#include "game/publisher/RemoteGameConfig.h"

#include <string>

// The static facade through which the game reaches the publisher services.
class Halvane {
public:
    static const HalvaneSpace::HalvaneInfo& info();
    static bool initialized();
    static const std::string& appVersion();
    static const HalvaneSpace::RemoteGameConfig& remoteConfig();
    static bool noAds();

    static void Init();
};
