#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// Stand-in of the mobile attribution SDK: what the services hand it is recorded (class "Attribution")
// and kept for tests.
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

    static void TrackEvent(const TrackedEvent& event);
    static void TrackAdRevenue(const AdRevenue& record);
    static const std::vector<TrackedEvent>& trackedEvents();
    static const std::vector<AdRevenue>& trackedAdRevenue();

    static void Reset();
};

}  // namespace Engine
