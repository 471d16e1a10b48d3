#pragma once

#include "engine/platform/NativeSettings.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// Stand-in of the mobile attribution SDK: what the services hand it is recorded (class "Attribution")
// and kept for tests. Its answers come from NativeSettings "attribution" and reach the caller through
// SdkCallbacks, at the start of the next frame.
class AttributionSdk {
public:
    static constexpr const char* Sdk = "Attribution";

    struct TrackedEvent {
        std::string token;
        std::vector<std::pair<std::string, std::string>> partnerParameters;
        bool operator==(const TrackedEvent&) const = default;
    };
    struct AdRevenue {
        std::string source;
        double revenue = 0.0;
        std::string currency;
        std::string network;
        std::string placement;
        std::optional<int32_t> impressionsCount;
        bool operator==(const AdRevenue&) const = default;
    };

    struct Config {
        std::string appToken;
        std::string environment;
        bool costDataInAttribution = false;
        bool sendInBackground = false;
        std::string externalDeviceId;
        bool operator==(const Config&) const = default;
    };
    using Attribution = NativeSettings::AttributionRecord;

    static void AddGlobalCallbackParameter(const std::string& name, const std::string& value);
    // The external device id is recorded as a secret.
    static void Start(const Config& config);
    // Answers "attribution.adid" ("" when the SDK cannot tell it).
    static void GetAdid(std::function<void(const std::string&)> callback);
    // Answers the attribution, or none when the settings have null.
    static void GetAttribution(std::function<void(const std::optional<Attribution>&)> callback);
    static const std::vector<std::pair<std::string, std::string>>& globalCallbackParameters();
    static const std::optional<Config>& started();

    static void TrackEvent(const TrackedEvent& event);
    static void TrackAdRevenue(const AdRevenue& record);
    static const std::vector<TrackedEvent>& trackedEvents();
    static const std::vector<AdRevenue>& trackedAdRevenue();

    static void Reset();
};

}  // namespace Engine
