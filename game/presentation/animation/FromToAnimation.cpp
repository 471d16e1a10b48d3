/*
 * Animates a transform between two values, or along curves, on top of the timing in FromToTimer.
 * Start chooses the easing and Evaluate turns progress into a vector, while the move and rotate
 * subclasses write it through UpdateTransform and read the present state back through
 * GetCurrentTransformValue. For yoyo loops the direction lives in the reverse flag, which both
 * CompleteStep and OverrideTimeElapsed update.
 */
#include "game/presentation/animation/FromToAnimation.h"

#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/ComponentRegistry.h"

#include <algorithm>
#include <cmath>

void FromToAnimation::RegisterFields(Engine::TypeBinding<FromToAnimation>& b) {
    // The base adds its fields through a view of the same binding, so one component in a scene
    // file carries both the timer's fields and these.
    auto base = b.As<FromToTimer>();
    FromToTimer::RegisterFields(base);
    b.Field("useCurve", &FromToAnimation::useCurve)
        .Field("separateAxes", &FromToAnimation::separateAxes)
        .Field("curve", &FromToAnimation::curve)
        .Field("curveX", &FromToAnimation::curveX)
        .Field("curveY", &FromToAnimation::curveY)
        .Field("curveZ", &FromToAnimation::curveZ)
        .Field("ease", &FromToAnimation::ease)
        .Field("from", &FromToAnimation::from)
        .Field("to", &FromToAnimation::to)
        .Field("setValueOnDisable", &FromToAnimation::setValueOnDisable)
        .Field("valueOnDisable", &FromToAnimation::valueOnDisable)
        .Field("loopType", &FromToAnimation::loopType)
        .Field("target", &FromToAnimation::target)
        .Method("SetCurrentAsFrom", &FromToAnimation::SetCurrentAsFrom)
        .Method("SetCurrentAsTo", &FromToAnimation::SetCurrentAsTo);
}

// The zero slopes at both keys make the value start and stop gently, passing 0.5 at half time.
Engine::AnimationCurve FromToAnimation::EaseInOutCurve() {
    return Engine::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

// The first reference that is set wins, and the component's own transform is the fallback, so
// there is always something to animate.
Engine::Transform& FromToAnimation::Animated() const {
    if (Engine::Transform* t = target.Get()) return *t;
    if (Engine::Transform* t = customTransform.Get()) return *t;
    return transform();
}

void FromToAnimation::Start() {
    // The curve shapes the value itself, so time runs linearly under it.
    easing = useCurve ? EasingFunction::Linear : EasingFunction::GetEasingFunction(ease);
}

void FromToAnimation::OnDisable() {
    if (setValueOnDisable) UpdateTransform(valueOnDisable);
}

Engine::Vector3 FromToAnimation::Evaluate(float t) const {
    if (useCurve) {
        if (separateAxes) return {curveX.Evaluate(t), curveY.Evaluate(t), curveZ.Evaluate(t)};
        const float c = curve.Evaluate(t);
        return {c, c, c};
    }
    // The clamp keeps the result between the two ends: from 0 to 10, a progress of 1.05 gives 10
    // and not 10.5. The curve branches above apply no such limit.
    const float k = std::clamp(t, 0.0f, 1.0f);
    return from + (to - from) * k;
}

void FromToAnimation::FastForward() {
    // Without a positive loop count there is no last loop to reach, so no completion event is
    // raised here.
    if (loops > 0) {
        loopsPassed = loops;
        onAllLoopsCompleted.Invoke();
    }
    // If the component is disabled by the time this update returns, the closing value below is not
    // sent.
    SendUpdate(0.0f);
    // A yoyo ends where it began.
    if (enabled()) SendUpdate(loopType == LoopType::Restart ? 1.0f : 0.0f);
}

void FromToAnimation::OverrideTimeElapsed(float time) {
    FromToTimer::OverrideTimeElapsed(time);
    // The number of whole steps passed gives the direction. With duration 2, time 3 has one step
    // behind it and runs in reverse, while time 5 has two and runs forward. The duration check
    // avoids a division by zero.
    if (loopType == LoopType::Yoyo && duration != 0.0f) {
        reverse = static_cast<int64_t>(std::floor(time / duration)) % 2 != 0;
    }
}

void FromToAnimation::CompleteStep() {
    FromToTimer::CompleteStep();
    if (loopType == LoopType::Yoyo) reverse = !reverse;
}

// Stores the present value in one key per axis, the one at time 0 for the start or at time 1 for
// the end. Tangents and other keys stay as they are, and a curve without a key at exactly that
// time is left unchanged.
void FromToAnimation::MoveCurveKeys(bool first) {
    const Engine::Vector3 current = GetCurrentTransformValue();
    const float values[3] = {current.x, current.y, current.z};
    Engine::AnimationCurve* curves[3] = {&curveX, &curveY, &curveZ};
    for (int axis = 0; axis < 3; ++axis) {
        Engine::AnimationCurve& c = *curves[axis];
        const float keyTime = first ? 0.0f : 1.0f;
        for (int i = 0; i < c.length(); ++i) {
            if (c[i].time != keyTime) continue;
            Engine::Keyframe key = c[i];
            key.value = values[axis];
            c.MoveKey(i, key);
            break;
        }
    }
}

void FromToAnimation::SetCurrentAsFrom() {
    // One curve shared by all axes cannot hold three separate values, so in that mode the call
    // changes nothing.
    if (!useCurve) from = GetCurrentTransformValue();
    else if (separateAxes) MoveCurveKeys(true);
}

void FromToAnimation::SetCurrentAsTo() {
    if (!useCurve) to = GetCurrentTransformValue();
    else if (separateAxes) MoveCurveKeys(false);
}

void FromToMove::RegisterFields(Engine::TypeBinding<FromToMove>& b) {
    auto base = b.As<FromToAnimation>();
    FromToAnimation::RegisterFields(base);
    b.Field("localPosition", &FromToMove::localPosition);
}

void FromToMove::UpdateTransform(Engine::Vector3 value) {
    if (localPosition) Animated().SetLocalPosition(value);
    else Animated().SetPosition(value);
}

Engine::Vector3 FromToMove::GetCurrentTransformValue() {
    return localPosition ? Animated().localPosition() : Animated().position();
}

void FromToRotate::RegisterFields(Engine::TypeBinding<FromToRotate>& b) {
    auto base = b.As<FromToAnimation>();
    FromToAnimation::RegisterFields(base);
    b.Field("localRotation", &FromToRotate::localRotation);
}

void FromToRotate::UpdateTransform(Engine::Vector3 value) {
    const Engine::Quaternion q = Engine::Quaternion::Euler(value);
    if (localRotation) Animated().SetLocalRotation(q);
    else Animated().SetRotation(q);
}

Engine::Vector3 FromToRotate::GetCurrentTransformValue() {
    Engine::Vector3 e = localRotation ? Animated().localEulerAngles() : Animated().eulerAngles();
    // Angles above 180 are turned into their negative equivalents, so that blending takes the
    // short way round zero: 350 becomes -10, and going from there to 0 covers 10 degrees instead
    // of 350.
    if (e.x > 180.0f) e.x -= 360.0f;
    if (e.y > 180.0f) e.y -= 360.0f;
    if (e.z > 180.0f) e.z -= 360.0f;
    return e;
}

void FromToScale::RegisterFields(Engine::TypeBinding<FromToScale>& b) {
    auto base = b.As<FromToAnimation>();
    FromToAnimation::RegisterFields(base);
}
