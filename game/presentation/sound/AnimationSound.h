#pragma once

#include "engine/animation/AnimationEvent.h"
#include "engine/scene/Component.h"

// Plays the effect an animation event names: "Sfx" flat, "Sfx3D" at the object. The event's object
// argument holds the effect (an AssetRef<SoundEffect>).
class AnimationSound : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    bool OnAnimationEvent(const Engine::AnimationEvent& event) override;
};
