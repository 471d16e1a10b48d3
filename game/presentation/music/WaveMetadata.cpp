/*
 * Turns the record gathered from a wave file into readable text, one labelled value per line, with
 * the cue points last.
 */
#include "game/presentation/music/WaveMetadata.h"

#include "engine/core/Format.h"

namespace WendleAudio::Wave {

std::string Metadata::GetAllMetadataAsString() const {
    std::string text = filename + "\n";
    text += "Duration: " + Engine::FloatToString(duration) + " s\n";
    text += "Size: " + std::to_string(fileBytes) + "\n";
    text += "Riff type ID: " + riffTypeID + "\n";
    text += "Compression code: " + std::to_string(compressionCode) + "\n";
    text += "Channel count: " + std::to_string(channelCount) + "\n";
    text += "Sample rate: " + std::to_string(sampleRate) + "\n";
    text += "Avg bytes per sec: " + std::to_string(avgBytesPerSec) + "\n";
    text += "Block align: " + std::to_string(blockAlign) + "\n";
    text += "Bitrate: " + std::to_string(bitRate) + "\n";
    text += "Sample count: " + std::to_string(sampleCount) + "\n";
    text += "Cues:\n";
    // `cues` is unset when no cue chunk was read and empty when the chunk held no points; both
    // cases end here, without a trailing newline.
    if (!cues || cues->empty()) return text + "No cues";
    for (const Cue& cue : *cues) {
        // The unsigned cue numbers are widened to int64_t, which holds all their values, so large
        // ones do not print as negative.
        text += Engine::Format(" - ID: {0} - Name: {1} - Position: {2} - dataChunkID: {3}\n",
                               {static_cast<int64_t>(cue.ID), cue.name, static_cast<int64_t>(cue.position),
                                static_cast<int64_t>(cue.dataChunkID)});
    }
    return text;
}

}  // namespace WendleAudio::Wave
