#pragma once

#include <cstdint>
#include <limits>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLayout.h"

namespace Engine {

// Positions are whole clip frames plus a fraction counted in 1 / (output rate << StepFractionBits)
// of a frame, so resampling steps of plain rate ratios stay exact however long a clip plays.
constexpr int StepFractionBits = 20;

// What a voice does from frame to frame, worked out on the main thread (gains include distance and
// pan; the step includes pitch and doppler).
struct VoiceParams {
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    // Clip frames per output frame, scaled by 2^StepFractionBits; negative plays backwards.
    int64_t step = 0;
    bool loop = false;
    int priority = 128;
    // Mixer bus, or -1 for straight to the output.
    int bus = -1;
};

// Main thread to mixing side.
struct AudioCommand {
    enum class Kind { Start, Stop, Seek, SetStart, SetEnd, Params, Remove, AddBuses, SetParam, Configure };
    static constexpr int64_t Now = -1;
    static constexpr int64_t Never = std::numeric_limits<int64_t>::max();

    Kind kind = Kind::Params;
    uint32_t voice = 0;
    uint32_t generation = 0;
    // Start: output frame of the start (Now: the next mixed frame); SetStart, SetEnd: output frames.
    int64_t frame = Now;
    // Start, Seek: clip frame to play from (-1 on a backwards start: the clip's last frame).
    int64_t position = 0;
    VoiceParams params;
    std::shared_ptr<const ClipSamples> clip;
    // AddBuses: the mixer and the first bus index its groups take.
    std::shared_ptr<const MixerLayout> layout;
    int bus = 0;
    // SetParam: effect index in the bus's chain (-1: the fader), slot and value.
    int effect = -1;
    int slot = 0;
    float value = 0.0f;
    // Configure.
    int numRealVoices = 32;
};

// Mixing side to main thread, after each finished block.
struct VoiceStatus {
    uint32_t voice = 0;
    uint32_t generation = 0;
    bool playing = false;
    int64_t position = 0;
};

} // namespace Engine
