#pragma once

#include "engine/audio/AudioEffect.h"

namespace Engine {

// A gain stage in dB (slot 0).
class VolumeEffect : public AudioEffect {
public:
    void SetParam(int slot, float value) override {
        if (slot == 0) _gain = DbToGain(value);
    }
    void Process(float* stereo, int frames) override {
        for (int i = 0; i < frames * 2; ++i) stereo[i] *= _gain;
    }

private:
    float _gain = 1.0f;
};

} // namespace Engine
