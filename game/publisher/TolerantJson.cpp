/*
 * Copies members of a JSON object into typed fields, so that one bad member costs only itself.
 * Each Read looks its member up through Find and returns true with out untouched when it is
 * missing or null. Otherwise it converts the value and writes out only once that has worked; a
 * failure goes through Skip, which reports it and gives the false that Read returns. The plain
 * lists share ReadList, and the optional lists are built on the plain ones. No state is kept
 * between calls.
 */
#include "game/publisher/TolerantJson.h"

#include "game/publisher/HalvaneRemoteConfig.h"
#include "game/foundation/save/JsonRecord.h"

#include <cmath>
#include <limits>

namespace HalvaneSpace::TolerantJson {

namespace {

const Json* Find(const Json& object, const char* name) {
    // When the document is not an object, every member reads as absent, so the fields keep their
    // values and nothing is reported.
    if (!object.is_object()) return nullptr;
    const Json* value = JsonRecord::FindMember(object, name);
    // A null member reads as absent, as the phone's reader treats it.
    return value && !value->is_null() ? value : nullptr;
}

// Returns false in every case, so a caller can report and fail in one return statement.
bool Skip(const std::string& where, const char* name, const Json& value, const char* expected) {
    Report(where + " member \"" + name + "\" is not " + expected + " and was skipped: " + Quote(value));
    return false;
}

std::optional<bool> AsBool(const Json& value) {
    if (value.is_boolean()) return value.get<bool>();
    return std::nullopt;
}

template <class T, class Convert>
bool ReadList(const Json& object, const char* name, std::vector<T>& out, const std::string& where,
              Convert convert, const char* expected) {
    const Json* value = Find(object, name);
    if (!value) return true;
    if (!value->is_array()) return Skip(where, name, *value, expected);
    // Items gather in a local list, so a bad one halfway through leaves out as it was: [1, 2, "x"]
    // read as integers changes nothing.
    std::vector<T> items;
    for (const auto& item : *value) {
        auto v = convert(item);
        if (!v) return Skip(where, name, *value, expected);
        items.push_back(std::move(*v));
    }
    out = std::move(items);
    return true;
}

std::optional<std::string> AsText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    return std::nullopt;
}

}  // namespace

void Report(const std::string& message) {
    HalvaneRemoteConfig::HandleDeserializationError(message);
}

std::string Quote(const Json& value) {
    if (value.is_array()) return "[...]";
    if (value.is_object()) return "{...}";
    // The replace handler puts a substitute for invalid UTF-8; the library's default would throw
    // while an error is being reported.
    auto text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    // A longer text is cut to 77 characters plus three dots, 80 in all.
    return text.size() > 80 ? text.substr(0, 77) + "..." : text;
}

std::optional<int32_t> AsInt(const Json& value) {
    // Tested before the signed case because the library also counts unsigned numbers as integers,
    // and one above the int64 range would turn negative when read as int64_t.
    if (value.is_number_unsigned()) {
        auto v = value.get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(v);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        auto v = value.get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(v);
        return std::nullopt;
    }
    if (value.is_number_float()) {
        double v = value.get<double>();
        // Whole numbers written as floats are accepted: 5.0 and 1e3 give 5 and 1000, while 5.5
        // gives nothing. The range test must come before the cast, which is undefined for values
        // that do not fit; it also rejects infinity.
        if (std::trunc(v) == v && v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(v);
    }
    return std::nullopt;
}

bool Read(const Json& object, const char* name, bool& out, const std::string& where) {
    const Json* value = Find(object, name);
    if (!value) return true;
    auto v = AsBool(*value);
    if (!v) return Skip(where, name, *value, "a boolean");
    out = *v;
    return true;
}

bool Read(const Json& object, const char* name, int32_t& out, const std::string& where) {
    const Json* value = Find(object, name);
    if (!value) return true;
    auto v = AsInt(*value);
    if (!v) return Skip(where, name, *value, "a 32-bit integer");
    out = *v;
    return true;
}

bool Read(const Json& object, const char* name, float& out, const std::string& where) {
    const Json* value = Find(object, name);
    if (!value) return true;
    if (!value->is_number()) return Skip(where, name, *value, "a number");
    const float v = static_cast<float>(value->get<double>());
    // A number too large for a float, such as 1e39, comes out infinite and is skipped.
    if (!std::isfinite(v)) return Skip(where, name, *value, "a number");
    out = v;
    return true;
}

bool Read(const Json& object, const char* name, std::string& out, const std::string& where) {
    const Json* value = Find(object, name);
    if (!value) return true;
    if (!value->is_string()) return Skip(where, name, *value, "a text");
    out = value->get<std::string>();
    return true;
}

bool Read(const Json& object, const char* name, std::optional<std::string>& out, const std::string& where) {
    std::string text;
    const Json* value = Find(object, name);
    // Absence is checked here first because the text overload also returns true for a missing
    // member, and out would then be set to an empty text instead of staying as it was.
    if (!value) return true;
    if (!Read(object, name, text, where)) return false;
    out = std::move(text);
    return true;
}

bool Read(const Json& object, const char* name, std::optional<int32_t>& out, const std::string& where) {
    const Json* value = Find(object, name);
    if (!value) return true;
    auto v = AsInt(*value);
    if (!v) return Skip(where, name, *value, "a 32-bit integer");
    out = *v;
    return true;
}

bool Read(const Json& object, const char* name, std::optional<bool>& out, const std::string& where) {
    const Json* value = Find(object, name);
    if (!value) return true;
    auto v = AsBool(*value);
    if (!v) return Skip(where, name, *value, "a boolean");
    out = *v;
    return true;
}

bool Read(const Json& object, const char* name, std::vector<int32_t>& out, const std::string& where) {
    return ReadList(object, name, out, where, AsInt, "a list of 32-bit integers");
}

bool Read(const Json& object, const char* name, std::vector<std::string>& out, const std::string& where) {
    return ReadList(object, name, out, where, AsText, "a list of texts");
}

bool Read(const Json& object, const char* name, std::optional<std::vector<std::string>>& out,
          const std::string& where) {
    // Keeps a missing list apart from an empty one: without this check a missing member would set
    // out to an empty list.
    if (!Find(object, name)) return true;
    std::vector<std::string> list;
    if (!Read(object, name, list, where)) return false;
    out = std::move(list);
    return true;
}

bool Read(const Json& object, const char* name, std::optional<std::vector<int32_t>>& out,
          const std::string& where) {
    // As with the list of texts, a missing member must leave out untouched, while [] sets it to an
    // empty list.
    if (!Find(object, name)) return true;
    std::vector<int32_t> list;
    if (!Read(object, name, list, where)) return false;
    out = std::move(list);
    return true;
}

}  // namespace HalvaneSpace::TolerantJson
