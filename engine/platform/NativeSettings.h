#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// The answers of the native stand-in, read from content/native.json (or the file the app is given).
// Every member is optional; the defaults are:
//   {"consent": {"status": "Done", "afterFrames": 2},
//    "advertisingId": {"id": "5f0c7e2a-3b9d-4c61-8a2e-91d4b7f3c058", "lookupFrames": 3},
//    "installStore": "direct", "pushToken": "", "locale": "en", "failing": [],
//    "ads": {"initSeconds": 0.5, "networks": [{"name": "BoneNet", "adapterVersion": "1.0.0",
//            "sdkVersion": "1.0.0"}], "banner": {"loadSeconds": 1.0, "fill": 1.0, "refreshSeconds": 30},
//            "interstitial": {"loadSeconds": 1.0, "fill": 1.0, "displayFailRate": 0},
//            "rewarded": {"loadSeconds": 1.0, "fill": 1.0, "displayFailRate": 0, "rewardRate": 1.0},
//            "showSeconds": 0.5, "revenue": 0.0005},
//    "headerBidding": {"error": null},          (or {"code": 3, "message": "no bid"}: every bid fails)
//    "adQuality": {"initSeconds": 0.2, "initError": null},   (a text: start-up reports that error)
//    "attribution": {"adid": "9c1e4f7a2b5d8e03c6f9a1b4d7e0c3f6", "network": "Organic",
//                    "trackerName": "Organic", "trackerToken": "abc123", "campaign": "", "adgroup": "",
//                    "creative": "", "clickLabel": "", "costType": "", "costAmount": null,
//                    "costCurrency": "", "installReferrer": ""}}
// "attribution" null: the SDK knows no attribution (its id stays the default). "adid" "" is an SDK
// that cannot tell its id. "ads" may also name "consentRegion": "other" (the default) or "gdpr".
// Seconds are real time, numbers >= 0; "fill" is the chance (0 to 1) that a banner load succeeds.
// "status" may be null: the consent flow then never answers. Frame counts are whole numbers >= 0.
// "failing" lists "Class.member" names (e.g. "com.Halvane.HalvaneJava.CheckIdfa") whose call or read
// throws NativeError. An unknown member, a wrong type or a failing name that names no simulated member
// is an error naming the file and the JSON pointer.
struct NativeSettings {
    struct Consent {
        std::optional<std::string> status = "Done";
        int32_t afterFrames = 2;
    };
    struct AdvertisingId {
        std::string id = "5f0c7e2a-3b9d-4c61-8a2e-91d4b7f3c058";
        int32_t lookupFrames = 3;
    };
    struct MediatedNetwork {
        std::string name;
        std::string adapterVersion;
        std::string sdkVersion;
        bool operator==(const MediatedNetwork&) const = default;
    };
    struct Banner {
        double loadSeconds = 1.0;
        double fill = 1.0;
        double refreshSeconds = 30.0;
    };
    // An interstitial or rewarded format; rewardRate is read for rewarded ads only.
    struct FullScreen {
        double loadSeconds = 1.0;
        double fill = 1.0;
        double displayFailRate = 0.0;
        double rewardRate = 1.0;
    };
    struct Ads {
        double initSeconds = 0.5;
        // Where the mediation SDK's consent flow places the user: "other" or "gdpr".
        std::string consentRegion = "other";
        std::vector<MediatedNetwork> networks{{"BoneNet", "1.0.0", "1.0.0"}};
        Banner banner;
        FullScreen interstitial;
        FullScreen rewarded;
        double showSeconds = 0.5;
        double revenue = 0.0005;
    };
    struct BidError {
        int32_t code = 0;
        std::string message;
    };
    struct HeaderBidding {
        std::optional<BidError> error;
    };
    struct AdQuality {
        double initSeconds = 0.2;
        std::optional<std::string> initError;
    };
    // What the attribution SDK tells of the installation.
    struct AttributionRecord {
        std::string trackerToken = "abc123";
        std::string trackerName = "Organic";
        std::string network = "Organic";
        std::string campaign;
        std::string adgroup;
        std::string creative;
        std::string clickLabel;
        std::string costType;
        std::optional<double> costAmount;
        std::string costCurrency;
        std::string installReferrer;
        bool operator==(const AttributionRecord&) const = default;
    };
    struct Attribution {
        std::string adid = "9c1e4f7a2b5d8e03c6f9a1b4d7e0c3f6";
        std::optional<AttributionRecord> record = AttributionRecord{};
    };
    Consent consent;
    AdvertisingId advertisingId;
    std::string installStore = "direct";
    std::string pushToken;
    std::string locale = "en";
    std::vector<std::string> failing;
    Ads ads;
    HeaderBidding headerBidding;
    AdQuality adQuality;
    Attribution attribution;

    // sourceName names the file in errors: "<sourceName>: /consent/afterFrames: ...".
    static Result<NativeSettings> Parse(const std::string& jsonText, const std::string& sourceName);
    // Reads and parses a file; a missing or unreadable file is an error naming it.
    static Result<NativeSettings> Load(const std::string& path);
};

}  // namespace Engine
