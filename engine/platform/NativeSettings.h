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
//    "installStore": "direct", "pushToken": "", "locale": "en", "failing": []}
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
    Consent consent;
    AdvertisingId advertisingId;
    std::string installStore = "direct";
    std::string pushToken;
    std::string locale = "en";
    std::vector<std::string> failing;

    // sourceName names the file in errors: "<sourceName>: /consent/afterFrames: ...".
    static Result<NativeSettings> Parse(const std::string& jsonText, const std::string& sourceName);
    // Reads and parses a file; a missing or unreadable file is an error naming it.
    static Result<NativeSettings> Load(const std::string& path);
};

}  // namespace Engine
