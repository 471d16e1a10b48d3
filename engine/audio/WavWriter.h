#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/core/Result.h"

namespace Engine {

// Streams stereo float frames into a 16-bit PCM WAV file, clamped to [-1, 1]. The header's sizes are
// written by Close.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    Result<Unit> Open(const std::string& path, int sampleRate);
    void Write(const float* interleavedStereo, int frames);
    // Finishes the header; fails when any write failed.
    Result<Unit> Close();

    bool isOpen() const { return _out.is_open(); }
    int64_t framesWritten() const { return _frames; }

private:
    std::ofstream _out;
    std::string _path;
    int64_t _frames = 0;
    int _rate = 48000;
};

} // namespace Engine
