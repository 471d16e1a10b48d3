/*
 * Builds the tweens that callers ask for and hands them to the current world's TweenManager. A
 * request fills a core with a getter, a setter and its end value or offset function; Register then
 * clamps the duration and adds the core, and the caller gets a handle on that same core to adjust
 * further. Transform shortcuts wrap a raw Transform pointer in the callables and name the
 * transform as target, which ties the tween's life to it. Kill and IsTweening calls go straight to
 * the same manager, so they see only tweens of the world that is current when they are called.
 */
#include "engine/time/Tweens.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/PropertyTween.h"
#include "engine/time/TweenManager.h"

namespace Engine {

namespace {

using detail::JumpTween;
using detail::OffsetTween;
using detail::PropertyTween;

// Looks the world up on each call instead of caching it, so tweens follow a change of current
// world. Kill and query calls come through here too: they throw without a world, and they create
// the manager if it is not there yet.
TweenManager& Manager() {
    World* world = World::CurrentOrNull();
    if (!world) throw std::logic_error("tweens need a current world");
    return world->GetOrAddService<TweenManager>();
}

// Returns the core it was given, typed as the caller made it. The core is already in the manager
// when the caller sets its target, so nothing may advance the manager in between. Negative
// durations become 0, and so does NaN, because std::max keeps its first argument when the
// comparison fails.
template <class Core> std::shared_ptr<Core> Register(std::shared_ptr<Core> core, float duration) {
    core->duration = std::max(0.0f, duration);
    Manager().Add(core);
    return core;
}

// Callers that pass lambdas must name T, since it cannot be deduced from a lambda through
// std::function.
template <class T>
Tween MakeProperty(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
    auto core = std::make_shared<PropertyTween<T>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->endValue = end;
    return Tween(Register(core, duration));
}

// The target goes in as an Object pointer, the same type that Tweens::Kill and IsTweening take for
// engine objects, so a later lookup by the transform compares like with like.
Tween ForTransform(Tween tween, Transform& t) {
    return tween.SetTarget(static_cast<const Object*>(&t));
}

// Decaying oscillation: out to the punch, back past the start by `elasticity` of the swing.
Tween MakePunch(Transform& t, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                Vector3 punch, float duration, int vibrato, float elasticity) {
    auto core = std::make_shared<OffsetTween>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    // With 0 swings the sine would stay at zero and nothing would move, so the count is at least
    // 1.
    const float swings = static_cast<float>(std::max(1, vibrato));
    const float elastic = std::clamp(elasticity, 0.0f, 1.0f);
    // `swings` counts half waves, so 10 gives five swings out and five back. At e = 0.05 the sine
    // is 1 and the offset is 0.95 of the punch; at e = 0.15 the sine is -1, and with elasticity
    // 0.5 the offset is -0.5 * 0.85 = -0.425 of it. The factor (1 - e) brings the offset to zero
    // at e = 1.
    core->offset = [punch, swings, elastic](float e) {
        float wave = std::sin(e * swings * 3.14159265f);
        if (wave < 0.0f) wave *= elastic;
        return punch * (wave * (1.0f - e));
    };
    return ForTransform(Tween(Register(core, duration)), t);
}

// Random offsets picked when the shake starts, `vibrato` per second, shrinking to zero.
class ShakeTween : public OffsetTween {
public:
    // Scales the random offset separately on each axis; a zero component keeps that axis still.
    Vector3 strength;
    int vibrato = 10;

protected:
    // Builds the table of points first and then the offset function that reads it. It needs
    // `duration`, which Register sets only after the core has been constructed.
    void Prepare() override {
        // A 0.5 second shake at vibrato 10 gets 5 steps and 6 points. The first and last stay
        // zero, so the shake starts and ends without offset, and the inner four fade by 0.8, 0.6,
        // 0.4 and 0.2. If rounding gives a single step, only the two zero ends exist and nothing
        // moves.
        int steps = std::max(1, static_cast<int>(std::lround(static_cast<float>(vibrato) * duration)));
        _points.assign(static_cast<size_t>(steps) + 1, Vector3::zero());
        for (int i = 1; i < steps; ++i) {
            float fade = 1.0f - static_cast<float>(i) / static_cast<float>(steps);
            _points[static_cast<size_t>(i)] = Vector3::Scale(Random::insideUnitSphere(), strength) * fade;
        }
        // Captures `this` to read _points, so the function is valid only while this object lives;
        // it is stored in the object itself. A copy of the core would still read the points of the
        // first one.
        offset = [this](float e) {
            // Maps progress onto the table: with 6 points, e = 0.5 gives f = 2.5, halfway between
            // points 2 and 3.
            float f = std::clamp(e, 0.0f, 1.0f) * static_cast<float>(_points.size() - 1);
            // At e = 1, f is the last index and i + 1 would run past the end. The cap keeps i on
            // the last segment, where frac becomes 1 and yields the final zero point. It relies on
            // the table having at least two points.
            size_t i = std::min(static_cast<size_t>(f), _points.size() - 2);
            float frac = f - static_cast<float>(i);
            return detail::Interpolate(_points[i], _points[i + 1], frac);
        };
    }

private:
    // Filled by Prepare with steps + 1 entries, so never fewer than two after that.
    std::vector<Vector3> _points;
};

// Only stores the settings; the random points wait for Prepare, so two shakes made with equal
// arguments still differ.
Tween MakeShake(Transform& t, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                float duration, Vector3 strength, int vibrato) {
    auto core = std::make_shared<ShakeTween>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->strength = strength;
    core->vibrato = std::max(1, vibrato);
    return ForTransform(Tween(Register(core, duration)), t);
}

Tween MakeJump(Transform& t, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
               Vector3 end, float power, int jumps, float duration) {
    auto core = std::make_shared<JumpTween>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->end = end;
    core->power = power;
    // Zero or negative counts are raised to one arc.
    core->jumps = std::max(1, jumps);
    return ForTransform(Tween(Register(core, duration)), t);
}

// Picks the type that is interpolated, angles or orientations, since that decides the path. It
// sets no target, because ToEuler also uses it with callables that may belong to no transform.
Tween MakeEuler(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Vector3 end,
                float duration, RotateMode mode) {
    if (mode == RotateMode::Beyond360) {
        // Interpolates the three angles as a plain vector and converts to a quaternion only on
        // writing. From 0 to 720 on one axis thus passes through 360 and makes two full turns. The
        // getter is copied into the lambda because the parameter ends with this call.
        return MakeProperty<Vector3>([getter] { return getter().eulerAngles(); },
                                     [setter](Vector3 e) { setter(Quaternion::Euler(e)); }, end, duration);
    }
    // Relative Fast rotations turn by `end` from the start (start * end); the path is the shortest.
    auto core = std::make_shared<PropertyTween<Quaternion>>();
    core->getter = getter;
    core->setter = std::move(setter);
    // The conversion drops whole turns: 360 degrees about an axis is the same orientation as 0, so
    // such an end adds no spin in this mode.
    core->endValue = Quaternion::Euler(end);
    return Tween(Register(core, duration));
}

} // namespace

// The To overloads differ only in the value type; the getter's result, the setter's parameter and
// the end value select one. None of them sets a target, so killing by target finds these tweens
// only after the caller has called SetTarget.
Tween Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float end,
                 float duration) {
    return MakeProperty<float>(std::move(getter), std::move(setter), end, duration);
}
Tween Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                 float duration) {
    return MakeProperty<Vector2>(std::move(getter), std::move(setter), end, duration);
}
Tween Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                 float duration) {
    return MakeProperty<Vector3>(std::move(getter), std::move(setter), end, duration);
}
Tween Tweens::To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end,
                 float duration) {
    return MakeProperty<Vector4>(std::move(getter), std::move(setter), end, duration);
}
Tween Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end,
                 float duration) {
    return MakeProperty<Color>(std::move(getter), std::move(setter), end, duration);
}
Tween Tweens::To(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Quaternion end,
                 float duration) {
    return MakeProperty<Quaternion>(std::move(getter), std::move(setter), end, duration);
}
Tween Tweens::ToEuler(std::function<Quaternion()> getter, std::function<void(Quaternion)> setter, Vector3 end,
                      float duration, RotateMode mode) {
    return MakeEuler(std::move(getter), std::move(setter), end, duration, mode);
}
// Tweens a single float but writes a whole colour. The setter reads the colour afresh each time,
// so changes that other code makes to red, green or blue during the tween are kept.
Tween Tweens::ToAlpha(std::function<Color()> getter, std::function<void(Color)> setter, float end,
                      float duration) {
    return MakeProperty<float>([getter] { return getter().a; },
                               [getter, setter](float a) {
                                   Color c = getter();
                                   c.a = a;
                                   setter(c);
                               },
                               end, duration);
}
// The getter just returns the captured start, so the ordinary property tween serves without any
// stored value to read back.
Tween Tweens::Value(float from, float to, float duration, std::function<void(float)> onUpdate) {
    return MakeProperty<float>([from] { return from; }, std::move(onUpdate), to, duration);
}

// Works in world space, so a parent that moves meanwhile does not shift the path; LocalMove's path
// is carried along with the parent.
Tween Tweens::Move(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    return ForTransform(
        To([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, end, duration), t);
}
Tween Tweens::LocalMove(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    return ForTransform(
        To([p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, end, duration), t);
}
Tween Tweens::Scale(Transform& t, Vector3 end, float duration) {
    Transform* p = &t;
    return ForTransform(
        To([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, end, duration), t);
}
Tween Tweens::Scale(Transform& t, float end, float duration) {
    return Scale(t, Vector3(end, end, end), duration);
}

namespace {
// Each write reads the current scale and replaces one component, so ScaleX and ScaleY tweens can
// run together on one transform. A tween of the whole scale writes all three axes and would
// overwrite them.
Tween ScaleAxis(Transform& t, int axis, float end, float duration) {
    Transform* p = &t;
    return ForTransform(Tweens::To([p, axis] { return p->localScale()[axis]; },
                                   [p, axis](float v) {
                                       Vector3 s = p->localScale();
                                       s[axis] = v;
                                       p->SetLocalScale(s);
                                   },
                                   end, duration),
                        t);
}
} // namespace

Tween Tweens::ScaleX(Transform& t, float end, float duration) {
    return ScaleAxis(t, 0, end, duration);
}
Tween Tweens::ScaleY(Transform& t, float end, float duration) {
    return ScaleAxis(t, 1, end, duration);
}
Tween Tweens::ScaleZ(Transform& t, float end, float duration) {
    return ScaleAxis(t, 2, end, duration);
}

// MakeEuler leaves the target unset, so it has to be added here, or the captured pointer could
// outlive the transform.
Tween Tweens::Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    Transform* p = &t;
    return ForTransform(MakeEuler([p] { return p->rotation(); }, [p](Quaternion q) { p->SetRotation(q); },
                                  endEuler, duration, mode),
                        t);
}
Tween Tweens::LocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    Transform* p = &t;
    return ForTransform(MakeEuler([p] { return p->localRotation(); },
                                  [p](Quaternion q) { p->SetLocalRotation(q); }, endEuler, duration, mode),
                        t);
}

// MakeJump sets the target itself, so unlike Move this needs no ForTransform call; the same goes
// for the punch and shake calls below.
Tween Tweens::Jump(Transform& t, Vector3 end, float power, int jumps, float duration) {
    Transform* p = &t;
    return MakeJump(
        t, [p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, end, power, jumps, duration);
}
Tween Tweens::LocalJump(Transform& t, Vector3 end, float power, int jumps, float duration) {
    Transform* p = &t;
    return MakeJump(
        t, [p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, end, power, jumps,
        duration);
}

Tween Tweens::PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    return MakePunch(
        t, [p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, punch, duration,
        vibrato, elasticity);
}
Tween Tweens::PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    return MakePunch(
        t, [p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, punch, duration, vibrato,
        elasticity);
}
// Reads and writes Euler angles, so `punch` is an amount in degrees for each axis.
Tween Tweens::PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    Transform* p = &t;
    return MakePunch(
        t, [p] { return p->localEulerAngles(); }, [p](Vector3 e) { p->SetLocalEulerAngles(e); }, punch,
        duration, vibrato, elasticity);
}

// In the shake calls duration comes before strength, while the punch calls take the vector first.
Tween Tweens::ShakePosition(Transform& t, float duration, Vector3 strength, int vibrato) {
    Transform* p = &t;
    return MakeShake(
        t, [p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, duration, strength,
        vibrato);
}
Tween Tweens::ShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato) {
    Transform* p = &t;
    return MakeShake(
        t, [p] { return p->localEulerAngles(); }, [p](Vector3 e) { p->SetLocalEulerAngles(e); }, duration,
        strength, vibrato);
}
Tween Tweens::ShakeScale(Transform& t, float duration, Vector3 strength, int vibrato) {
    Transform* p = &t;
    return MakeShake(
        t, [p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, duration, strength,
        vibrato);
}

// A tween that only waits: the delay is its duration and the callback its completion. A negative
// delay becomes 0, but the core still goes through the manager, so the callback is not run inside
// this call.
Tween Tweens::DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    auto core = std::make_shared<detail::IntervalTween>();
    core->ease = Ease::Linear;
    core->unscaled = ignoreTimeScale;
    core->onComplete = std::move(callback);
    return Tween(Register(core, delay));
}

// Skips Register because the caller gives no duration here.
Sequence Tweens::NewSequence() {
    auto core = std::make_shared<SequenceCore>();
    Manager().Add(core);
    return Sequence(core);
}

// Both pointer overloads end in the same lookup by address.
int Tweens::Kill(const Object* target, bool complete) {
    return Manager().KillTarget(static_cast<const void*>(target), complete);
}
int Tweens::Kill(const void* target, bool complete) {
    return Manager().KillTarget(target, complete);
}
int Tweens::KillId(int id, bool complete) {
    return Manager().KillId(id, complete);
}
int Tweens::KillId(const std::string& id, bool complete) {
    return Manager().KillId(id, complete);
}
int Tweens::KillAll(bool complete) {
    return Manager().KillAll(complete);
}
// Asking creates the manager in a world that has none yet.
bool Tweens::IsTweening(const Object* target) {
    return Manager().IsTweening(static_cast<const void*>(target));
}
bool Tweens::IsTweening(const void* target) {
    return Manager().IsTweening(target);
}

} // namespace Engine
