#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Result.h"

namespace Engine {

// RIFF/WAVE files: PCM 8-bit unsigned, 16-bit signed, 32-bit float (format 3, or the extensible
// form with either sub-format), mono or stereo. Chunks may come in any order; odd chunks are padded
// and unknown ones skipped. Every read is bounded by its chunk and the file, so a broken or hostile
// file fails with a message (naming the file) instead of reading or allocating past its end.
class WavDecoder {
public:
    static Result<ClipSamples> Decode(const std::vector<uint8_t>& bytes, const std::string& fileName);
    static Result<ClipSamples> DecodeFile(const std::string& path);
};

} // namespace Engine
