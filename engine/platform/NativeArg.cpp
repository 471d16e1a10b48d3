/*
 * Gives an argument two texts: the full value, and a log form built from it that masks or quotes
 * as the argument's display mode asks.
 */
#include "engine/platform/NativeArg.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace Engine {

namespace {
// Without a precision, to_chars writes the shortest text that reads back as the same double,
// whatever the locale: 0.1 gives "0.1". NaN and the infinities are spelled out first because
// to_chars would write "nan" and "inf".
std::string DoubleText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}
}  // namespace

std::string NativeArg::Text() const {
    switch (type()) {
        case Type::String: return std::get<std::string>(_value);
        case Type::Int: return std::to_string(std::get<int32_t>(_value));
        case Type::Long: return std::to_string(std::get<int64_t>(_value));
        case Type::Double: return DoubleText(std::get<double>(_value));
        case Type::Bool: return std::get<bool>(_value) ? "true" : "false";
    }
    return {};
}

std::string NativeArg::LogText() const {
    std::string text = Text();
    switch (_shown) {
        // The size counts bytes, so one two-byte UTF-8 letter shows as 2 chars.
        case Shown::Secret: return "<secret, " + std::to_string(text.size()) + " chars>";
        case Shown::LengthOnly: return "<" + std::to_string(text.size()) + " chars>";
        case Shown::Plain: break;
    }
    // Quoted and escaped, so a value never breaks the log line; invalid UTF-8 is replaced.
    if (type() == Type::String) return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text;
}

}  // namespace Engine
