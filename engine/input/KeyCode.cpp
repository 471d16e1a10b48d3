/*
 * Maps key codes to their script names and back through one table indexed by the enum's value. The
 * table is built on the first lookup and then shared by both directions. Reading a name is a
 * direct index, while parsing scans the entries in turn.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <string>

namespace Engine {

namespace {
// Must name the last enumerator: it sizes the table, now 47 entries, and a key added after it
// would read as "None".
constexpr KeyCode kLastKey = KeyCode::LeftShift;
constexpr size_t kKeyCount = static_cast<size_t>(kLastKey) + 1;

const std::array<std::string, kKeyCount>& Names() {
    static const std::array<std::string, kKeyCount> names = [] {
        std::array<std::string, kKeyCount> n;
        n[static_cast<size_t>(KeyCode::None)] = "None";
        n[static_cast<size_t>(KeyCode::Escape)] = "Escape";
        n[static_cast<size_t>(KeyCode::Return)] = "Return";
        n[static_cast<size_t>(KeyCode::Space)] = "Space";
        n[static_cast<size_t>(KeyCode::Backspace)] = "Backspace";
        n[static_cast<size_t>(KeyCode::Tab)] = "Tab";
        n[static_cast<size_t>(KeyCode::UpArrow)] = "UpArrow";
        n[static_cast<size_t>(KeyCode::DownArrow)] = "DownArrow";
        n[static_cast<size_t>(KeyCode::LeftArrow)] = "LeftArrow";
        n[static_cast<size_t>(KeyCode::RightArrow)] = "RightArrow";
        // Relies on A to Z being consecutive in the enum: i = 2 fills the slot of C with "C".
        for (int i = 0; i < 26; ++i)
            n[static_cast<size_t>(KeyCode::A) + i] = std::string(1, static_cast<char>('A' + i));
        for (int i = 0; i < 10; ++i)
            n[static_cast<size_t>(KeyCode::Alpha0) + i] = "Alpha" + std::to_string(i);
        n[static_cast<size_t>(KeyCode::LeftShift)] = "LeftShift";
        return n;
    }();
    return names;
}
} // namespace

std::string_view KeyCodeName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < kKeyCount ? std::string_view(Names()[i]) : std::string_view("None");
}

bool TryParseKeyCode(std::string_view name, KeyCode& out) {
    const auto& names = Names();
    // Starts at 1 so that the text "None" fails to parse; on failure `out` keeps its value.
    for (size_t i = 1; i < kKeyCount; ++i) {
        if (names[i] == name) {
            out = static_cast<KeyCode>(i);
            return true;
        }
    }
    return false;
}

} // namespace Engine
