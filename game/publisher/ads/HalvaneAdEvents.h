#pragma once

#include "engine/platform/AdInfo.h"
#include "engine/platform/NativeSettings.h"

#include <cstdint>
#include <string>
#include <vector>

namespace HalvaneSpace {

// The advertising events: their contexts and, per event, the envelope values and batch mode the
// backend expects. Contexts are written with the JSON library's escaping in the layouts the backend
// reads (compact unless a form says otherwise).
class HalvaneAdEvents {
public:
    // Where the envelope's "placement" comes from.
    enum class Placement { Empty, Given, Banner };
    struct Row {
        const char* name;
        Placement placement;
        bool networkValues;  // "ad_network", "network_placement_id" and "revenue" from the ad information
        bool batchMode;
        bool afterInit;      // queued through SendEventAfterInit
    };
    static const std::vector<Row>& Table();
    static const Row* Find(const std::string& eventName);

    // Sends an event of the table; info is needed where the row takes network values (absent: empty
    // values and revenue 0). An event missing from the table is logged as an error and not sent.
    static void Send(const std::string& eventName, const std::string& placement, const Engine::AdInfo* info,
                     const std::string& context);

    // R = revenue x 100 x 1000 as the shortest decimal that reads back, without an exponent.
    static std::string RevenueCpm(double revenue);
    static std::string LoadedContext(const Engine::AdInfo& info);
    static std::string AdContext(const std::string& placement, const Engine::AdInfo& info);
    static std::string BannerContext(const Engine::AdInfo& info);
    static std::string WaterfallContext(const Engine::WaterfallInfo& waterfall);
    // Interstitial and banner load failures: compact, latency a number.
    static std::string ErrorContextA(const std::string& errorInfo, const Engine::WaterfallInfo& waterfall);
    // Rewarded load failures: every value a string, a blank after each colon and comma and before "}".
    static std::string ErrorContextB(const std::string& errorInfo, const Engine::WaterfallInfo& waterfall);
    static std::string NetworkContext(const std::vector<Engine::NativeSettings::MediatedNetwork>& networks);
    static std::string BidErrorContext(int32_t code, const std::string& message);
};

}  // namespace HalvaneSpace
