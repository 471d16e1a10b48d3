/*
 * Turns each header-bidding request into an entry in NativeBridge's call record and makes up the
 * bid's answer from the native settings, with no network behind it. The one piece of state is the
 * initialized flag, which NativeBridge::Configure clears through Reset; RequestBid does not
 * consult it.
 */
#include "engine/platform/HeaderBidding.h"

#include "engine/platform/NativeBridge.h"
#include "engine/platform/SdkCallbacks.h"

namespace Engine {

namespace {

bool initialized = false;

void Record(const std::string& member, const std::vector<NativeArg>& args = {}) {
    NativeBridge::RecordSdkCall(HeaderBidding::Sdk, member, args);
}

}  // namespace

void HeaderBidding::Initialize(const std::string& appId) {
    Record("Initialize", {NativeArg(appId)});
    initialized = true;
}

bool HeaderBidding::IsInitialized() { return initialized; }

void HeaderBidding::SetMediationProvider(const std::string& provider) {
    Record("SetMediationProvider", {NativeArg(provider)});
}

void HeaderBidding::SetSupportedRichMediaVersions(const std::vector<std::string>& versions) {
    // Each version becomes its own string argument, so an empty list is recorded as a call with no
    // arguments.
    std::vector<NativeArg> args(versions.begin(), versions.end());
    Record("SetSupportedRichMediaVersions", args);
}

void HeaderBidding::SetRichMediaPolicy(const std::string& policy) { Record("SetRichMediaPolicy", {NativeArg(policy)}); }

void HeaderBidding::RequestBid(const std::string& slot, int32_t width, int32_t height, bool video,
                               std::function<void(const std::string&)> onSuccess,
                               std::function<void(int32_t, const std::string&)> onFailure) {
    Record("RequestBid", {NativeArg(slot), NativeArg(width), NativeArg(height), NativeArg(video)});
    // Success or failure is settled when the bid is requested, not when it is answered.
    const auto error = NativeBridge::settings().headerBidding.error;
    const std::string response = "bid:" + slot + ":" + std::to_string(width) + "x" + std::to_string(height);
    // At most one callback runs, and an empty one is skipped. Slot "home" at 320 by 50 succeeds
    // with "bid:home:320x50", whether or not it is a video bid.
    SdkCallbacks::PostNow("HeaderBidding.RequestBid", [error, response, onSuccess, onFailure] {
        if (error) {
            if (onFailure) onFailure(error->code, error->message);
        } else if (onSuccess) {
            onSuccess(response);
        }
    });
}

void HeaderBidding::Reset() { initialized = false; }

}  // namespace Engine
