#pragma once

#include "engine/core/Result.h"

#include <string>

namespace HalvaneSpace {

// The backend's first answer: flags, the country, and where the full document is.
struct RemoteConfigResponse {
    std::string version;
    bool debug = false;
    bool mediation_debugger = false;
    bool gdpr = false;
    std::string country;
    std::string country_code;
    std::string url;

    // Strict: a text that is not an object, or a member of the wrong type, fails the whole answer.
    static Engine::Result<RemoteConfigResponse> Parse(const std::string& text);
};

}  // namespace HalvaneSpace
