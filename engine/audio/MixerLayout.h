#pragma once

#include <string>
#include <vector>

namespace Engine {

enum class AudioEffectType { LowPass = 0, Echo = 1, Reverb = 2, Volume = 3 };

// The shape of a mixer as its file gives it: groups in pre-order (a parent before its children),
// each a fader in dB and a chain of effects with their parameter values.
struct MixerLayout {
    struct Effect {
        AudioEffectType type = AudioEffectType::Volume;
        std::vector<float> params;
    };
    struct Group {
        std::string name;
        int parent = -1;
        float volumeDb = 0.0f;
        std::vector<Effect> effects;
    };
    std::vector<Group> groups;
};

} // namespace Engine
