#pragma once

#include <any>
#include <string>

namespace Engine {

class GameObject;

// A named call from an animation clip to the components of the animated object, with one optional
// argument of each kind (unused ones keep their zero values).
struct AnimationEvent {
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
    // Any value the receiver knows the type of: a data asset, a Ref to a scene object...
    std::any objectReferenceParameter;

    // The object argument as a T, or null when it holds something else (or nothing).
    template <class T> const T* ObjectAs() const { return std::any_cast<T>(&objectReferenceParameter); }

    // Delivers the event to every live receiver on `target`; returns how many handled it. An event
    // nobody handles is logged as a warning, as content naming a missing handler is a content fault.
    static int Send(GameObject& target, const AnimationEvent& event);
};

// Implemented by components that take animation events. Return true when the event's name is one of
// yours, so unhandled events can be reported.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

} // namespace Engine
