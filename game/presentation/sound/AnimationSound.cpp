/*
 * Turns animation events into sound effects, claiming the two names it knows and leaving others
 * unhandled.
 */
#include "game/presentation/sound/AnimationSound.h"

#include "engine/scene/Transform.h"
#include "game/presentation/sound/SoundEffect.h"

bool AnimationSound::OnAnimationEvent(const Engine::AnimationEvent& event) {
    const bool flat = event.functionName == "Sfx";
    if (!flat && event.functionName != "Sfx3D") return false;
    const auto* effect = event.ObjectAs<Engine::AssetRef<SoundEffect>>();
    // The name matched, so the event counts as handled even without an effect.
    if (!effect || !*effect) return true;
    if (flat) (*effect)->Play(1.0f);
    else (*effect)->Play3D(transform().position(), 1.0f);
    return true;
}
