/*
 * Maps effect names to types, lists the parameters of each type, and builds effects with those
 * parameters at their resting values. The lists are the single source for slot numbers: a
 * parameter's position in its list is the slot that SetParam receives.
 */
#include "engine/audio/AudioEffect.h"

#include <cmath>

#include "engine/audio/EchoEffect.h"
#include "engine/audio/LowPassEffect.h"
#include "engine/audio/ReverbEffect.h"
#include "engine/audio/VolumeEffect.h"

namespace Engine {

// The order of entries matters, because Create passes the index as the slot. Reordering a list
// without changing the matching effect class would send values to the wrong parameter.
const std::vector<AudioEffect::ParamInfo>& AudioEffect::Params(AudioEffectType type) {
    static const std::vector<ParamInfo> lowPass = {{"cutoff", 5000.0f}, {"resonance", 1.0f}};
    static const std::vector<ParamInfo> echo = {{"delay", 500.0f}, {"decay", 0.5f}, {"wet", 0.0f}, {"dry", 0.0f}};
    static const std::vector<ParamInfo> reverb = {{"decay", 1.5f}, {"wet", -80.0f}};
    static const std::vector<ParamInfo> volume = {{"volume", 0.0f}};
    switch (type) {
        case AudioEffectType::LowPass: return lowPass;
        case AudioEffectType::Echo: return echo;
        case AudioEffectType::Reverb: return reverb;
        case AudioEffectType::Volume: break;
    }
    return volume;
}

// The match is case-sensitive, and an unknown name leaves out untouched.
bool AudioEffect::ParseType(const std::string& name, AudioEffectType& out) {
    if (name == "LowPass") out = AudioEffectType::LowPass;
    else if (name == "Echo") out = AudioEffectType::Echo;
    else if (name == "Reverb") out = AudioEffectType::Reverb;
    else if (name == "Volume") out = AudioEffectType::Volume;
    else return false;
    return true;
}

std::unique_ptr<AudioEffect> AudioEffect::Create(AudioEffectType type, int sampleRate) {
    std::unique_ptr<AudioEffect> e;
    switch (type) {
        case AudioEffectType::LowPass: e = std::make_unique<LowPassEffect>(sampleRate); break;
        case AudioEffectType::Echo: e = std::make_unique<EchoEffect>(sampleRate); break;
        case AudioEffectType::Reverb: e = std::make_unique<ReverbEffect>(sampleRate); break;
        case AudioEffectType::Volume: e = std::make_unique<VolumeEffect>(); break;
    }
    const auto& params = Params(type);
    // Sends each default through SetParam, so a new effect starts from the listed values: Echo
    // gets 500 in slot 0 and 0.5 in slot 1.
    for (size_t i = 0; i < params.size(); ++i) e->SetParam(static_cast<int>(i), params[i].defaultValue);
    return e;
}

float AudioEffect::DbToGain(float db) {
    // Written as a negated comparison so that NaN also gives silence.
    if (!(db > -80.0f)) return 0.0f;
    // Amplitude scale: 0 dB gives 1, -20 dB gives 0.1 and +20 dB gives 10.
    return std::pow(10.0f, db / 20.0f);
}

} // namespace Engine
