/*
 * Turns JSON text into typed vectors without letting a parse error reach the caller. FromJson has
 * ParseWrapped find the array, passes each element through ReadElement, and catches whatever
 * either throws. A failure is logged and the default text is then parsed the same way. Results are
 * all or nothing: one bad element discards the whole list.
 */
#pragma once

#include "engine/core/JsonNesting.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace JsonWrapDetail {

// Numbers past the element type's range are refused, not wrapped round or turned to infinity.
template <class T> T ReadElement(const nlohmann::json& value) {
    // The fit is decided before get, because get converts between number types without complaint.
    bool fits = false;
    if constexpr (std::is_same_v<T, std::string>) {
        fits = value.is_string();
    } else if constexpr (std::is_same_v<T, bool>) {
        fits = value.is_number_integer();
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            // The cmp functions compare by mathematical value across signed and unsigned types, so
            // 256 is refused for uint8_t and -1 for any unsigned type. A fraction such as 3.5
            // matches neither branch and is refused as well.
            fits = std::cmp_less_equal(value.get<uint64_t>(), std::numeric_limits<T>::max());
        } else if (value.is_number_integer()) {
            const int64_t v = value.get<int64_t>();
            fits = std::cmp_greater_equal(v, std::numeric_limits<T>::min()) &&
                   std::cmp_less_equal(v, std::numeric_limits<T>::max());
        }
    } else {
        // The check is made after narrowing: 1e300 is finite as a double but not as a float.
        fits = value.is_number() && std::isfinite(static_cast<T>(value.get<double>()));
    }
    if (!fits) throw std::invalid_argument("unexpected element " + value.dump());
    return value.get<T>();
}

// The "array" member of a wrapper object; throws when the text is not such an object.
inline const nlohmann::json& ArrayOf(const nlohmann::json& wrapper, nlohmann::json& empty) {
    // The result refers into wrapper or to empty, so both must outlive its use. A missing or null
    // member counts as an empty array, while any other type throws.
    if (!wrapper.is_object()) throw std::invalid_argument("JSON must represent an object type.");
    auto it = wrapper.find("array");
    if (it == wrapper.end() || it->is_null()) return empty;
    if (!it->is_array()) throw std::invalid_argument("array is not a JSON array");
    return *it;
}

// Reads "{...array...}" or, failing that, the text as a bare array.
inline nlohmann::json ParseWrapped(const std::string& json) {
    // Nesting is checked on the raw text, before the parser gets to work on it.
    if (Engine::JsonNestsDeeperThan(json, Engine::kRecordJsonDepthLimit))
        throw std::invalid_argument("arrays and objects nest deeper than " +
                                    std::to_string(Engine::kRecordJsonDepthLimit) + " levels");
    try {
        nlohmann::json empty = nlohmann::json::array();
        // The array is copied into the return value before the temporary document it belongs to is
        // destroyed.
        return ArrayOf(nlohmann::json::parse(json), empty);
    } catch (const std::exception&) {
        nlohmann::json empty = nlohmann::json::array();
        // The bare text "[1,2]" parses but is not an object, so the first attempt throws; wrapped
        // here it becomes an object whose array is [1,2]. If this attempt fails too, its exception
        // is the one the caller sees.
        return ArrayOf(nlohmann::json::parse("{ \"array\" : " + json + " }"), empty);
    }
}

inline void LogFailure(const std::string& json, const std::string& defaultValue, const std::exception& e) {
    Engine::Log::Warning("JsonWrap", "Failed To parse " + json + ", with default " + defaultValue +
                                         "\nEXCEPTION:\n" + e.what());
}

} // namespace JsonWrapDetail

// Reader of the remote configuration's JSON array settings; they are parsed again at every use.
template <class T> struct JsonWrap {
    std::vector<T> array;

    // An empty defaultValue means "fall back to an empty list".
    static std::vector<T> FromJson(const std::string& json, const std::string& defaultValue = "") {
        // Empty text is an accepted value, not a failure: it gives an empty list without a warning
        // and without using defaultValue.
        if (json.empty()) return {};
        try {
            std::vector<T> result;
            for (const auto& element : JsonWrapDetail::ParseWrapped(json))
                result.push_back(JsonWrapDetail::ReadElement<T>(element));
            return result;
        } catch (const std::exception& e) {
            JsonWrapDetail::LogFailure(json, defaultValue, e);
        }
        if (defaultValue.empty()) return {};
        // The second call passes no default of its own, so a broken default is logged and ends in
        // an empty list instead of recursing again.
        return FromJson(defaultValue);
    }
};

// Reads an array of arrays; kept for the configuration format, not used in play.
template <class T> struct JsonWrap2 {
    std::vector<std::vector<T>> array;

    static std::vector<std::vector<T>> FromJson(const std::string& json,
                                                const std::string& defaultValue = "") {
        if (json.empty()) return {};
        try {
            auto outer = JsonWrapDetail::ParseWrapped(json);
            // Stricter than JsonWrap: an empty outer array, or an empty or non-array row, counts
            // as a failure and leads to the default. Rows may differ in length, so [[1,2],[3]] is
            // accepted.
            if (outer.empty()) throw std::invalid_argument("Bad Parse");
            std::vector<std::vector<T>> result;
            for (const auto& inner : outer) {
                if (!inner.is_array() || inner.empty()) throw std::invalid_argument("BAD PARSE");
                std::vector<T> row;
                for (const auto& element : inner) row.push_back(JsonWrapDetail::ReadElement<T>(element));
                result.push_back(std::move(row));
            }
            return result;
        } catch (const std::exception& e) {
            JsonWrapDetail::LogFailure(json, defaultValue, e);
        }
        if (defaultValue.empty()) return {};
        return FromJson(defaultValue);
    }
};
