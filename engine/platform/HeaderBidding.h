#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

// Stand-in of the header-bidding SDK. Calls are recorded under the class "HeaderBidding". A bid is
// answered in the next frame: a success with a response text, or, when NativeSettings
// "headerBidding.error" is set, a failure with its code and message.
class HeaderBidding {
public:
    static constexpr const char* Sdk = "HeaderBidding";

    static void Initialize(const std::string& appId);
    static bool IsInitialized();
    static void SetMediationProvider(const std::string& provider);
    static void SetSupportedRichMediaVersions(const std::vector<std::string>& versions);
    static void SetRichMediaPolicy(const std::string& policy);
    // A video bid for full-screen slots, a display bid of the banner's size otherwise.
    static void RequestBid(const std::string& slot, int32_t width, int32_t height, bool video,
                           std::function<void(const std::string& response)> onSuccess,
                           std::function<void(int32_t code, const std::string& message)> onFailure);

    static void Reset();
};

}  // namespace Engine
