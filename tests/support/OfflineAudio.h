#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Vector.h"
#include "tests/support/HeadlessWorld.h"

namespace TestSupport {

// A headless world whose audio mixes offline at a chosen rate into `output` (interleaved stereo),
// frame by frame as the world steps. 8 kHz with 0.02 s frames makes 160 output frames a step.
class OfflineAudio : public HeadlessWorld {
public:
    explicit OfflineAudio(int sampleRate = 8000, float frameDelta = 0.02f);

    Engine::AudioEngine& audio;
    std::vector<float> output;

    size_t frames() const { return output.size() / 2; }
    float Left(size_t frame) const { return output.at(frame * 2); }
    float Right(size_t frame) const { return output.at(frame * 2 + 1); }

    // A source on a new object at a world position (flat until its spatial blend is raised).
    Engine::AudioSource* AddSource(const std::string& name, Engine::AudioClipRef clip,
                                   Engine::Vector3 position = Engine::Vector3::zero());

    // Mono clips: every frame `value`; or frame i holding i (exact in float, so output frames show
    // which clip frame they came from).
    static Engine::AudioClipRef ConstantClip(float value, int frames, int frequency);
    static Engine::AudioClipRef RampClip(int frames, int frequency);
};

}  // namespace TestSupport
