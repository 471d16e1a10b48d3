/*
 * Declares the component that turns an animation event into a positional sound; with no sound
 * assigned the event still counts as handled and simply stays silent.
 */
#pragma once

#include "engine/animation/AnimationEvent.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/sound/SoundEffect.h"

// A unit's attack sound, played by the animation event "AttackSound".
class UnitAnimEventSounds : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    Engine::AssetRef<SoundEffect> attack;

    static void RegisterFields(Engine::TypeBinding<UnitAnimEventSounds>& b);
    void AttackSound();
    bool OnAnimationEvent(const Engine::AnimationEvent& event) override;
};
