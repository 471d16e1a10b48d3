#pragma once

#include "engine/core/Vector.h"
#include "engine/input/KeyCode.h"

namespace Engine {

// One raw input happening, from a script or the injector, before the input system turns it into
// finger and key state.
struct InputEvent {
    enum class Kind {
        FingerDown,
        FingerMove,
        FingerUp,
        KeyPress, // down now, up on the next frame
        KeyDown,  // held until KeyUp
        KeyUp,
    };

    Kind kind = Kind::FingerDown;
    // Real time since start-up at which a script plays it; injected events ignore it.
    double time = 0.0;
    int finger = 0;
    Vector2 position;
    KeyCode key = KeyCode::None;
};

} // namespace Engine
