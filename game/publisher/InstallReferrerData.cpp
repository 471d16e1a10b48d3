/*
 * Extracts three attribution texts from the install referrer's JSON. Every check that fails
 * throws, so the caller gets a record only when the whole text was acceptable.
 */
#include "game/publisher/InstallReferrerData.h"

#include "engine/core/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace HalvaneSpace {

InstallReferrerData InstallReferrerData::FromJson(const std::string& text) {
    if (Engine::JsonNestsDeeperThan(text, Engine::kRecordJsonDepthLimit))
        throw std::runtime_error("The install referrer nests too deep");
    // The last argument turns parser exceptions off; a syntax error gives a discarded value
    // instead, so it shares one error with valid JSON that is not an object. That message states
    // only the length, not the content.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        throw std::runtime_error("The install referrer is not a JSON object: " + std::to_string(text.size()) +
                                 " characters");
    InstallReferrerData data;
    // Null is treated like an absent member. Nothing is converted: a number 5 throws rather than
    // becoming "5". Names are matched with their exact letter case.
    const auto read = [&](const char* name, std::string& out) {
        const auto it = doc.find(name);
        if (it == doc.end() || it->is_null()) return;
        if (!it->is_string()) throw std::runtime_error(std::string("The install referrer's \"") + name +
                                                       "\" is not a text");
        out = it->get<std::string>();
    };
    read("fb_install_referrer_publisher_platform", data.fb_install_referrer_publisher_platform);
    read("fb_install_referrer_campaign_group_name", data.fb_install_referrer_campaign_group_name);
    read("fb_install_referrer_adgroup_name", data.fb_install_referrer_adgroup_name);
    return data;
}

}  // namespace HalvaneSpace
