/*
 * Mixes each stereo sample with one read from a circular line a set delay behind the write
 * position, and writes the input plus a decayed share of that echo back. The line is allocated
 * once for the longest delay, so changing parameters only moves the read position or the gains.
 * The write position and line contents carry over between blocks.
 */
#include "engine/audio/EchoEffect.h"

#include <algorithm>
#include <cmath>

namespace Engine {

EchoEffect::EchoEffect(int sampleRate) : _rate(sampleRate) {
    size_t capacity = static_cast<size_t>(std::ceil(MaxDelayMs / 1000.0f * static_cast<float>(_rate))) + 1;
    _line.assign(capacity * 2, 0.0f);
}

void EchoEffect::SetParam(int slot, float value) {
    switch (slot) {
        case 0: {
            float ms = std::clamp(value, 1.0f, MaxDelayMs);
            _delayFrames = std::max<size_t>(1, static_cast<size_t>(std::lround(ms / 1000.0f * static_cast<float>(_rate))));
            // Staying below the capacity keeps the read offset in Process from going negative
            // before the modulo.
            _delayFrames = std::min(_delayFrames, _line.size() / 2 - 1);
            break;
        }
        case 1: _decay = std::clamp(value, 0.0f, 1.0f); break;
        case 2: _wet = DbToGain(value); break;
        case 3: _dry = DbToGain(value); break;
        default: break;
    }
}

void EchoEffect::Process(float* stereo, int frames) {
    if (_wet == 0.0f) {
        // The flag limits the fill to once per silent stretch.
        if (!_clear) {
            std::fill(_line.begin(), _line.end(), 0.0f);
            _clear = true;
        }
        for (int i = 0; i < frames * 2; ++i) stereo[i] *= _dry;
        return;
    }
    _clear = false;
    const size_t cap = _line.size() / 2;
    for (int i = 0; i < frames; ++i) {
        size_t read = (_write + cap - _delayFrames) % cap;
        for (int c = 0; c < 2; ++c) {
            float x = stereo[i * 2 + c];
            float delayed = _line[read * 2 + c];
            // With decay 0.5 and wet 1, an impulse of 1 returns as 1, 0.5, 0.25, one delay apart.
            float fed = x + delayed * _decay;
            // Tiny values become 0 so a fading tail does not linger as slow denormals.
            _line[_write * 2 + c] = std::fabs(fed) < 1e-20f ? 0.0f : fed;
            stereo[i * 2 + c] = x * _dry + delayed * _wet;
        }
        _write = _write + 1 == cap ? 0 : _write + 1;
    }
}

} // namespace Engine
