/*
 * Filters interleaved stereo with one biquad whose coefficients are shared by both channels and
 * whose state is kept per channel. Any parameter change recomputes the coefficients at once but
 * leaves the state, so the signal carries on through the change. Until the first SetParam the
 * default coefficients pass the input through unchanged.
 */
#include "engine/audio/LowPassEffect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

void LowPassEffect::SetParam(int slot, float value) {
    if (slot == 0) _cutoff = value;
    else if (slot == 1) _q = value;
    Update();
}

void LowPassEffect::Update() {
    // Staying under half the sample rate keeps w0 below pi, so alpha is positive and the poles
    // stay inside the unit circle.
    double fc = std::clamp(static_cast<double>(_cutoff), 10.0, 0.45 * _rate);
    double q = std::clamp(static_cast<double>(_q), 0.1, 10.0);
    double w0 = 2.0 * std::numbers::pi * fc / _rate;
    double cosw = std::cos(w0);
    double alpha = std::sin(w0) / (2.0 * q);
    // Dividing every coefficient by a0 lets Process leave it out; the gain at 0 Hz comes to
    // exactly 1.
    double a0 = 1.0 + alpha;
    _b0 = (1.0 - cosw) * 0.5 / a0;
    _b1 = (1.0 - cosw) / a0;
    _b2 = _b0;
    _a1 = -2.0 * cosw / a0;
    _a2 = (1.0 - alpha) / a0;
}

void LowPassEffect::Process(float* stereo, int frames) {
    for (int c = 0; c < 2; ++c) {
        double z1 = _z1[c], z2 = _z2[c];
        for (int i = 0; i < frames; ++i) {
            double x = stereo[i * 2 + c];
            // Transposed direct form II.
            double y = _b0 * x + z1;
            // z1 needs the old z2, so it is updated first.
            z1 = _b1 * x - _a1 * y + z2;
            z2 = _b2 * x - _a2 * y;
            stereo[i * 2 + c] = static_cast<float>(y);
        }
        // Decaying state would go denormal and slow every later block.
        _z1[c] = std::fabs(z1) < 1e-25 ? 0.0 : z1;
        _z2[c] = std::fabs(z2) < 1e-25 ? 0.0 : z2;
    }
}

} // namespace Engine
