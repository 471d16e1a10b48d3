#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// What the ad-mediation SDK tells about an ad with each callback.
enum class AdLoadState { AdLoadNotAttempted, AdLoaded, FailedToLoad };
const char* AdLoadStateName(AdLoadState state);

struct MediatedNetworkError {
    std::string code;  // the error code's name ("NoFill")
    std::string message;
    bool operator==(const MediatedNetworkError&) const = default;
};

struct MediatedNetworkResponse {
    std::string mediatedNetwork;
    AdLoadState adLoadState = AdLoadState::AdLoadNotAttempted;
    int64_t latencyMillis = 0;
    std::optional<MediatedNetworkError> error;
    bool operator==(const MediatedNetworkResponse&) const = default;
};

struct WaterfallInfo {
    std::string name;
    int64_t latencyMillis = 0;
    std::vector<MediatedNetworkResponse> networkResponses;
    bool operator==(const WaterfallInfo&) const = default;
};

struct AdInfo {
    std::string networkName;
    std::string networkPlacement;
    double revenue = 0.0;  // US dollars per impression
    std::string adUnitIdentifier;
    std::string creativeIdentifier;
    std::string placement;
    std::string adFormat;
    WaterfallInfo waterfallInfo;
    bool operator==(const AdInfo&) const = default;
};

// A failed load: the SDK's text for the error and the waterfall it walked.
struct AdErrorInfo {
    int32_t code = 0;
    std::string message;
    WaterfallInfo waterfallInfo;
};

}  // namespace Engine
