#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

// Stand-in of the ad-quality SDK, recorded under the class "AdQuality". Initialize reports its end
// NativeSettings "adQuality.initSeconds" of real time later, with "adQuality.initError" (empty: none).
class AdQuality {
public:
    static constexpr const char* Sdk = "AdQuality";

    // What the SDK reports about one watched ad.
    struct Incident {
        std::string adFormat;  // "BANNER", "INTER", "REWARDED" or another format's name
        std::string adUnitId;
        std::string networkName;
    };
    struct Handlers {
        std::function<void(const std::string& error)> initializationComplete;
        std::function<void(const Incident&)> adBlocked;
        std::function<void(const Incident&)> adAnalyzed;
    };
    static Handlers& handlers();

    // The API key goes to the record as a secret.
    static void Initialize(const std::string& apiKey, int32_t interstitialTimeLimit);
    static bool IsInitialized();
    static void Watch(const std::string& unit, const std::string& format, const std::string& position = "");

    // For tests: incidents delivered in the next frame.
    static void InjectBlocked(const Incident& incident);
    static void InjectAnalyzed(const Incident& incident);
    // The verdict on the ad a unit holds now: set by a blocked incident or a test, cleared when the
    // unit loads a new ad.
    static bool IsAdBlocked(const std::string& unit);
    static void SetBlocked(const std::string& unit, bool blocked);

    static void Reset();
};

}  // namespace Engine
