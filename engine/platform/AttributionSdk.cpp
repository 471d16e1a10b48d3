#include "engine/platform/AttributionSdk.h"

#include "engine/platform/NativeBridge.h"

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

}  // namespace

void AttributionSdk::TrackEvent(const TrackedEvent& event) {
    std::vector<NativeArg> args{NativeArg(event.token)};
    for (const auto& [name, value] : event.partnerParameters) args.emplace_back(name + "=" + value);
    NativeBridge::RecordSdkCall(Sdk, "TrackEvent", args);
    Events().push_back(event);
}

void AttributionSdk::TrackAdRevenue(const AdRevenue& record) {
    NativeBridge::RecordSdkCall(Sdk, "TrackAdRevenue",
                                {NativeArg(record.source), NativeArg(record.revenue), NativeArg(record.currency),
                                 NativeArg(record.network), NativeArg(record.placement),
                                 NativeArg(record.impressionsCount ? std::to_string(*record.impressionsCount) : "")});
    Revenue().push_back(record);
}

const std::vector<AttributionSdk::TrackedEvent>& AttributionSdk::trackedEvents() { return Events(); }
const std::vector<AttributionSdk::AdRevenue>& AttributionSdk::trackedAdRevenue() { return Revenue(); }

void AttributionSdk::Reset() {
    Events().clear();
    Revenue().clear();
}

}  // namespace Engine
