#pragma once

#include "engine/core/Result.h"

#include <cstdint>
#include <string>

namespace HalvaneSpace {

// The services' build settings, read from content/publisher.json (or the file the app is given):
//   "gameId"    32 lower-case hexadecimal digits (required);
//   "appToken"  the backend's bearer token, a GUID in its 36-character text form (required; a secret:
//               never logged or shown);
//   "backendBaseUrl"         https://host[:port] of the publisher backend; empty (the default) makes
//                            no request;
//   "trustedCaFile"          PEM file of the only trusted anchors; empty (the default): the system's;
//   "connectTimeoutSeconds"  10, "totalTimeoutSeconds" 30: numbers above 0;
//   "maxBodyBytes"           4194304: a whole number above 0;
//   "adSdkKey"               the ad-mediation SDK's key, 86 characters of the URL-safe base64 alphabet;
//   "adQualityApiKey"        the ad-quality SDK's API key, a GUID in its 36-character text form.
//                            Both default to empty (no key) and are secrets: never logged or shown.
//   "gdprTermOfUseLink", "gdprPrivacyPolicyLink"  the publisher's terms-of-use and privacy pages:
//                            empty (the default) or an https address.
// An unknown member or a wrong form is an error naming the file and the JSON pointer.
struct PublisherSettings {
    std::string gameId;
    std::string appToken;
    std::string backendBaseUrl;
    std::string trustedCaFile;
    float connectTimeoutSeconds = 10.0f;
    float totalTimeoutSeconds = 30.0f;
    int64_t maxBodyBytes = 4 * 1024 * 1024;
    std::string adSdkKey;
    std::string adQualityApiKey;
    std::string gdprTermOfUseLink;
    std::string gdprPrivacyPolicyLink;

    static Engine::Result<PublisherSettings> Parse(const std::string& jsonText, const std::string& sourceName);
    static Engine::Result<PublisherSettings> Load(const std::string& path);
};

}  // namespace HalvaneSpace
