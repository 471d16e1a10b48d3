/*
 * Start sets up the clip and finds or adds the Animation that plays it. Play needs that to have
 * happened, as it returns early while `_animation` is empty.
 */
#include "game/presentation/animation/PlayAnimationClip.h"

#include "engine/scene/ComponentRegistry.h"

void PlayAnimationClip::RegisterFields(Engine::TypeBinding<PlayAnimationClip>& b) {
    b.Field("clip", &PlayAnimationClip::clip)
        .Field("wrapMode", &PlayAnimationClip::wrapMode)
        .Field("automatically", &PlayAnimationClip::automatically)
        .Method("Play", &PlayAnimationClip::Play);
}

void PlayAnimationClip::Start() {
    // Set before Play hands the clip to the Animation.
    clip.legacy = true;
    clip.wrapMode = wrapMode;
    Engine::Animation* animation = GetComponent<Engine::Animation>();
    if (!animation) animation = gameObject().AddComponent<Engine::Animation>();
    _animation.Reset(animation);
    animation->playAutomatically = automatically;
    if (automatically) Play();
}

void PlayAnimationClip::Play() {
    Engine::Animation* animation = _animation.Get();
    if (!animation) return;
    // Adds the clip only while its name is absent, so repeated plays do not add it again.
    if (!animation->GetClip(clip.name)) {
        animation->clip = clip;
        animation->AddClip(clip, clip.name);
    }
    animation->Play();
}
