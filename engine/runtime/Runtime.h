#pragma once

#include "engine/core/Event.h"

namespace Engine {

class World;

// The frame loop. One frame, in order:
//   input hooks; Start of new components; fixed steps while the accumulated scaled time covers the
//   fixed step (each: FixedUpdate, physics hooks, after-fixed hooks); Start again for components
//   enabled meanwhile; Update; update hooks; routines; tweens; LateUpdate; draw hooks (where the
//   audio mixer renders the frame's sound); end-of-frame hooks; the destroy queue; scene loads.
class Runtime {
public:
    // Makes the world's audio engine, so the DSP clock runs from the first frame.
    explicit Runtime(World& world);

    // Runs one frame of the given real (unscaled) length; headless real time advances by it too.
    void Step(float unscaledDeltaTime);
    // Runs frames of 1/frameRate seconds.
    void RunFrames(int frames, float frameRate);

    // What a phone app gets when sent home and closed: focus lost, paused, quit; then `quitting`.
    void Quit();
    // Raised once at the end of Quit (the store is flushed from here).
    Event<> quitting;

    // Set by Quit; a run loop stops on it.
    bool hasQuit() const { return _quit; }

private:
    World& _world;
    double _fixedAccumulator = 0.0;
    double _realtime = 0.0;
    bool _quit = false;
};

}  // namespace Engine
