#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioCommand.h"

namespace Engine {

// One voice on the mixing side: a clip read by linear interpolation from a position that moves by
// a fixed step each output frame. Loops wrap without a gap; the end of the clip (or its start,
// played backwards) ends a voice that does not loop.
struct AudioVoice {
    uint32_t id = 0;
    uint32_t generation = 0;
    std::shared_ptr<const ClipSamples> clip;
    VoiceParams params;
    bool playing = false;
    int64_t startFrame = 0;
    int64_t endFrame = AudioCommand::Never;
    int64_t frame = 0;
    int64_t fraction = 0;  // 0 .. unit - 1

    // Places the read position at a clip frame; -1 means the last frame.
    void SetPosition(int64_t clipFrame);
    // Adds up to `count` frames into an interleaved stereo buffer from frame `offset`; returns how
    // many it produced (fewer when the clip ended, which also clears `playing`).
    int Mix(float* stereo, int offset, int count, int64_t unit);
    // Moves on by `count` frames without sound (a virtual voice).
    void Advance(int count, int64_t unit);

private:
    bool Wrap();
};

} // namespace Engine
