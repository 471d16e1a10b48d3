#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace HalvaneSpace {

// How event contexts are written: through the JSON library, so a quote, backslash or control
// character in a network name, placement or SDK text cannot break the backend's JSON. Ordinary
// texts come out as they went in.
class EventJson {
public:
    // A JSON string literal, quotes included.
    static std::string Quote(const std::string& text);
    // Compact; invalid UTF-8 is replaced, never thrown on.
    static std::string Dump(const nlohmann::ordered_json& value);
};

}  // namespace HalvaneSpace
