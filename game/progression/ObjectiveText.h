#pragma once

#include <algorithm>
#include <cctype>
#include <string>

// The objective card shows its descriptions in capitals.
namespace ObjectiveText {

inline std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace ObjectiveText
