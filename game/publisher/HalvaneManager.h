#pragma once

#include "game/publisher/RemoteGameConfig.h"

#include <string>

namespace HalvaneSpace {

// Hub of the publisher services. The game only reads these members.
class HalvaneManager {
public:
    // True once start-up has passed consent, the advertising identifier and the remote configuration.
    static bool initialized;
    // The tuning record in force: the built-in defaults until a configuration document is applied.
    static RemoteGameConfig remoteConfig;
    // The stored no-ads purchase; interstitials and the banner are refused while it is true.
    static bool noAds;
    static std::string appVersion;

    // Called by the executable before the first scene loads. For now it only raises `initialized`;
    // the services' own start-up takes its place.
    static void StartUp();

    static void ResetForTests();
};

} // namespace HalvaneSpace
