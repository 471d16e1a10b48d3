#pragma once

#include "engine/animation/AnimationClip.h"

#include <vector>

// A designer list of clips (the pick-up animations of a carried animal).
struct AnimationClipList {
    std::vector<Engine::AnimationClip> clips;
};
