#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace WendleAudio::Wave {

// One cue point of a wave file, named by its label.
struct Cue {
    uint32_t ID = 0;
    std::string name;
    uint32_t position = 0;
    uint32_t dataChunkID = 0;
};

// What the reader gathers from a wave file's chunks.
struct Metadata {
    std::string filename;
    float duration = 0.0f;
    uint32_t fileBytes = 0;
    std::string riffTypeID;
    uint32_t compressionCode = 0;
    uint32_t channelCount = 0;
    uint32_t sampleRate = 0;
    uint32_t avgBytesPerSec = 0;
    uint32_t blockAlign = 0;
    uint32_t bitRate = 0;
    uint32_t sampleCount = 0;
    int32_t maxSampleValue = 0;
    std::optional<std::vector<Cue>> cues;

    std::string GetAllMetadataAsString() const;
};

}  // namespace WendleAudio::Wave
