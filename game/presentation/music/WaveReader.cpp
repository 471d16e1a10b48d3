/*
 * Walks the chunks of a RIFF stream to collect format, sample count and labelled cues, or to
 * average the samples into an envelope. Both walks read an id and a size, handle the body, then
 * seek to the next header from the chunk's own start, so a body read only in part does no harm.
 * The small readers at the top clear the stream's error flags, which lets the walks go on
 * measuring and seeking after a read hits the end. Chunk order matters, because later chunks are
 * interpreted with values stored by earlier ones.
 */
#include "game/presentation/music/WaveReader.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace WendleAudio::Wave {

namespace {

// Bounds the number of headers walked, so a stream packed with tiny chunks still ends.
constexpr int kMaxChunks = 1001;
constexpr int kMaxEnvelopeHeaders = 99;
constexpr uint64_t kCueBytes = 24;

// Chunk ids are compared in upper case, so "fmt " and "FMT " both match. The unsigned char
// parameter matters because toupper is undefined for negative char values.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The flags are cleared first because tellg reports -1 on a failed stream, which would read as
// position 0 here.
uint64_t Position(std::istream& s) {
    s.clear();
    std::streamoff at = s.tellg();
    return at < 0 ? 0 : static_cast<uint64_t>(at);
}

// Finds the length by seeking to the end, then returns to where the stream was, so it can be
// called in the middle of a walk.
uint64_t Length(std::istream& s) {
    s.clear();
    std::streampos here = s.tellg();
    s.seekg(0, std::ios::end);
    std::streamoff end = s.tellg();
    s.seekg(here);
    return end < 0 ? 0 : static_cast<uint64_t>(end);
}

// Seeks within the file; a target past the end lands on the end.
void SeekTo(std::istream& s, uint64_t at, uint64_t fileLength) {
    s.clear();
    s.seekg(static_cast<std::streamoff>(std::min(at, fileLength)));
}

uint64_t Left(std::istream& s, uint64_t fileLength) {
    uint64_t at = Position(s);
    return at >= fileLength ? 0 : fileLength - at;
}

}  // namespace

// Clearing the end-of-file state keeps later seeks working. A caller cannot tell the 0xFF filler
// from a real 0xFF byte, so bounds have to be checked beforehand.
uint8_t Reader::GetByte(std::istream& stream) {
    int c = stream.get();
    if (c == std::char_traits<char>::eof()) {
        stream.clear();
        return 0xFF;
    }
    return static_cast<uint8_t>(c);
}

// The first byte is the lowest: 0x44 then 0xAC gives 0xAC44, which is 44100. Asking for more than
// four bytes still consumes only four.
uint32_t Reader::GetUInt(std::istream& stream, int32_t byteNum) {
    uint32_t value = 0;
    for (int32_t i = 0; i < byteNum && i < 4; ++i) value |= static_cast<uint32_t>(GetByte(stream)) << (8 * i);
    return value;
}

int16_t Reader::GetInt16(std::istream& stream) { return static_cast<int16_t>(GetUInt(stream, 2)); }

int32_t Reader::GetInt32(std::istream& stream) { return static_cast<int32_t>(GetUInt(stream, 4)); }

float Reader::GetFloat(std::istream& stream) { return std::bit_cast<float>(GetUInt(stream, 4)); }

// Putting the top byte in bits 24 to 31 makes its sign bit the sign of the result: FF FF FF
// becomes 0xFFFFFF00, which is -256.
int32_t Reader::GetInt24(std::istream& stream) {
    uint32_t b0 = GetByte(stream), b1 = GetByte(stream), b2 = GetByte(stream);
    return static_cast<int32_t>((b0 << 8) | (b1 << 16) | (b2 << 24));
}

std::string Reader::GetString(std::istream& stream, int32_t byteNum) {
    if (byteNum <= 0) return {};
    // Text is only what the stream holds: a length past its end reads what is there.
    const uint64_t left = Left(stream, Length(stream));
    const size_t count = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(byteNum), left));
    std::string text(count, '\0');
    stream.read(text.data(), static_cast<std::streamsize>(count));
    text.resize(static_cast<size_t>(std::max<std::streamsize>(0, stream.gcount())));
    stream.clear();
    // Zero bytes are trimmed from both ends but kept in the middle. Spaces stay, which is why the
    // ids are compared as "FMT " and "CUE " with their trailing space.
    const size_t first = text.find_first_not_of('\0');
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of('\0');
    return text.substr(first, last - first + 1);
}

std::optional<Metadata> Reader::GetMetadata(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Engine::Log::Error("Wave", "Couldn't locate file: " + path);
        return std::nullopt;
    }
    const std::string extension = std::filesystem::path(path).extension().string();
    // The comparison is case-sensitive, so a name ending in ".WAV" gets the warning and no
    // metadata.
    if (extension != ".wav" && extension != ".bwf") {
        Engine::Log::Warning("Wave", "Only extensions .wav and .bwf are supported for reading metadata: " + path);
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Engine::Log::Error("Wave", "Couldn't locate file: " + path);
        return std::nullopt;
    }
    return GetMetadata(file, std::filesystem::path(path).filename().string());
}

// Expects the stream to stand at a chunk header, normally the RIFF one. The format chunk has to
// come before the data chunk for a sample count, and the cue chunk before the label list for names
// to find their points.
Metadata Reader::GetMetadata(std::istream& stream, const std::string& filename) {
    Metadata meta;
    meta.filename = filename;
    const uint64_t fileLength = Length(stream);
    int chunks = 0;
    while (Position(stream) < fileLength) {
        const uint64_t start = Position(stream);
        const std::string id = Upper(GetString(stream, 4));
        const uint32_t size = GetUInt(stream, 4);
        const uint64_t bodyStart = start + 8;
        // The sum is done in 64 bits, so a size near the 32-bit limit cannot wrap before it is cut
        // to the file length.
        const uint64_t bodyEnd = std::min<uint64_t>(bodyStart + size, fileLength);
        const uint64_t bodyBytes = bodyEnd > bodyStart ? bodyEnd - bodyStart : 0;
        // RIFF is the container of the other chunks, so it alone is entered instead of skipped:
        // after its 12 bytes the loop continues with the first chunk inside.
        bool nextAtEnd = true;
        if (id == "RIFF") {
            // The stored size leaves out the id and the size field itself, 8 bytes together.
            meta.fileBytes = size + 8;
            meta.riffTypeID = GetString(stream, 4);
            nextAtEnd = false;
        } else if (id == "FMT ") {
            meta.compressionCode = GetUInt(stream, 2);
            meta.channelCount = GetUInt(stream, 2);
            meta.sampleRate = GetUInt(stream, 4);
            meta.avgBytesPerSec = GetUInt(stream, 4);
            meta.blockAlign = GetUInt(stream, 2);
            meta.bitRate = GetUInt(stream, 2);
        } else if (id == "DATA") {
            const uint32_t bytesPerSample = meta.bitRate / 8;
            // Counts samples per channel: 176400 bytes of 16-bit stereo give 176400 / 2 / 2 =
            // 44100, one second at 44100 Hz. Missing format values give 0 instead of a division by
            // zero.
            meta.sampleCount =
                bytesPerSample == 0 || meta.channelCount == 0 ? 0 : size / bytesPerSample / meta.channelCount;
        } else if (id == "CUE ") {
            const uint32_t declared = GetUInt(stream, 4);
            // A cue point takes 24 bytes: no more points than the chunk can hold.
            const uint64_t room = bodyBytes >= 4 ? (bodyBytes - 4) / kCueBytes : 0;
            // A 52-byte chunk has room for (52 - 4) / 24 = 2 points, whatever number it declares.
            const size_t count = static_cast<size_t>(std::min<uint64_t>(declared, room));
            std::vector<Cue> cues(count);
            for (Cue& cue : cues) {
                const uint64_t cueStart = Position(stream);
                cue.ID = GetUInt(stream, 4);
                cue.position = GetUInt(stream, 4);
                cue.dataChunkID = GetUInt(stream, 4);
                // Only 12 of the 24 bytes are read, so the rest of the point is skipped here.
                SeekTo(stream, cueStart + kCueBytes, fileLength);
            }
            meta.cues = std::move(cues);
        } else if (id == "LIST" && Upper(GetString(stream, 4)) == "ADTL") {
            // Sub-chunks are held to the list, and the list to the file.
            int64_t remaining = static_cast<int64_t>(bodyBytes) - 4;
            // Eight bytes are the least a sub-chunk header needs. The count is signed so that a
            // sub-chunk declaring more than is left drives it below zero and ends the loop instead
            // of wrapping.
            while (remaining >= 8) {
                const uint64_t subStart = Position(stream);
                const std::string subId = Upper(GetString(stream, 4));
                const uint32_t subSize = GetUInt(stream, 4);
                const int64_t subBytes = std::min<int64_t>(subSize, remaining - 8);
                if (subId == "LABL" && subBytes >= 4 && meta.cues) {
                    const uint32_t cueId = GetUInt(stream, 4);
                    // The text follows the 4-byte cue id, hence the shorter length; GetString
                    // removes its zero terminator.
                    const std::string text = GetString(stream, static_cast<int32_t>(subBytes - 4));
                    // A label names the cue point with its id; one naming no point is dropped.
                    for (Cue& cue : *meta.cues) {
                        if (cue.ID == cueId) {
                            cue.name = text;
                            break;
                        }
                    }
                }
                SeekTo(stream, subStart + 8 + subSize, fileLength);
                remaining -= static_cast<int64_t>(subSize) + 8;
                // An odd remainder marks a pad byte: with 26 bytes left, a 9-byte sub-chunk uses
                // 17 and leaves 9, and skipping the pad makes it 8.
                if (remaining > 0 && remaining % 2 != 0) {
                    GetByte(stream);
                    remaining -= 1;
                }
            }
        }
        if (nextAtEnd) {
            // RIFF pads an odd chunk with one byte.
            SeekTo(stream, bodyStart + size + (size % 2), fileLength);
        }
        if (++chunks >= kMaxChunks && Position(stream) < fileLength) {
            Engine::Log::Error("Wave", "Cancelled infinite loop upon reading wave file metadata...");
            break;
        }
    }
    meta.duration = meta.sampleRate == 0 ? 0.0f
                                         : static_cast<float>(meta.sampleCount) / static_cast<float>(meta.sampleRate);
    return meta;
}

// The walk stops right after the data header, so the stream already stands on the first sample
// when averaging begins. A data chunk met before the format chunk gives none, as the format is
// still 0.
std::optional<std::vector<int32_t>> Reader::GetDataChunk(std::istream& stream, int32_t arraySize) {
    if (arraySize <= 0) return std::nullopt;
    const uint64_t fileLength = Length(stream);
    uint32_t format = 0, channels = 0, bits = 0;
    uint64_t dataBytes = 0;
    bool found = false;
    for (int i = 0; i < kMaxEnvelopeHeaders && Position(stream) < fileLength; ++i) {
        const uint64_t start = Position(stream);
        const std::string id = Upper(GetString(stream, 4));
        const uint32_t size = GetUInt(stream, 4);
        if (id == "RIFF") {
            // Skips the type field, so the next round reads the first inner chunk.
            GetString(stream, 4);
            continue;
        }
        if (id == "FMT ") {
            format = GetUInt(stream, 2);
            channels = GetUInt(stream, 2);
            // This read and the next two are discarded; they only move the stream on to the bits
            // per sample.
            GetUInt(stream, 4);
            GetUInt(stream, 4);
            GetUInt(stream, 2);
            bits = GetUInt(stream, 2);
        } else if (id == "DATA") {
            dataBytes = std::min<uint64_t>(size, Left(stream, fileLength));
            found = true;
            break;
        }
        SeekTo(stream, start + 8 + size + (size % 2), fileLength);
    }
    // Format code 1 is uncompressed PCM.
    if (!found || format != 1) return std::nullopt;
    const uint64_t frameSize = static_cast<uint64_t>(channels) * (bits / 8);
    if (frameSize == 0) return std::nullopt;
    // Samples per entry over all channels: 176400 bytes of 16-bit stereo in 100 entries give
    // 176400 / 4 / 100 * 2 = 882. Division comes first, so leftover frames at the end are ignored,
    // and fewer frames than entries leaves the envelope all zero.
    const uint64_t perBucket = dataBytes / frameSize / static_cast<uint64_t>(arraySize) * channels;
    std::vector<int32_t> envelope(static_cast<size_t>(arraySize), 0);
    for (int32_t& entry : envelope) {
        if (perBucket == 0) continue;
        int64_t sum = 0;
        // Widening to 32 bits before abs matters for -32768, whose absolute value does not fit in
        // 16 bits.
        for (uint64_t i = 0; i < perBucket; ++i) sum += std::abs(static_cast<int32_t>(GetInt16(stream)));
        entry = static_cast<int32_t>(sum / static_cast<int64_t>(perBucket));
    }
    return envelope;
}

}  // namespace WendleAudio::Wave
