#pragma once

#include <vector>

#include "engine/audio/AudioEffect.h"

namespace Engine {

// A feedback delay: delay in ms (slot 0, 1 to 5000), decay as the share fed back (slot 1, 0 to 1),
// wet and dry levels in dB (slots 2, 3). While the wet level is silent the line is cleared and
// skipped, so an echo faded back in starts without an old tail.
class EchoEffect : public AudioEffect {
public:
    static constexpr float MaxDelayMs = 5000.0f;
    explicit EchoEffect(int sampleRate);
    void SetParam(int slot, float value) override;
    void Process(float* stereo, int frames) override;

private:
    int _rate;
    std::vector<float> _line;  // stereo frames
    size_t _delayFrames = 1;
    size_t _write = 0;
    float _decay = 0.5f;
    float _wet = 1.0f;
    float _dry = 1.0f;
    bool _clear = true;
};

} // namespace Engine
