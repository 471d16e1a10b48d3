/*
 * Fills the inherited list with clips made from the shared list's names, then lets the base
 * InitClips register them; the base reads that list, so it goes last.
 */
#include "game/presentation/animation/PlayRandomPickupAnim.h"

#include "engine/scene/ComponentRegistry.h"

void PlayRandomPickupAnim::RegisterFields(Engine::TypeBinding<PlayRandomPickupAnim>& b) {
    auto base = b.As<PlayRandomAnimFromList>();
    PlayRandomAnimFromList::RegisterFields(base);
    b.Field("clipList", &PlayRandomPickupAnim::clipList);
}

void PlayRandomPickupAnim::InitClips() {
    // Clearing first keeps a second call from doubling the entries.
    animations.clear();
    if (clipList)
        for (const std::string& name : clipList->clips) animations.push_back(Engine::AnimationClip{name});
    PlayRandomAnimFromList::InitClips();
}
