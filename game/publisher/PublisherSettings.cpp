/*
 * Turns JSON settings text into a checked PublisherSettings, or into an error that names its
 * source. Load reads a whole file and hands it to Parse, which refuses too deep nesting, then
 * broken JSON, then unknown members, and only after that reads the values and checks their form.
 * The first problem ends the work, so a caller gets a complete record or none. gameId and appToken
 * must be present; other members keep their defaults when absent.
 */
#include "game/publisher/PublisherSettings.h"

#include "engine/core/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdint>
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

// The dashes sit after 8, 12, 16 and 20 digits, which puts them at indexes 8, 13, 18 and 23; 32
// digits and 4 dashes make the 36 characters. Unlike a game id, upper-case digits pass.
bool IsGuid(const std::string& text) {
    if (text.size() != 36) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters: isxdigit has undefined behaviour for a negative char, which a byte
        // above 127 can be.
        if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
}

bool IsSdkKey(const std::string& text) {
    if (text.size() != 86) return false;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

// https://host[:port]: the requests append their own paths.
bool IsBackendAddress(const std::string& text) {
    const std::string scheme = "https://";
    if (text.rfind(scheme, 0) != 0 || text.size() == scheme.size()) return false;
    for (size_t i = scheme.size(); i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']')) return false;
    }
    return true;
}

// Escapes a member name for use in a JSON pointer, where '/' separates steps and '~' starts an
// escape: "a/b~c" becomes "a~1b~0c". Working character by character keeps the '~' of a new "~1"
// from being escaped again.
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
    // Checked on the raw text, before the parser builds a document from it.
    if (Engine::JsonNestsDeeperThan(jsonText, Engine::kContentJsonDepthLimit))
        return R::Fail(sourceName + ": nests too deep");
    // The false turns parser exceptions off; broken text gives a discarded value instead, tested
    // next.
    json doc = json::parse(jsonText, nullptr, false);
    if (doc.is_discarded()) return R::Fail(sourceName + ": not valid JSON");
    if (!doc.is_object()) return fail("/", "must be an object");
    // A new setting must be added here as well as read below, or a file that uses it is refused as
    // having an unknown member.
    static const std::initializer_list<const char*> known = {"gameId",         "appToken",
                                                             "backendBaseUrl", "trustedCaFile",
                                                             "connectTimeoutSeconds", "totalTimeoutSeconds",
                                                             "maxBodyBytes",   "adSdkKey",
                                                             "adQualityApiKey", "gdprTermOfUseLink",
                                                             "gdprPrivacyPolicyLink"};
    for (const auto& [name, value] : doc.items()) {
        bool found = false;
        for (const char* k : known) found = found || name == k;
        if (!found) return fail("/" + Escape(name), "unknown member");
    }
    PublisherSettings s;
    // Gives false both for an absent member and for one that is not a string. Required members use
    // that directly; optional ones ask doc.contains first, so absence keeps the default while a
    // present null or number is an error.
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
    if (doc.contains("backendBaseUrl") && (!text("backendBaseUrl", s.backendBaseUrl) ||
                                           (!s.backendBaseUrl.empty() && !IsBackendAddress(s.backendBaseUrl))))
        return fail("/backendBaseUrl", "must be empty or https://host[:port], without path, query or user");
    if (doc.contains("trustedCaFile") && !text("trustedCaFile", s.trustedCaFile))
        return fail("/trustedCaFile", "must be a string (a PEM file; empty: the system's trust store)");
    // Here absence counts as success and leaves the default in place, so callers need no
    // doc.contains test. For example, 2.5 is stored, 3600 is still accepted, and 0, -1 or "10" in
    // quotes is refused.
    auto seconds = [&](const char* name, float& out) -> bool {
        auto it = doc.find(name);
        if (it == doc.end()) return true;
        if (!it->is_number() || !(it->get<double>() > 0.0) || it->get<double>() > 3600.0) return false;
        out = static_cast<float>(it->get<double>());
        return true;
    };
    if (!seconds("connectTimeoutSeconds", s.connectTimeoutSeconds))
        return fail("/connectTimeoutSeconds", "must be a number of seconds above 0 and at most 3600");
    if (!seconds("totalTimeoutSeconds", s.totalTimeoutSeconds))
        return fail("/totalTimeoutSeconds", "must be a number of seconds above 0 and at most 3600");
    if (auto it = doc.find("maxBodyBytes"); it != doc.end()) {
        if (!it->is_number_integer() || (!it->is_number_unsigned() && it->get<int64_t>() <= 0) ||
            (it->is_number_unsigned() && it->get<uint64_t>() > static_cast<uint64_t>(INT64_MAX)))
            return fail("/maxBodyBytes", "must be a whole number of bytes above 0");
        s.maxBodyBytes = it->get<int64_t>();
    }
    if (doc.contains("adSdkKey") && (!text("adSdkKey", s.adSdkKey) || (!s.adSdkKey.empty() && !IsSdkKey(s.adSdkKey))))
        return fail("/adSdkKey", "must be 86 characters of the URL-safe base64 alphabet (A-Z, a-z, 0-9, '-', '_')");
    if (doc.contains("adQualityApiKey") &&
        (!text("adQualityApiKey", s.adQualityApiKey) || (!s.adQualityApiKey.empty() && !IsGuid(s.adQualityApiKey))))
        return fail("/adQualityApiKey", "must be a GUID (36 characters, 8-4-4-4-12 hexadecimal digits)");
    // The popup opens these pages: nothing but a web address may come from here.
    for (auto [name, out] : {std::pair<const char*, std::string*>{"gdprTermOfUseLink", &s.gdprTermOfUseLink},
                             std::pair<const char*, std::string*>{"gdprPrivacyPolicyLink", &s.gdprPrivacyPolicyLink}}) {
        if (doc.contains(name) && (!text(name, *out) || (!out->empty() && out->rfind("https://", 0) != 0)))
            return fail(std::string("/") + name, "must be empty or an https address");
    }
    return R::Ok(std::move(s));
}

Engine::Result<PublisherSettings> PublisherSettings::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return R::Fail(path + ": cannot be read");
    // An empty file gives an empty text, which Parse then reports as invalid JSON under this path.
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

}  // namespace HalvaneSpace
