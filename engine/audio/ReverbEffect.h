#pragma once

#include <vector>

#include "engine/audio/AudioEffect.h"

namespace Engine {

// A small room: four parallel feedback combs into two all-passes per channel (the right channel's
// lines a little longer, for width). Decay is the time in seconds for the tail to fall by 60 dB
// (slot 0, 0.1 to 20); wet in dB (slot 1) is added to the dry signal. While the wet level is
// silent the lines are cleared and skipped.
class ReverbEffect : public AudioEffect {
public:
    explicit ReverbEffect(int sampleRate);
    void SetParam(int slot, float value) override;
    void Process(float* stereo, int frames) override;

private:
    struct Line {
        std::vector<float> buffer;
        size_t pos = 0;
        float feedback = 0.0f;
    };
    void UpdateFeedback();
    int _rate;
    Line _combs[2][4];
    Line _allpasses[2][2];
    float _decay = 1.5f;
    float _wet = 0.0f;
    bool _clear = true;
};

} // namespace Engine
