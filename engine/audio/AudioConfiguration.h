#pragma once

namespace Engine {

// The output's settings. dspBufferSize is the mixing block in frames (and the device's buffer);
// numRealVoices is how many voices sound at once. sampleRate is reported; the output decides it.
struct AudioConfiguration {
    int sampleRate = 48000;
    int dspBufferSize = 1024;
    int numRealVoices = 32;
};

} // namespace Engine
