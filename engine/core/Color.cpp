/*
 * Converts colours between float channels of 0 to 1 and hexadecimal text with two digits a
 * channel, or one in the short form.
 */
#include "engine/core/Color.h"

#include <cctype>
#include <cstdio>

namespace Engine {

namespace {
// Values outside 0 to 1 saturate instead of spilling into a third digit. 0.5 gives 127.5, which
// rounds to 128, or "80".
int ToByte(float v) { return Mathf::Clamp(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f), 0, 255); }
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

std::string Color::ToHtmlRGB() const {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b));
    return buf;
}

std::string Color::ToHtmlRGBA() const {
    char buf[10];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return buf;
}

// The leading '#' is optional. On failure `out` keeps its old value.
bool Color::TryParseHtml(const std::string& text, Color& out) {
    std::string s = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    int d[8];
    if (s.size() != 3 && s.size() != 6 && s.size() != 8) return false;
    for (size_t i = 0; i < s.size(); ++i) {
        d[i] = HexDigit(s[i]);
        if (d[i] < 0) return false;
    }
    if (s.size() == 3) {
        // Times 17 repeats the digit, as in "F" to "FF": 15 * 17 = 255.
        out = {d[0] * 17 / 255.0f, d[1] * 17 / 255.0f, d[2] * 17 / 255.0f, 1.0f};
        return true;
    }
    auto byte = [&](int i) { return (d[i] * 16 + d[i + 1]) / 255.0f; };
    out = {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.0f};
    return true;
}

}  // namespace Engine
