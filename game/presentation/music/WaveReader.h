#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "game/presentation/music/WaveMetadata.h"

namespace WendleAudio::Wave {

// Reads the format, sample count and labelled cue points of RIFF wave files (".wav", ".bwf"), and a
// coarse amplitude envelope of their samples. Files are outside input: every count and length is
// held to the bytes its chunk and the file still have, so a cut or hostile file reads short instead
// of allocating or looping past its end.
class Reader {
public:
    // None (logged) for a missing file or another extension.
    static std::optional<Metadata> GetMetadata(const std::string& path);
    // The same over an open stream; `filename` fills the record's name.
    static Metadata GetMetadata(std::istream& stream, const std::string& filename);
    // `arraySize` averages of absolute 16-bit sample values, or none without PCM data.
    static std::optional<std::vector<int32_t>> GetDataChunk(std::istream& stream, int32_t arraySize);

    // Little-endian reads of exactly the bytes named; past the end every byte reads 0xFF.
    static std::string GetString(std::istream& stream, int32_t byteNum);
    static uint32_t GetUInt(std::istream& stream, int32_t byteNum);
    static int16_t GetInt16(std::istream& stream);
    static int32_t GetInt32(std::istream& stream);
    static float GetFloat(std::istream& stream);
    static uint8_t GetByte(std::istream& stream);
    // The 24-bit sample shifted up by 8 bits.
    static int32_t GetInt24(std::istream& stream);
};

}  // namespace WendleAudio::Wave
