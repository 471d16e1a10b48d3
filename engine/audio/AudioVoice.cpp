#include "engine/audio/AudioVoice.h"

namespace Engine {

void AudioVoice::SetPosition(int64_t clipFrame) {
    const int64_t n = clip ? clip->frames : 0;
    frame = clipFrame < 0 ? n - 1 : clipFrame;
    fraction = 0;
}

bool AudioVoice::Wrap() {
    const int64_t n = clip->frames;
    if (frame >= 0 && frame < n) return true;
    if (params.loop && n > 0) {
        frame %= n;
        if (frame < 0) frame += n;
        return true;
    }
    // Backwards, the last output frames lie between clip frames -1 and 0 and hold frame 0, as a
    // forward play holds the last frame: both directions last the clip's length over the step.
    if (frame == -1 && fraction > 0) return true;
    playing = false;
    return false;
}

int AudioVoice::Mix(float* stereo, int offset, int count, int64_t unit) {
    if (!clip) {
        playing = false;
        return 0;
    }
    const float* d = clip->data.data();
    const int64_t n = clip->frames;
    const bool stereoClip = clip->channels == 2;
    // Floor division of the step into whole frames and a fraction in [0, unit).
    int64_t stepFrames = params.step / unit;
    int64_t stepFraction = params.step - stepFrames * unit;
    if (stepFraction < 0) {
        stepFraction += unit;
        --stepFrames;
    }
    const double toT = 1.0 / static_cast<double>(unit);
    const float gl = params.gainLeft, gr = params.gainRight;
    float* out = stereo + static_cast<size_t>(offset) * 2;
    for (int i = 0; i < count; ++i) {
        if ((frame < 0 || frame >= n) && !Wrap()) return i;
        int64_t next = frame + 1;
        if (next >= n) next = params.loop ? 0 : n - 1;
        const float t = static_cast<float>(static_cast<double>(fraction) * toT);
        const int64_t at = frame < 0 ? 0 : frame;
        if (stereoClip) {
            const float* a = d + at * 2;
            const float* b = d + next * 2;
            out[i * 2] += (a[0] + (b[0] - a[0]) * t) * gl;
            out[i * 2 + 1] += (a[1] + (b[1] - a[1]) * t) * gr;
        } else {
            const float a = d[at];
            const float s = a + (d[next] - a) * t;
            out[i * 2] += s * gl;
            out[i * 2 + 1] += s * gr;
        }
        fraction += stepFraction;
        frame += stepFrames;
        if (fraction >= unit) {
            fraction -= unit;
            ++frame;
        }
    }
    return count;
}

void AudioVoice::Advance(int count, int64_t unit) {
    if (!clip || count <= 0) return;
    // The same sum as Mix's frame-by-frame steps; wrapping once at the end lands where the loop
    // would have, and a voice that ran off its clip has ended within the block.
    int64_t stepFrames = params.step / unit;
    int64_t stepFraction = params.step - stepFrames * unit;
    if (stepFraction < 0) {
        stepFraction += unit;
        --stepFrames;
    }
    int64_t total = fraction + stepFraction * count;
    frame += stepFrames * count + total / unit;
    fraction = total % unit;
    Wrap();
}

} // namespace Engine
