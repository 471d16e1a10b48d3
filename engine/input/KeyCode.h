#pragma once

#include <string_view>

namespace Engine {

// Keys the game can read. Escape is the phone's back key.
enum class KeyCode {
    None,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftShift,
};

// The key's name as scripts write it ("Escape", "A", "Alpha1"); "None" for None.
std::string_view KeyCodeName(KeyCode key);
// Exact, case-sensitive names; None is not a key a script can press.
bool TryParseKeyCode(std::string_view name, KeyCode& out);

} // namespace Engine
