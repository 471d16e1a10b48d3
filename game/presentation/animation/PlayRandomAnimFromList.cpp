/*
 * Registers every listed clip with an Animation component, then picks one by random index on each
 * play. InitClips has to run first, because PlayRandomClip does nothing while `_animation` is
 * empty.
 */
#include "game/presentation/animation/PlayRandomAnimFromList.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"

void PlayRandomAnimFromList::RegisterFields(Engine::TypeBinding<PlayRandomAnimFromList>& b) {
    b.Field("animations", &PlayRandomAnimFromList::animations)
        .Field("playOnEnable", &PlayRandomAnimFromList::playOnEnable)
        .Method("PlayRandomClip", &PlayRandomAnimFromList::PlayRandomClip);
}

void PlayRandomAnimFromList::InitClips() {
    Engine::Animation* animation = GetComponent<Engine::Animation>();
    if (!animation) animation = gameObject().AddComponent<Engine::Animation>();
    _animation.Reset(animation);
    // Playing is left to PlayRandomClip, which chooses the clip.
    animation->playAutomatically = false;
    for (const Engine::AnimationClip& c : animations) animation->AddClip(c, c.name);
}

void PlayRandomAnimFromList::OnEnable() {
    if (playOnEnable) PlayRandomClip();
}

void PlayRandomAnimFromList::PlayRandomClip() {
    Engine::Animation* animation = _animation.Get();
    if (!animation) return;
    // An empty list has no entry to pick.
    if (animations.empty()) {
        // Warns once per component, so repeated enabling does not flood the log.
        if (!_emptyWarned) {
            _emptyWarned = true;
            Engine::Log::Warning("Animation", "No clips to play on " + gameObject().name);
        }
        return;
    }
    // Relies on Range leaving out its upper bound: three clips give 0, 1 or 2.
    const int index = Engine::Random::Range(0, static_cast<int>(animations.size()));
    const Engine::AnimationClip* chosen = animation->GetClip(animations[static_cast<size_t>(index)].name);
    // A name the Animation does not hold leaves its current clip untouched.
    if (!chosen) return;
    animation->clip = *chosen;
    animation->Play();
}
