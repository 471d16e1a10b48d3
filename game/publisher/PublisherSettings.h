#pragma once

#include "engine/core/Result.h"

#include <string>

namespace HalvaneSpace {

// The services' build settings, read from content/publisher.json (or the file the app is given):
//   "gameId"    32 lower-case hexadecimal digits (required);
//   "appToken"  the backend's bearer token, a GUID in its 36-character text form (required; a secret:
//               never logged or shown).
// An unknown member or a wrong form is an error naming the file and the JSON pointer.
struct PublisherSettings {
    std::string gameId;
    std::string appToken;

    static Engine::Result<PublisherSettings> Parse(const std::string& jsonText, const std::string& sourceName);
    static Engine::Result<PublisherSettings> Load(const std::string& path);
};

}  // namespace HalvaneSpace
