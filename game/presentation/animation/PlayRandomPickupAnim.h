#pragma once

#include "engine/scene/AssetStore.h"
#include "game/foundation/data/AnimationClipList.h"
#include "game/presentation/animation/PlayRandomAnimFromList.h"

// The pick-up animations of a carried animal, from a shared clip list. No list counts as empty.
class PlayRandomPickupAnim : public PlayRandomAnimFromList {
public:
    Engine::AssetRef<AnimationClipList> clipList;

    static void RegisterFields(Engine::TypeBinding<PlayRandomPickupAnim>& b);

    void InitClips() override;
};
