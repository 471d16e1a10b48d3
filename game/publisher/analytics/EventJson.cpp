/*
 * Serializes event values on one line; Quote goes through Dump, so single texts and whole contexts
 * share one escaping.
 */
#include "game/publisher/analytics/EventJson.h"

namespace HalvaneSpace {

std::string EventJson::Quote(const std::string& text) { return Dump(nlohmann::ordered_json(text)); }

std::string EventJson::Dump(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace HalvaneSpace
