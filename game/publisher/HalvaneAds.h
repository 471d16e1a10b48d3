#pragma once

namespace HalvaneSpace {

// The advertising SDKs' start-up and the ad calls of the services.
class HalvaneAds {
public:
    // Filled in by its own issue.
    static void Init() {}
};

}  // namespace HalvaneSpace
