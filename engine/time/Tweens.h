#pragma once

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/time/Sequence.h"
#include "engine/time/Tween.h"

namespace Engine {

class Transform;
class Object;

// How rotation tweens travel.
enum class RotateMode {
    Fast,     // the shortest way to the end orientation
    Beyond360 // through the Euler angles as given, so 360 is a full turn
};

// Makes tweens in the current world's TweenManager (World::Current(); std::logic_error without one).
// Every tween starts playing at once (see TweenManager for the frame it advances in) with duration,
// out-quad ease, one loop, scaled time and auto-kill. Getter/setter tweens read the start value when
// their delay is over. Their callables must stay valid for the tween's life: capture a raw pointer
// to an Object only together with SetTarget(that object) (transform shortcuts do this for you).
class Tweens {
public:
    // Getter/setter pairs on any target.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end,
                    float duration);
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                    float duration);
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                    float duration);
    static Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end,
                    float duration);
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                    float duration);
    // Spherical, the short way; relative means end = start * end.
    static Tween To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                    Quaternion end, float duration);
    // To Euler angles (degrees); Beyond360 tweens the angles themselves (relative: start angles + end).
    static Tween ToEuler(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter,
                         Vector3 end, float duration, RotateMode mode = RotateMode::Fast);
    // Only the alpha of a colour.
    static Tween ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float end,
                         float duration);
    // A plain value from `from` to `to`, handed to onUpdate after every step.
    static Tween Value(float from, float to, float duration, std::function<void(float)> onUpdate);

    // Transform shortcuts (the transform is the target).
    static Tween Move(Transform& t, Vector3 end, float duration);
    static Tween LocalMove(Transform& t, Vector3 end, float duration);
    static Tween Scale(Transform& t, Vector3 end, float duration);
    static Tween Scale(Transform& t, float end, float duration);
    static Tween ScaleX(Transform& t, float end, float duration);
    static Tween ScaleY(Transform& t, float end, float duration);
    static Tween ScaleZ(Transform& t, float end, float duration);
    static Tween Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
    static Tween LocalRotate(Transform& t, Vector3 endEuler, float duration,
                             RotateMode mode = RotateMode::Fast);
    // `jumps` arcs of height `power` (world units above the straight line) while moving to `end`;
    // the ease shapes the horizontal travel.
    static Tween Jump(Transform& t, Vector3 end, float power, int jumps, float duration);
    static Tween LocalJump(Transform& t, Vector3 end, float power, int jumps, float duration);
    // Out to start + punch and back, oscillating `vibrato` times with decreasing amplitude; elasticity
    // (0..1) is how far it swings past the start on the way back. Ends exactly at the start value.
    static Tween PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    static Tween PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
    // Local Euler angles.
    static Tween PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10,
                               float elasticity = 1.0f);
    // Random offsets of up to `strength` per axis, `vibrato` per second, fading out; ends at the start.
    static Tween ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10);
    static Tween ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10);
    static Tween ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10);

    // Calls `callback` after `delay` seconds (of scaled time, or unscaled). Killable like any tween.
    static Tween DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = false);
    static Sequence NewSequence();

    // Kill root tweens by target, by int id or by string id (never matching the other kind of id);
    // complete=true completes each first. Return how many died.
    static int Kill(const Object* target, bool complete = false);
    static int Kill(const void* target, bool complete = false);
    static int KillId(int id, bool complete = false);
    static int KillId(const std::string& id, bool complete = false);
    static int KillAll(bool complete = false);
    // A live root tween has this target.
    static bool IsTweening(const Object* target);
    static bool IsTweening(const void* target);
};

} // namespace Engine
