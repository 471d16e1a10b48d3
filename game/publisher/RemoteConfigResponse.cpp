/*
 * Reads the backend's first answer from JSON text into a plain record. Parse checks nesting depth,
 * syntax and the outer object in turn, then reads each member through two small helpers that share
 * one problem text. Missing and null members keep their defaults.
 */
#include "game/publisher/RemoteConfigResponse.h"

#include "engine/core/JsonNesting.h"
#include "game/foundation/save/JsonRecord.h"

#include <nlohmann/json.hpp>

namespace HalvaneSpace {

Engine::Result<RemoteConfigResponse> RemoteConfigResponse::Parse(const std::string& text) {
    using R = Engine::Result<RemoteConfigResponse>;
    if (Engine::JsonNestsDeeperThan(text, Engine::kRecordJsonDepthLimit)) return R::Fail("the answer nests too deep");
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return R::Fail("the answer is not valid JSON");
    if (!doc.is_object()) return R::Fail("the answer is not a JSON object");
    RemoteConfigResponse r;
    std::string problem;
    // A wrong type does not stop the reading; it only sets the problem text, which is tested once
    // after the last member. A later problem replaces an earlier one, so with both version and url
    // wrong the message names url.
    auto text_ = [&](const char* name, std::string& out) {
        const nlohmann::json* v = JsonRecord::FindMember(doc, name);
        if (!v || v->is_null()) return;
        if (!v->is_string()) problem = std::string("\"") + name + "\" is not a text";
        else out = v->get<std::string>();
    };
    auto flag = [&](const char* name, bool& out) {
        const nlohmann::json* v = JsonRecord::FindMember(doc, name);
        if (!v || v->is_null()) return;
        if (!v->is_boolean()) problem = std::string("\"") + name + "\" is not true or false";
        else out = v->get<bool>();
    };
    text_("version", r.version);
    flag("debug", r.debug);
    flag("mediation_debugger", r.mediation_debugger);
    flag("gdpr", r.gdpr);
    text_("country", r.country);
    text_("country_code", r.country_code);
    text_("url", r.url);
    if (!problem.empty()) return R::Fail(problem);
    return R::Ok(std::move(r));
}

}  // namespace HalvaneSpace
