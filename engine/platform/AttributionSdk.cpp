/*
 * Records what the game hands to the attribution SDK and keeps the events, ad revenue, global
 * parameters and start configuration in four function-local statics. The tracking calls go to the
 * NativeBridge record first and are then stored in full for the read-only getters. GetAdid and
 * GetAttribution instead take their answer from the settings and queue it with SdkCallbacks, so
 * the callback does not run inside the call. None of the methods checks whether Start came first.
 */
#include "engine/platform/AttributionSdk.h"

#include "engine/platform/NativeBridge.h"
#include "engine/platform/SdkCallbacks.h"

#include <utility>

namespace Engine {

namespace {

std::vector<AttributionSdk::TrackedEvent>& Events() {
    static std::vector<AttributionSdk::TrackedEvent> events;
    return events;
}

std::vector<AttributionSdk::AdRevenue>& Revenue() {
    static std::vector<AttributionSdk::AdRevenue> revenue;
    return revenue;
}

// A list rather than a map: a name added twice stays as two entries, in the order of the calls.
std::vector<std::pair<std::string, std::string>>& Parameters() {
    static std::vector<std::pair<std::string, std::string>> parameters;
    return parameters;
}

// Empty until Start, which tells "not started" apart from a default configuration.
std::optional<AttributionSdk::Config>& Started() {
    static std::optional<AttributionSdk::Config> config;
    return config;
}

}  // namespace

void AttributionSdk::AddGlobalCallbackParameter(const std::string& name, const std::string& value) {
    NativeBridge::RecordSdkCall(Sdk, "AddGlobalCallbackParameter", {NativeArg(name), NativeArg(value)});
    Parameters().emplace_back(name, value);
}

void AttributionSdk::Start(const Config& config) {
    NativeBridge::RecordSdkCall(Sdk, "Start",
                                {NativeArg(config.appToken), NativeArg(config.environment),
                                 NativeArg(config.costDataInAttribution), NativeArg(config.sendInBackground),
                                 NativeArg::Secret(config.externalDeviceId)});
    // A second Start replaces the stored configuration.
    Started() = config;
}

void AttributionSdk::GetAdid(std::function<void(const std::string&)> callback) {
    NativeBridge::RecordSdkCall(Sdk, "GetAdid", {});
    // The answer is copied now and moved into the lambda, so later changes to the settings do not
    // reach a waiting callback.
    std::string adid = NativeBridge::settings().attribution.adid;
    SdkCallbacks::PostNow("attribution adid", [callback = std::move(callback), adid = std::move(adid)] {
        if (callback) callback(adid);
    });
}

void AttributionSdk::GetAttribution(std::function<void(const std::optional<Attribution>&)> callback) {
    NativeBridge::RecordSdkCall(Sdk, "GetAttribution", {});
    std::optional<Attribution> record = NativeBridge::settings().attribution.record;
    SdkCallbacks::PostNow("attribution", [callback = std::move(callback), record = std::move(record)] {
        // The callback also runs when there is no record and then gets an empty optional.
        if (callback) callback(record);
    });
}

const std::vector<std::pair<std::string, std::string>>& AttributionSdk::globalCallbackParameters() {
    return Parameters();
}
const std::optional<AttributionSdk::Config>& AttributionSdk::started() { return Started(); }

void AttributionSdk::TrackEvent(const TrackedEvent& event) {
    std::vector<NativeArg> args{NativeArg(event.token)};
    // The record flattens each pair: token "abc" with the pair k, v gives the arguments "abc" and
    // "k=v". The stored event keeps the pairs apart.
    for (const auto& [name, value] : event.partnerParameters) args.emplace_back(name + "=" + value);
    NativeBridge::RecordSdkCall(Sdk, "TrackEvent", args);
    Events().push_back(event);
}

void AttributionSdk::TrackAdRevenue(const AdRevenue& record) {
    // A missing impressions count is recorded as an empty text, which keeps the number of
    // arguments constant and differs from a real count of 0, recorded as "0".
    NativeBridge::RecordSdkCall(Sdk, "TrackAdRevenue",
                                {NativeArg(record.source), NativeArg(record.revenue), NativeArg(record.currency),
                                 NativeArg(record.network), NativeArg(record.placement),
                                 NativeArg(record.impressionsCount ? std::to_string(*record.impressionsCount) : "")});
    Revenue().push_back(record);
}

const std::vector<AttributionSdk::TrackedEvent>& AttributionSdk::trackedEvents() { return Events(); }
const std::vector<AttributionSdk::AdRevenue>& AttributionSdk::trackedAdRevenue() { return Revenue(); }

// References handed out by the getters stay valid and show the emptied lists.
void AttributionSdk::Reset() {
    Events().clear();
    Revenue().clear();
    Parameters().clear();
    Started().reset();
}

}  // namespace Engine
