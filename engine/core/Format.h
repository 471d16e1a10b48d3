#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

using FormatArg = std::variant<int64_t, double, std::string>;

// Culture-invariant number formats: "N<d>" (thousands separators, d decimals), "F<d>" (fixed),
// "D<d>" (zero-padded integer), "0", "00", "0.0"... (digit patterns). An unknown format writes the plain value.
std::string FormatNumber(double value, std::string_view format);
std::string FormatNumber(int64_t value, std::string_view format);

// Composite format with "{0}", "{1:N2}" items and "{{" / "}}" escapes. An item with a bad index or a
// stray brace is copied as it stands; this never throws.
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args);

// Shortest round-trip text of a float without exponent where it fits ("1.5", "0.25", "3").
std::string FloatToString(float value);

}  // namespace Engine
