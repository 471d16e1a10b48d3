#pragma once

#include "engine/audio/AudioConfiguration.h"

namespace Engine {

// The current world's audio output, as game code sees it.
class AudioSettings {
public:
    // Seconds of output mixed so far (offline) or consumed by the device: the clock that
    // PlayScheduled and SetScheduledEndTime count in.
    static double dspTime();
    static int outputSampleRate();
    static AudioConfiguration GetConfiguration();
    // Applies a new block size and voice count; the clock and the playing voices carry on.
    static bool Reset(const AudioConfiguration& config);
};

} // namespace Engine
