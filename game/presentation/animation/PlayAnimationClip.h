/*
 * Holds a clip with its play settings, which Start applies to an Animation component kept in
 * `_animation` for later Play calls.
 */
#pragma once

#include "engine/animation/Animation.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

// Plays one legacy clip, at start when `automatically`.
class PlayAnimationClip : public Engine::Component {
public:
    Engine::AnimationClip clip;
    Engine::WrapMode wrapMode = Engine::WrapMode::Default;
    // When false, Start only prepares and playing waits for Play.
    bool automatically = true;
    Engine::Ref<Engine::Animation> _animation;

    static void RegisterFields(Engine::TypeBinding<PlayAnimationClip>& b);

    void Start() override;
    void Play();
};
