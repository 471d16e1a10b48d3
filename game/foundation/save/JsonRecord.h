#pragma once

#include "engine/core/JsonNesting.h"
#include "game/base/resources/Resource.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

// The stored form of the saved records. A record type lists its members, in the order they are
// written, with
//     template <class Self, class Visitor> static void Members(Self& self, Visitor& visit)
// calling visit("name", self.field) for each. The order is the culture-aware name order the stored
// texts were always written in ("appRated" before "appRateShownAtLevel"), so it is spelled out, not
// computed: a bytewise sort would put "appRateShownAtLevel" first.
template <class T> struct JsonMembers {
    template <class Self, class Visitor> static void Visit(Self& self, Visitor& visit) {
        T::Members(self, visit);
    }
};

template <> struct JsonMembers<Resource> {
    template <class Self, class Visitor> static void Visit(Self& self, Visitor& visit) {
        visit("amount", self.amount);
        visit("type", self.type);
    }
};

// A stored text that is not the record it should be.
class JsonRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace JsonRecord {

template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};

template <class T> struct IsIntMap : std::false_type {};
template <class T> struct IsIntMap<std::map<int32_t, T>> : std::true_type {};

template <class T>
constexpr bool IsPlain = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string>;

// Zero, false and absent members are left out; lists and maps are always written.
template <class T> bool IsZero(const T& value) {
    if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T>)
        return value == T{};
    else
        return false;
}

template <class T> nlohmann::ordered_json ToJson(const T& value) {
    if constexpr (std::is_enum_v<T>) {
        return static_cast<std::underlying_type_t<T>>(value);
    } else if constexpr (IsPlain<T>) {
        return value;
    } else if constexpr (IsVector<T>::value) {
        auto array = nlohmann::ordered_json::array();
        for (const auto& item : value) array.push_back(ToJson(item));
        return array;
    } else if constexpr (IsIntMap<T>::value) {
        auto object = nlohmann::ordered_json::object();
        for (const auto& [key, item] : value) object[std::to_string(key)] = ToJson(item);
        return object;
    } else {
        auto object = nlohmann::ordered_json::object();
        auto visit = [&object](const char* name, const auto& field) {
            if (!IsZero(field)) object[name] = ToJson(field);
        };
        JsonMembers<T>::Visit(value, visit);
        return object;
    }
}

inline std::string Where(const std::string& path) {
    return path.empty() ? "the record" : "\"" + path + "\"";
}

// A short quote of the offending value for the error message. Lists and objects are not written
// out: writing recurses once per level, and the value may come from any outside text.
inline std::string Quote(const nlohmann::json& json) {
    if (json.is_array()) return "[...]";
    if (json.is_object()) return "{...}";
    auto text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.size() > 80 ? text.substr(0, 77) + "..." : text;
}

// The exact name first, then the first member that differs only in letter case.
template <class Json> const Json* FindMember(const Json& object, const std::string& name) {
    if (auto it = object.find(name); it != object.end()) return &*it;
    auto sameLetters = [&name](const std::string& other) {
        return other.size() == name.size() &&
               std::equal(other.begin(), other.end(), name.begin(), [](unsigned char a, unsigned char b) {
                   return std::tolower(a) == std::tolower(b);
               });
    };
    for (auto it = object.begin(); it != object.end(); ++it)
        if (sameLetters(it.key())) return &*it;
    return nullptr;
}

// Only the form the game writes: "-0", "01" or "+1" would read as the key of another entry and
// one of the two would be lost without a word.
inline int32_t ParseKey(const std::string& text, const std::string& path) {
    int32_t key = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), key);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        throw JsonRecordError("map key \"" + text + "\" of " + Where(path) + " is not an integer");
    if (std::to_string(key) != text)
        throw JsonRecordError("map key \"" + text + "\" of " + Where(path) +
                              " is not written as the game writes it");
    return key;
}

// Parses a stored record text. Refused before any recursive work: nesting deeper than the record
// limit; and a member name repeated in one object, which parsing would fold into one member.
inline nlohmann::json Parse(const std::string& text) {
    if (Engine::JsonNestsDeeperThan(text, Engine::kRecordJsonDepthLimit))
        throw JsonRecordError("the text nests lists and objects deeper than " +
                              std::to_string(Engine::kRecordJsonDepthLimit) + " levels");
    std::vector<std::set<std::string>> names;
    auto check = [&names](int /*depth*/, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (event == Event::object_start) {
            names.emplace_back();
        } else if (event == Event::object_end) {
            names.pop_back();
        } else if (event == Event::key) {
            const auto& name = parsed.get_ref<const std::string&>();
            if (!names.back().insert(name).second)
                throw JsonRecordError("member \"" + name + "\" appears twice in one object");
        }
        return true;
    };
    return nlohmann::json::parse(text, check);
}

template <class Int> Int ReadInteger(const nlohmann::json& json, const std::string& path) {
    if (json.is_number_unsigned()) {
        auto value = json.get<uint64_t>();
        if (value <= static_cast<uint64_t>(std::numeric_limits<Int>::max())) return static_cast<Int>(value);
    } else if (json.is_number_integer()) {
        auto value = json.get<int64_t>();
        if (value >= std::numeric_limits<Int>::min() && value <= std::numeric_limits<Int>::max())
            return static_cast<Int>(value);
    }
    throw JsonRecordError(Where(path) + " is not a 32/64-bit integer: " + Quote(json));
}

// Reads `json` into `out`; a member that the text lacks (or holds as null) becomes the zero value
// of its type, and members the record does not have are ignored.
template <class T> void FromJson(const nlohmann::json& json, T& out, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) throw JsonRecordError(Where(path) + " is not a boolean: " + Quote(json));
        out = json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(json, path));
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(json, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) throw JsonRecordError(Where(path) + " is not a text: " + Quote(json));
        out = json.get<std::string>();
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) throw JsonRecordError(Where(path) + " is not a list: " + Quote(json));
        out.clear();
        for (const auto& item : json) {
            typename T::value_type value{};
            FromJson(item, value, path + "[]");
            out.push_back(std::move(value));
        }
    } else if constexpr (IsIntMap<T>::value) {
        if (!json.is_object()) throw JsonRecordError(Where(path) + " is not a map: " + Quote(json));
        out.clear();
        for (auto it = json.begin(); it != json.end(); ++it) {
            typename T::mapped_type value{};
            FromJson(it.value(), value, path + "." + it.key());
            out[ParseKey(it.key(), path)] = std::move(value);
        }
    } else {
        if (!json.is_object()) throw JsonRecordError(Where(path) + " is not an object: " + Quote(json));
        auto visit = [&json, &path](const char* name, auto& field) {
            using Field = std::remove_reference_t<decltype(field)>;
            const nlohmann::json* member = FindMember(json, name);
            if (member == nullptr || member->is_null())
                field = Field{};
            else
                FromJson(*member, field, path.empty() ? name : path + "." + name);
        };
        JsonMembers<T>::Visit(out, visit);
    }
}

} // namespace JsonRecord
