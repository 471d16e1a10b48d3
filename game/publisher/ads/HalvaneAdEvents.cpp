/*
 * Sends advertising events by table and builds the context texts that go with them. Send looks the
 * event name up, and its row decides which placement and network values go into the envelope,
 * whether the event is batched and whether it waits for initialization. The context builders are
 * independent of the table: a caller makes the text first and hands it to Send, which passes it on
 * unchanged. Key order and the choice between text and number differ from one context to another
 * and are part of the layout, so they must not be evened out.
 */
#include "game/publisher/ads/HalvaneAdEvents.h"

#include "engine/core/Log.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/analytics/EventJson.h"

#include <charconv>
#include <cmath>
#include <string>

namespace HalvaneSpace {

using Engine::AdInfo;
using Engine::WaterfallInfo;
using Json = nlohmann::ordered_json;

const std::vector<HalvaneAdEvents::Row>& HalvaneAdEvents::Table() {
    using P = Placement;
    // Built on the first call and never changed after, so the row pointers Find returns stay
    // valid. As an example, rew_shown takes the caller's placement and the network values and is
    // sent with batchMode false.
    static const std::vector<Row> rows = {
        {"int_fetch", P::Empty, false, true, false},
        {"int_loaded", P::Empty, true, false, false},
        {"waterfall_info_int_loaded", P::Empty, false, true, false},
        {"int_not_loaded", P::Empty, false, false, false},
        {"waterfall_info_int_not_loaded", P::Empty, false, true, false},
        {"int_start", P::Given, false, false, false},
        {"int_nofill", P::Given, false, true, false},
        {"int_shown", P::Given, true, false, false},
        {"int_closed", P::Empty, true, false, false},
        {"int_paid", P::Given, true, false, false},
        {"int_clicked", P::Empty, true, false, false},
        {"rew_fetch", P::Empty, false, true, false},
        {"rew_loaded", P::Empty, true, false, false},
        {"waterfall_info_rew_loaded", P::Empty, false, true, false},
        {"rew_not_loaded", P::Empty, false, false, false},
        {"waterfall_info_rew_not_loaded", P::Empty, false, true, false},
        {"rew_start", P::Given, false, false, false},
        {"rew_shown", P::Given, true, false, false},
        {"rew_closed", P::Empty, true, false, false},
        {"rew_paid", P::Given, true, false, false},
        {"rew_clicked", P::Empty, true, false, false},
        {"rew_pre", P::Given, false, true, false},
        {"rew_nofill", P::Given, false, true, false},
        {"banner_start", P::Empty, false, true, true},
        {"banner_init", P::Empty, false, true, false},
        {"banner_not_loaded", P::Empty, false, true, false},
        {"waterfall_info_banner_not_loaded", P::Empty, false, true, false},
        {"banner_clicked", P::Empty, true, true, false},
        {"banner_shown", P::Banner, true, true, false},
        {"banner_paid", P::Banner, true, false, false},
        {"banner_hide", P::Empty, false, true, false},
        {"banner_disabled", P::Empty, false, true, false},
        {"networks_info", P::Empty, false, true, false},
        {"amazon_init", P::Empty, false, true, true},
        {"amazon_int_loaded", P::Empty, false, true, true},
        {"amazon_rew_loaded", P::Empty, false, true, true},
        {"amazon_banner_loaded", P::Empty, false, true, true},
        {"amazon_int_error", P::Empty, false, true, true},
        {"amazon_rew_error", P::Empty, false, true, true},
        {"amazon_banner_error", P::Empty, false, true, true},
        {"appharbr_disabled", P::Empty, false, true, true},
        {"appharbr_init", P::Empty, false, true, true},
        {"appharbr_init_error", P::Empty, false, true, true},
        {"appharbr_banner_blocked", P::Empty, false, true, false},
        {"appharbr_int_blocked", P::Empty, false, true, false},
        {"appharbr_rew_blocked", P::Empty, false, true, false},
        {"appharbr_banner_analyzed", P::Empty, false, true, false},
        {"appharbr_int_analyzed", P::Empty, false, true, false},
        {"appharbr_rew_analyzed", P::Empty, false, true, false},
    };
    return rows;
}

const HalvaneAdEvents::Row* HalvaneAdEvents::Find(const std::string& eventName) {
    // The comparison is exact, letter case included, and the first match wins.
    for (const Row& row : Table())
        if (eventName == row.name) return &row;
    return nullptr;
}

void HalvaneAdEvents::Send(const std::string& eventName, const std::string& placement, const AdInfo* info,
                           const std::string& context) {
    const Row* row = Find(eventName);
    if (!row) {
        Engine::Log::Error("Halvane", "unknown advertising event " + eventName);
        return;
    }
    // This path carries just the name and context. The rows that use it have an empty placement,
    // no network values and batchMode true, which is what SendEvent sends later; a new row with
    // other values here would lose them.
    if (row->afterInit) {
        HalvaneManager::SendEventAfterInit(eventName, context);
        return;
    }
    // Banner rows send the fixed text "banner", and Empty rows drop whatever placement the caller
    // passed.
    const std::string envelopePlacement =
        row->placement == Placement::Given ? placement : row->placement == Placement::Banner ? "banner" : "";
    // Without networkValues in the row, info is ignored even when the caller supplies it.
    if (row->networkValues && info) {
        HalvaneManager::SendAdEvent(eventName, envelopePlacement, info->networkName, info->networkPlacement,
                                    info->revenue, context, row->batchMode);
    } else {
        HalvaneManager::SendAdEvent(eventName, envelopePlacement, context, row->batchMode);
    }
}

std::string HalvaneAdEvents::RevenueCpm(double revenue) {
    const double r = revenue * 100.0 * 1000.0;
    // Infinity and NaN have no digits or exponent for the steps below to take apart.
    if (!std::isfinite(r)) return "0";
    // The shortest digits that read back, then the exponent written out as places.
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, r, std::chars_format::scientific);
    if (ec != std::errc()) return "0";
    // to_chars writes no terminating zero, so the text is bounded by end.
    const std::string text(buffer, end);
    const size_t e = text.find('e');
    std::string digits;
    // Collects the digits before the exponent and leaves out the sign and the point: 1.2345e+02
    // gives 12345.
    for (size_t i = 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9') digits += text[i];
    const bool negative = text[0] == '-';
    const int exponent = std::stoi(text.substr(e + 1));
    // digits d0 d1 d2 ... stand for d0.d1d2... x 10^exponent
    std::string out;
    const int point = exponent + 1;  // digits before the decimal point
    // Below 1, zeros fill the places after the point: 5e-02 has exponent -2 and point -1, so one
    // zero goes before the 5 and the result is 0.05.
    if (point <= 0) {
        out = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (static_cast<size_t>(point) >= digits.size()) {
        // With too few digits for the whole part, zeros are added: 1.5e+03 has digits 15 and point
        // 4, which gives 1500.
        out = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
    } else {
        // The point falls inside the digits: 12345 with point 3 gives 123.45.
        out = digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
    }
    return negative ? "-" + out : out;
}

namespace {
// The ad's own members, in the order every ad context lists them after its leading ones.
void AppendAdInfo(Json& j, const AdInfo& info) {
    // The ordered JSON type writes keys in the order they are first assigned, so moving these
    // lines changes the text sent.
    j["network"] = info.networkName;
    j["ad_unit_identifier"] = info.adUnitIdentifier;
    j["network_placement"] = info.networkPlacement;
    j["creative_identifier"] = info.creativeIdentifier;
    j["ad_info_placement"] = info.placement;
    // Sent as a text, which keeps the number free of an exponent.
    j["revenue_cpm"] = HalvaneAdEvents::RevenueCpm(info.revenue);
}
}  // namespace

std::string HalvaneAdEvents::LoadedContext(const AdInfo& info) {
    Json j;
    j["waterfall_info_name"] = info.waterfallInfo.name;
    // Latency is a text here but a number in ErrorContextA.
    j["waterfall_info_latency"] = std::to_string(info.waterfallInfo.latencyMillis);
    AppendAdInfo(j, info);
    return EventJson::Dump(j);
}

std::string HalvaneAdEvents::AdContext(const std::string& placement, const AdInfo& info) {
    Json j;
    j["placement"] = placement;
    AppendAdInfo(j, info);
    return EventJson::Dump(j);
}

std::string HalvaneAdEvents::BannerContext(const AdInfo& info) { return AdContext("banner", info); }

std::string HalvaneAdEvents::WaterfallContext(const WaterfallInfo& waterfall) {
    // Starts as an array so that a waterfall without responses is written as [] and not as null.
    Json list = Json::array();
    for (const auto& response : waterfall.networkResponses) {
        Json j;
        j["network_name"] = response.mediatedNetwork;
        j["ad_load_state"] = Engine::AdLoadStateName(response.adLoadState);
        j["latency"] = std::to_string(response.latencyMillis);
        // The error keys are written for each response, with empty texts where there was no error,
        // so the entries share one shape.
        j["error_code"] = response.error ? response.error->code : "";
        j["error_message"] = response.error ? response.error->message : "";
        list.push_back(std::move(j));
    }
    return EventJson::Dump(list);
}

std::string HalvaneAdEvents::ErrorContextA(const std::string& errorInfo, const WaterfallInfo& waterfall) {
    Json j;
    j["error_info"] = errorInfo;
    j["waterfall_info_name"] = waterfall.name;
    j["waterfall_info_latency"] = waterfall.latencyMillis;
    return EventJson::Dump(j);
}

std::string HalvaneAdEvents::ErrorContextB(const std::string& errorInfo, const WaterfallInfo& waterfall) {
    // Put together by hand because Dump writes no blanks; each value passes through Quote for its
    // escaping. With error "x", name "y" and latency 120 the result is {"error_info": "x",
    // "waterfall_info_name": "y", "waterfall_info_latency": "120" }.
    return "{\"error_info\": " + EventJson::Quote(errorInfo) +
           ", \"waterfall_info_name\": " + EventJson::Quote(waterfall.name) +
           ", \"waterfall_info_latency\": " + EventJson::Quote(std::to_string(waterfall.latencyMillis)) + " }";
}

std::string HalvaneAdEvents::NetworkContext(const std::vector<Engine::NativeSettings::MediatedNetwork>& networks) {
    Json list = Json::array();
    for (const auto& network : networks) {
        Json j;
        // The keys mix lower case with capitals, and that spelling is part of the text sent.
        j["network"] = network.name;
        j["AdapterVersion"] = network.adapterVersion;
        j["SdkVersion"] = network.sdkVersion;
        list.push_back(std::move(j));
    }
    return EventJson::Dump(list);
}

// Gives plain text rather than JSON: code 3 with "timeout" becomes 3: timeout.
std::string HalvaneAdEvents::BidErrorContext(int32_t code, const std::string& message) {
    return std::to_string(code) + ": " + message;
}

}  // namespace HalvaneSpace
