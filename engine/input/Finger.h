#pragma once

#include "engine/core/Vector.h"

namespace Engine {

// One finger on the screen, as the finger events report it. Positions are in screen pixels with the
// origin at the bottom left and y up (the camera's screen space).
class Finger {
public:
    // The touch's number, 0 to InputSystem::MaxFingers - 1 (a script's "finger").
    int index = 0;
    Vector2 screenPosition;
    // Where the finger was at the end of the previous frame (the start position on its first frame).
    Vector2 lastScreenPosition;
    Vector2 startScreenPosition;
    // The interface claimed the point where the finger went down.
    bool startedOverGui = false;
    // True from going down until the finger-up handlers have run.
    bool isActive = false;
    // Real time since start-up when the finger went down.
    double startTime = 0.0;

private:
    friend class InputSystem;
    // Cleared once the finger strays too far from its start to count as a tap.
    bool _tapCandidate = true;
};

} // namespace Engine
