#include "game/publisher/PublisherSettings.h"

#include "engine/core/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace HalvaneSpace {

namespace {

using json = nlohmann::json;
using R = Engine::Result<PublisherSettings>;

bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool IsGameId(const std::string& text) {
    if (text.size() != 32) return false;
    for (char c : text)
        if (!IsLowerHex(c)) return false;
    return true;
}

bool IsGuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

std::string Escape(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

}  // namespace

Engine::Result<PublisherSettings> PublisherSettings::Parse(const std::string& jsonText, const std::string& sourceName) {
    auto fail = [&sourceName](const std::string& pointer, const std::string& problem) {
        return R::Fail(sourceName + ": " + pointer + ": " + problem);
    };
    if (Engine::JsonNestsDeeperThan(jsonText, Engine::kContentJsonDepthLimit))
        return R::Fail(sourceName + ": nests too deep");
    json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) return R::Fail(sourceName + ": not valid JSON");
    if (!doc.is_object()) return fail("/", "must be an object");
    static const std::initializer_list<const char*> known = {"gameId", "appToken"};
    for (const auto& [name, value] : doc.items()) {
        bool found = false;
        for (const char* k : known) found = found || name == k;
        if (!found) return fail("/" + Escape(name), "unknown member");
    }
    PublisherSettings s;
    auto text = [&](const char* name, std::string& out) -> bool {
        auto it = doc.find(name);
        if (it == doc.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    // The values themselves stay out of the messages: the token is a secret.
    if (!text("gameId", s.gameId) || !IsGameId(s.gameId))
        return fail("/gameId", "must be 32 lower-case hexadecimal digits");
    if (!text("appToken", s.appToken) || !IsGuid(s.appToken))
        return fail("/appToken", "must be a GUID (36 characters, 8-4-4-4-12 hexadecimal digits)");
    return R::Ok(std::move(s));
}

Engine::Result<PublisherSettings> PublisherSettings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return R::Fail(path + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

}  // namespace HalvaneSpace
