/*
 * Drives the world through one frame at a time in a fixed order of phases. Step updates the clock
 * first, then runs input, the fixed steps, the per-frame updates and drawing, and finally the
 * destroy queue and scene work. RunFrames repeats Step with a constant length until Quit sets the
 * flag, which is tested only between frames.
 */
#include "engine/runtime/Runtime.h"

#include "engine/audio/AudioEngine.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {

Runtime::Runtime(World& world) : _world(world) { AudioEngine::For(world); }

void Runtime::Step(float unscaledDeltaTime) {
    if (unscaledDeltaTime < 0.0f) unscaledDeltaTime = 0.0f;
    _realtime += unscaledDeltaTime;
    Time::SetRealtimeSinceStartup(_realtime);
    Time::BeginFrame(unscaledDeltaTime);

    _world.RunHooks(FrameSlot::Input);
    _world.RunStarts();

    // Same float values on both sides, summed in double, so a 0.02 s frame makes exactly one step.
    _fixedAccumulator += static_cast<double>(Time::deltaTime());
    const double step = static_cast<double>(Time::fixedDeltaTime());
    int steps = 0;
    // With a step of 0.02, a scaled delta of 0.05 runs two steps and carries about 0.01 into the
    // next frame. At most eight steps run per frame: a delta of 1 leaves about 0.84, which is then
    // dropped.
    while (_fixedAccumulator >= step && steps < 8) {
        _fixedAccumulator -= step;
        ++steps;
        Time::BeginFixedStep();
        _world.RunFixedUpdate();
        _world.RunHooks(FrameSlot::PhysicsStep);
        _world.RunHooks(FrameSlot::AfterFixed);
        Time::EndFixedStep();
    }
    // A long stall does not replay every missed step.
    if (_fixedAccumulator >= step) _fixedAccumulator = 0.0;

    _world.RunStarts();
    _world.RunUpdate();
    _world.RunHooks(FrameSlot::Update);
    _world.RunHooks(FrameSlot::Routines);
    _world.RunHooks(FrameSlot::Tweens);
    _world.RunLateUpdate();
    _world.RunHooks(FrameSlot::Draw);
    _world.RunHooks(FrameSlot::EndOfFrame);
    // Destroyed objects are flushed only after the last hooks of the frame have run.
    _world.FlushDestroyed();
    _world.scenes().EndOfFrame(unscaledDeltaTime);
}

void Runtime::RunFrames(int frames, float frameRate) {
    float dt = frameRate > 0.0f ? 1.0f / frameRate : 1.0f / 60.0f;
    for (int i = 0; i < frames && !_quit; ++i) Step(dt);
}

void Runtime::Quit() {
    // The flag is set before the callbacks, so a Quit called from one of them returns here and the
    // messages go out once.
    if (_quit) return;
    _quit = true;
    _world.SendApplicationFocus(false);
    _world.SendApplicationPause(true);
    _world.SendApplicationQuit();
    quitting.Invoke();
}

}  // namespace Engine
