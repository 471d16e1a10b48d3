#pragma once

#include <string>
#include <vector>

// Pickup animations pick one of these clips (by clip name).
struct AnimationClipList {
    std::vector<std::string> clips;
};
