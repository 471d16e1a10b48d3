/*
 * Turns numbers and composite patterns into display text. Format walks the pattern and hands
 * numeric items to the FormatNumber overload of their type. The overloads lean on each other: the
 * double one passes "D" formats to the integer one, which passes other formats back. Fixed does
 * the rounding for "N", "F" and digit patterns, while FloatToString stands apart and searches for
 * the shortest text.
 */
#include "engine/core/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace Engine {

namespace {

// Gives the fallback for empty text, -1 for a non-digit, and otherwise the number capped at 30.
// Returning at the cap also keeps `v` from overflowing on a long run of digits.
int ParseDigits(std::string_view s, int fallback) {
    if (s.empty()) return fallback;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
        if (v > 30) return 30;
    }
    return v;
}

std::string Fixed(double value, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    // -0.004 at two decimals prints as "-0.00" and loses its sign; -0.05 starts the same way but
    // holds a 5, so it keeps it.
    if (s == "-0" || s.rfind("-0.", 0) == 0) {
        // No negative zero in display texts.
        bool allZero = true;
        for (char c : s)
            if (c >= '1' && c <= '9') allZero = false;
        if (allZero) s.erase(0, 1);
    }
    return s;
}

std::string Grouped(const std::string& fixed) {
    size_t start = fixed[0] == '-' ? 1 : 0;
    size_t dot = fixed.find('.');
    size_t intEnd = dot == std::string::npos ? fixed.size() : dot;
    std::string out = fixed.substr(0, start);
    for (size_t i = start; i < intEnd; ++i) {
        out += fixed[i];
        size_t left = intEnd - i - 1;
        // A comma follows a digit when the count of integer digits still to come is a multiple of
        // three, so "-1234567.50" becomes "-1,234,567.50".
        if (left > 0 && left % 3 == 0) out += ',';
    }
    out += fixed.substr(intEnd);
    return out;
}

// The pattern is read by its lengths: characters before the dot set the least integer width, those
// after it the decimals. The sign is taken off while zeros are added, so "00.0" turns -3.14 into
// "-3.1", then "3.1", "03.1" and "-03.1".
std::string DigitPattern(double value, std::string_view format) {
    size_t dot = format.find('.');
    std::string_view intPart = format.substr(0, dot);
    int decimals = dot == std::string_view::npos ? 0 : static_cast<int>(format.size() - dot - 1);
    int minInt = static_cast<int>(intPart.size());
    std::string s = Fixed(value, decimals);
    bool negative = !s.empty() && s[0] == '-';
    if (negative) s.erase(0, 1);
    size_t intLen = s.find('.');
    if (intLen == std::string::npos) intLen = s.size();
    if (static_cast<int>(intLen) < minInt) s.insert(0, static_cast<size_t>(minInt) - intLen, '0');
    if (negative) s.insert(s.begin(), '-');
    return s;
}

bool IsDigitPattern(std::string_view f) {
    if (f.empty()) return false;
    for (char c : f)
        if (c != '0' && c != '.' && c != '#') return false;
    return f.find('#') == std::string_view::npos;
}

}  // namespace

std::string FormatNumber(double value, std::string_view format) {
    if (format.empty()) {
        char buf[64];
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as 0.3.
        std::snprintf(buf, sizeof buf, "%.15g", value);
        return buf;
    }
    char kind = format[0];
    if (kind == 'N' || kind == 'n' || kind == 'F' || kind == 'f') {
        int d = ParseDigits(format.substr(1), 2);
        if (d >= 0) {
            std::string s = Fixed(value, d);
            return (kind == 'N' || kind == 'n') ? Grouped(s) : s;
        }
    }
    if (kind == 'D' || kind == 'd') {
        int d = ParseDigits(format.substr(1), 0);
        // Halves round away from zero here, so 2.5 under "D3" gives "003".
        if (d >= 0) return FormatNumber(static_cast<int64_t>(std::llround(value)), format);
    }
    if (IsDigitPattern(format)) return DigitPattern(value, format);
    // The empty format returns from the first branch, so this recursion goes one level deep.
    return FormatNumber(value, "");
}

std::string FormatNumber(int64_t value, std::string_view format) {
    if (!format.empty() && (format[0] == 'D' || format[0] == 'd')) {
        int d = ParseDigits(format.substr(1), 0);
        if (d >= 0) {
            // Adding 1 before negating keeps the lowest int64 value in range, and the unsigned 1
            // then restores the magnitude: -5 gives 4 + 1 = 5.
            std::string digits = std::to_string(value < 0 ? -(value + 1) + 1ull : static_cast<uint64_t>(value));
            if (static_cast<int>(digits.size()) < d) digits.insert(0, static_cast<size_t>(d) - digits.size(), '0');
            if (value < 0) digits.insert(digits.begin(), '-');
            return digits;
        }
    }
    if (format.empty()) return std::to_string(value);
    return FormatNumber(static_cast<double>(value), format);
}

std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
    std::vector<const FormatArg*> list;
    for (const auto& a : args) list.push_back(&a);
    std::string out;
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        // Escapes are matched before items, so "{{0}}" comes out as "{0}" and takes no argument.
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            i += 2;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i);
            if (close != std::string_view::npos) {
                std::string_view item = pattern.substr(i + 1, close - i - 1);
                size_t colon = item.find(':');
                // The fallback of -1 makes an item without an index, such as "{}" or "{:N2}", a
                // bad one. Only its brace is then copied below, and the walk goes on from the next
                // character.
                int index = ParseDigits(item.substr(0, colon), -1);
                if (index >= 0 && static_cast<size_t>(index) < list.size()) {
                    std::string_view fmt = colon == std::string_view::npos ? "" : item.substr(colon + 1);
                    const FormatArg& a = *list[static_cast<size_t>(index)];
                    if (auto* iv = std::get_if<int64_t>(&a)) out += FormatNumber(*iv, fmt);
                    else if (auto* dv = std::get_if<double>(&a)) out += FormatNumber(*dv, fmt);
                    else out += std::get<std::string>(a);
                    i = close + 1;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    return out;
}

std::string FloatToString(float value) {
    char buf[64];
    // Nine significant digits identify any finite float, so the loop needs no more. 1.5 prints as
    // "2" at precision 1, which does not read back, and as "1.5" at precision 2. NaN never
    // compares equal and runs to the end.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    std::string s = buf;
    if (s == "-0") s = "0";
    return s;
}

}  // namespace Engine
