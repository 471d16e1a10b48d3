#include "game/presentation/animation/PlayRandomPickupAnim.h"

#include "engine/scene/ComponentRegistry.h"

void PlayRandomPickupAnim::RegisterFields(Engine::TypeBinding<PlayRandomPickupAnim>& b) {
    auto base = b.As<PlayRandomAnimFromList>();
    PlayRandomAnimFromList::RegisterFields(base);
    b.Field("clipList", &PlayRandomPickupAnim::clipList);
}

void PlayRandomPickupAnim::InitClips() {
    animations = clipList ? clipList->clips : std::vector<Engine::AnimationClip>{};
    PlayRandomAnimFromList::InitClips();
}
