/*
 * Moves one record between three forms: the struct, a JSON text and the preference store. ToJson
 * and FromJson both walk the list in Members, so the text's names and order are set in one place.
 * FromPrefs and ToPrefs spell out their own prefixed keys instead. A new field therefore has to be
 * added to Members and to both preference methods, or it is lost on one of the routes.
 */
#include "game/publisher/HalvaneSavedSettings.h"

#include "engine/core/Format.h"
#include "engine/core/JsonNesting.h"
#include "engine/platform/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>

namespace HalvaneSpace {

namespace {

using Engine::PlayerPrefs;

// Calls the visitor with each member's JSON name and a reference to the field, so the field's type
// picks the visitor's branch or Read overload at compile time. The names are the saved format:
// after a rename, the value in an existing text is no longer found and the field keeps its
// default.
template <class Visitor>
void Members(HalvaneSavedSettings& s, Visitor&& visit) {
    visit("deviceId", s.deviceId);
    visit("source", s.source);
    visit("campaign", s.campaign);
    visit("creative", s.creative);
    visit("tracker", s.tracker);
    visit("externalDeviceId", s.externalDeviceId);
    visit("sourceAppId", s.sourceAppId);
    visit("offlineTime", s.offlineTime);
    visit("level", s.level);
    visit("stage", s.stage);
    visit("trackingPopupShown", s.trackingPopupShown);
    visit("registeredSKAD", s.registeredSKAD);
    visit("noads", s.noads);
}

// Carries the message from a Read overload to the catch in FromJson. It does not derive from
// std::exception, so a handler for that type would miss it.
struct ReadError {
    std::string message;
};

void Read(const nlohmann::json& v, const char* name, std::string& out) {
    if (!v.is_string()) throw ReadError{std::string("\"") + name + "\" is not a text"};
    out = v.get<std::string>();
}
// Whole numbers are accepted too. Finiteness is tested after narrowing, because a value such as
// 1e39 fits a double but becomes infinity as a float, and is refused.
void Read(const nlohmann::json& v, const char* name, float& out) {
    const bool finite = v.is_number() && std::isfinite(static_cast<float>(v.get<double>()));
    if (!finite) throw ReadError{std::string("\"") + name + "\" is not a number"};
    out = static_cast<float>(v.get<double>());
}
// The parser stores non-negative integers as unsigned, so those are compared as uint64_t. Read as
// int64_t, 18446744073709551615 would turn into -1 and pass the range test. A number written as
// 3.0 is a floating value and is refused.
void Read(const nlohmann::json& v, const char* name, int32_t& out) {
    const bool fits = v.is_number_integer() &&
                      (v.is_number_unsigned() ? v.get<uint64_t>() <= INT32_MAX
                                              : v.get<int64_t>() >= INT32_MIN && v.get<int64_t>() <= INT32_MAX);
    if (!fits) throw ReadError{std::string("\"") + name + "\" is not a 32-bit integer"};
    out = static_cast<int32_t>(v.get<int64_t>());
}
// Only JSON true and false pass; the 1 and 0 used in the preference store are refused here.
void Read(const nlohmann::json& v, const char* name, bool& out) {
    if (!v.is_boolean()) throw ReadError{std::string("\"") + name + "\" is not true or false"};
    out = v.get<bool>();
}

}  // namespace

std::string HalvaneSavedSettings::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // Members takes a non-const reference, so this const method visits a copy.
    HalvaneSavedSettings copy = *this;
    Members(copy, [&out](const char* name, const auto& field) {
        // A float goes out in its shortest form (0.1, not 0.10000000149011612).
        if constexpr (std::is_same_v<std::decay_t<decltype(field)>, float>)
            out[name] = std::stod(Engine::FloatToString(field));
        else
            out[name] = field;
    });
    // Writes compact text on one line. With the replace handler, bytes that are not valid UTF-8
    // become the replacement character instead of making dump throw, so such a string does not
    // read back identical.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

Engine::Result<HalvaneSavedSettings> HalvaneSavedSettings::FromJson(const std::string& text) {
    using R = Engine::Result<HalvaneSavedSettings>;
    // Depth is checked on the raw text, before a tree is built from it.
    if (Engine::JsonNestsDeeperThan(text, Engine::kRecordJsonDepthLimit)) return R::Fail("the text nests too deep");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        return R::Fail(e.what());
    }
    if (!doc.is_object()) return R::Fail("the text is not a JSON object");
    HalvaneSavedSettings s;
    // Null counts as absent and leaves the default. The first member of a wrong type ends the
    // walk, and the half-filled record is dropped, so a caller gets a complete result or an error.
    try {
        Members(s, [&doc](const char* name, auto& field) {
            auto it = doc.find(name);
            if (it != doc.end() && !it->is_null()) Read(*it, name, field);
        });
    } catch (const ReadError& e) {
        return R::Fail(e.message);
    }
    return R::Ok(std::move(s));
}

// The keys must match those in ToPrefs letter for letter, as the two lists share no constants. A
// flag stored as any number but 1, such as 2, reads as false.
HalvaneSavedSettings HalvaneSavedSettings::FromPrefs() {
    HalvaneSavedSettings s;
    s.deviceId = PlayerPrefs::GetString("halvane_deviceId");
    s.source = PlayerPrefs::GetString("halvane_source");
    s.campaign = PlayerPrefs::GetString("halvane_campaign");
    s.creative = PlayerPrefs::GetString("halvane_creative");
    s.tracker = PlayerPrefs::GetString("halvane_tracker");
    s.externalDeviceId = PlayerPrefs::GetString("halvane_externalDeviceId");
    s.sourceAppId = PlayerPrefs::GetString("halvane_sourceAppId");
    s.offlineTime = PlayerPrefs::GetFloat("halvane_offlineTime");
    s.level = PlayerPrefs::GetInt("halvane_level");
    s.stage = PlayerPrefs::GetInt("halvane_stage");
    s.trackingPopupShown = PlayerPrefs::GetInt("halvane_trackingPopupShown") == 1;
    s.registeredSKAD = PlayerPrefs::GetInt("halvane_registeredSKAD") == 1;
    s.noads = PlayerPrefs::GetInt("halvane_noads") == 1;
    return s;
}

// Every key is overwritten, also with empty texts and zeros, so storing a default-constructed
// record wipes the values held before.
void HalvaneSavedSettings::ToPrefs() const {
    PlayerPrefs::SetString("halvane_deviceId", deviceId);
    PlayerPrefs::SetString("halvane_source", source);
    PlayerPrefs::SetString("halvane_campaign", campaign);
    PlayerPrefs::SetString("halvane_creative", creative);
    PlayerPrefs::SetString("halvane_tracker", tracker);
    PlayerPrefs::SetString("halvane_externalDeviceId", externalDeviceId);
    PlayerPrefs::SetString("halvane_sourceAppId", sourceAppId);
    PlayerPrefs::SetFloat("halvane_offlineTime", offlineTime);
    PlayerPrefs::SetInt("halvane_level", level);
    PlayerPrefs::SetInt("halvane_stage", stage);
    PlayerPrefs::SetInt("halvane_trackingPopupShown", trackingPopupShown ? 1 : 0);
    PlayerPrefs::SetInt("halvane_registeredSKAD", registeredSKAD ? 1 : 0);
    PlayerPrefs::SetInt("halvane_noads", noads ? 1 : 0);
}

}  // namespace HalvaneSpace
