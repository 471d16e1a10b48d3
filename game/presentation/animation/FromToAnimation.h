/*
 * Turns the timer's progress into a 3D value and writes it to a transform. FromToTimer passes the
 * progress to SendUpdate, which forwards it to UpdateTransform(float). The move, rotate and scale
 * classes override that to run Evaluate and pass the vector on to their UpdateTransform(Vector3).
 * The base versions of both overloads do nothing and the base current value is a default vector,
 * so a useful subclass supplies all three.
 */
#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/time/AnimationCurve.h"
#include "game/presentation/animation/FromToTimer.h"

// A from-to animation of one 3D value of a transform: from `from` to `to`, or the absolute values
// of designer curves. Animates `target`, else the transform given in code, else its own.
class FromToAnimation : public FromToTimer {
public:
    enum class LoopType : int32_t { Yoyo = 0, Restart = 1 };

    bool useCurve = false;
    bool separateAxes = false;
    Engine::AnimationCurve curve = EaseInOutCurve();
    Engine::AnimationCurve curveX = EaseInOutCurve();
    Engine::AnimationCurve curveY = EaseInOutCurve();
    Engine::AnimationCurve curveZ = EaseInOutCurve();
    EasingKind ease = EasingKind::EaseInQuad;
    Engine::Vector3 from;
    Engine::Vector3 to;
    bool setValueOnDisable = false;
    Engine::Vector3 valueOnDisable;
    LoopType loopType = LoopType::Yoyo;
    Engine::Ref<Engine::Transform> customTransform;
    Engine::Ref<Engine::Transform> target;

    static void RegisterFields(Engine::TypeBinding<FromToAnimation>& b);
    static Engine::AnimationCurve EaseInOutCurve();

    void Start() override;
    void OnDisable() override;

    void FastForward() override;
    void SendUpdate(float t) override { UpdateTransform(t); }
    void OverrideTimeElapsed(float time) override;
    void CompleteStep() override;

    // A subclass that overrides one overload has to declare the other too, because a name declared
    // in a derived class hides the base overloads of that name.
    virtual void UpdateTransform(float t) { (void)t; }
    virtual void UpdateTransform(Engine::Vector3 value) { (void)value; }
    virtual Engine::Vector3 GetCurrentTransformValue() { return Engine::Vector3(); }

    void SetFrom(Engine::Vector3 value) { from = value; }
    void SetTo(Engine::Vector3 value) { to = value; }
    void SetCurrentAsFrom();
    void SetCurrentAsTo();
    void SetAnimationTarget(Engine::Transform* transform) { customTransform.Reset(transform); }
    // Six loops of 0.5 seconds give 3 seconds. With no loops the result is 0, and with endless
    // (negative) loops it is negative, so test `loops` before using it as a length.
    float GetTotalDuration() const { return duration * static_cast<float>(loops); }
    Engine::Vector3 Evaluate(float t) const;

protected:
    // Protected, so the class serves only as a base.
    FromToAnimation() = default;
    Engine::Transform& Animated() const;

private:
    // Moves the key at `time` (0 or 1) of each axis curve to the current value.
    void MoveCurveKeys(bool first);
};

class FromToMove : public FromToAnimation {
public:
    bool localPosition = true;
    static void RegisterFields(Engine::TypeBinding<FromToMove>& b);
    // Evaluate returns a vector, so the inner call picks the Vector3 overload and does not
    // recurse.
    void UpdateTransform(float t) override { UpdateTransform(Evaluate(t)); }
    void UpdateTransform(Engine::Vector3 value) override;
    Engine::Vector3 GetCurrentTransformValue() override;
};

class FromToRotate : public FromToAnimation {
public:
    bool localRotation = true;
    static void RegisterFields(Engine::TypeBinding<FromToRotate>& b);
    void UpdateTransform(float t) override { UpdateTransform(Evaluate(t)); }
    void UpdateTransform(Engine::Vector3 value) override;
    // Euler degrees, each above 180 brought down by 360.
    Engine::Vector3 GetCurrentTransformValue() override;
};

class FromToScale : public FromToAnimation {
public:
    static void RegisterFields(Engine::TypeBinding<FromToScale>& b);
    void UpdateTransform(float t) override { UpdateTransform(Evaluate(t)); }
    // Writes the local scale, the same space GetCurrentTransformValue reads, so a value read back
    // can serve as an end of the animation.
    void UpdateTransform(Engine::Vector3 value) override { Animated().SetLocalScale(value); }
    Engine::Vector3 GetCurrentTransformValue() override { return Animated().localScale(); }
};
