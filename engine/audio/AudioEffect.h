#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/MixerLayout.h"

namespace Engine {

// One effect of a group's chain, run on the mixing side on interleaved stereo blocks.
// Parameters are set by slot; each type lists its slot names and resting values.
class AudioEffect {
public:
    virtual ~AudioEffect() = default;
    virtual void SetParam(int slot, float value) = 0;
    virtual void Process(float* stereo, int frames) = 0;

    struct ParamInfo {
        const char* name;
        float defaultValue;
    };
    static const std::vector<ParamInfo>& Params(AudioEffectType type);
    static bool ParseType(const std::string& name, AudioEffectType& out);
    static std::unique_ptr<AudioEffect> Create(AudioEffectType type, int sampleRate);

    // Gain of a level in dB; -80 and below is silence.
    static float DbToGain(float db);
};

} // namespace Engine
