/*
 * Feeds each channel through its own parallel combs, averages them, passes the result through two
 * all-passes in series and adds it to the untouched input. Line lengths are fixed at construction
 * from the sample rate, and the comb feedback is derived from those lengths and the decay time, so
 * it is computed after the buffers exist. Line contents and positions carry over between blocks.
 */
#include "engine/audio/ReverbEffect.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Unequal lengths keep the combs' echoes from falling together. At 48000 Hz, 29.7 ms is 1426
// frames on the left and 1449 on the right.
constexpr float kCombMs[4] = {29.7f, 37.1f, 41.1f, 43.7f};
constexpr float kAllpassMs[2] = {5.0f, 1.7f};
constexpr int kStereoSpread = 23;  // extra frames on the right channel's lines
constexpr float kAllpassGain = 0.5f;

size_t Frames(float ms, int rate, int extra) {
    // At least one frame, because Process reads a line before it checks for the wrap.
    return std::max<size_t>(1, static_cast<size_t>(std::lround(ms / 1000.0f * static_cast<float>(rate))) + extra);
}
}  // namespace

ReverbEffect::ReverbEffect(int sampleRate) : _rate(sampleRate) {
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 4; ++i) _combs[c][i].buffer.assign(Frames(kCombMs[i], _rate, c * kStereoSpread), 0.0f);
        for (int i = 0; i < 2; ++i) {
            _allpasses[c][i].buffer.assign(Frames(kAllpassMs[i], _rate, c * kStereoSpread), 0.0f);
            _allpasses[c][i].feedback = kAllpassGain;
        }
    }
    UpdateFeedback();
}

void ReverbEffect::SetParam(int slot, float value) {
    if (slot == 0) {
        _decay = std::clamp(value, 0.1f, 20.0f);
        UpdateFeedback();
    } else if (slot == 1) {
        _wet = DbToGain(value);
    }
}

void ReverbEffect::UpdateFeedback() {
    for (auto& channel : _combs) {
        for (auto& comb : channel) {
            float seconds = static_cast<float>(comb.buffer.size()) / static_cast<float>(_rate);
            // Each pass must lose its share of 60 dB, a factor of 1000 over the decay time. A 0.03
            // s line with decay 1.5 gets 10^-0.06, about 0.87, and 50 passes reach 0.001. Longer
            // lines get less feedback, so all fade at the same rate.
            comb.feedback = std::pow(10.0f, -3.0f * seconds / _decay);
        }
    }
}

void ReverbEffect::Process(float* stereo, int frames) {
    if (_wet == 0.0f) {
        // Clears once per silent stretch; the dry signal is left as it is.
        if (!_clear) {
            for (auto& channel : _combs)
                for (auto& l : channel) std::fill(l.buffer.begin(), l.buffer.end(), 0.0f);
            for (auto& channel : _allpasses)
                for (auto& l : channel) std::fill(l.buffer.begin(), l.buffer.end(), 0.0f);
            _clear = true;
        }
        return;
    }
    _clear = false;
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < frames; ++i) {
            float x = stereo[i * 2 + c];
            float sum = 0.0f;
            for (auto& comb : _combs[c]) {
                float y = comb.buffer[comb.pos];
                float fed = x + y * comb.feedback;
                // Flushing tiny values keeps the decaying tail out of slow denormals.
                comb.buffer[comb.pos] = std::fabs(fed) < 1e-20f ? 0.0f : fed;
                if (++comb.pos == comb.buffer.size()) comb.pos = 0;
                sum += y;
            }
            float v = sum * 0.25f;
            for (auto& ap : _allpasses[c]) {
                float delayed = ap.buffer[ap.pos];
                float in = v + delayed * ap.feedback;
                ap.buffer[ap.pos] = std::fabs(in) < 1e-20f ? 0.0f : in;
                if (++ap.pos == ap.buffer.size()) ap.pos = 0;
                // Subtracting the fed-back input with the same gain keeps all frequencies at equal
                // level, so this stage smears the echoes in time without colouring them.
                v = delayed - in * ap.feedback;
            }
            stereo[i * 2 + c] = x + v * _wet;
        }
    }
}

} // namespace Engine
