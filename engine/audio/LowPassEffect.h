#pragma once

#include "engine/audio/AudioEffect.h"

namespace Engine {

// A resonant two-pole low-pass: cut-off in Hz (slot 0, held between 10 Hz and 0.45 x the output
// rate) and resonance as the filter's Q (slot 1, 0.1 to 10).
class LowPassEffect : public AudioEffect {
public:
    explicit LowPassEffect(int sampleRate) : _rate(sampleRate) {}
    void SetParam(int slot, float value) override;
    void Process(float* stereo, int frames) override;

private:
    void Update();
    int _rate;
    float _cutoff = 5000.0f;
    float _q = 1.0f;
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _z1[2] = {0, 0};
    double _z2[2] = {0, 0};
};

} // namespace Engine
