/*
 * Parses a RIFF/WAVE image held in memory into interleaved float samples, returning a failure that
 * names the file and the problem when a check does not hold. It checks the outer size, walks the
 * chunks to find the format and the data, validates the format fields, then converts sample by
 * sample. Later steps rely on the earlier checks for their bounds and divisors, so the order
 * matters. Reading from disk only loads the bytes and hands them to the same decoder.
 */
#include "engine/audio/WavDecoder.h"

#include <cmath>
#include <cstring>
#include <fstream>

namespace Engine {

namespace {

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Assembles little-endian bytes whatever the host order; the casts come before the shifts so the
// top byte cannot overflow a signed int.
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by the sub-format GUIDs of the extensible form.
constexpr uint8_t kGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Locates a chunk's body, past its 8-byte header; found tells an absent chunk from an empty one.
struct Chunk {
    size_t offset = 0;
    size_t size = 0;
    bool found = false;
};

}  // namespace

Result<ClipSamples> WavDecoder::Decode(const std::vector<uint8_t>& bytes, const std::string& fileName) {
    auto fail = [&](const std::string& what) { return Result<ClipSamples>::Fail(fileName + ": " + what); };
    const size_t fileSize = bytes.size();
    if (fileSize < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return fail("not a RIFF/WAVE file");
    }
    uint32_t riffSize = U32(bytes.data() + 4);
    // The RIFF size counts the bytes after the first 8, so it must cover at least the 4 of "WAVE".
    if (riffSize < 4 || riffSize == 0xFFFFFFFFu) return fail("RIFF size " + std::to_string(riffSize) + " is not usable");
    if (static_cast<uint64_t>(riffSize) > fileSize - 8) {
        return fail("RIFF size " + std::to_string(riffSize) + " runs past the end of the file (" +
                    std::to_string(fileSize) + " bytes)");
    }
    // Bytes after the declared RIFF size are ignored.
    const size_t end = 8 + static_cast<size_t>(riffSize);

    Chunk fmt, data;
    size_t pos = 12;
    while (pos + 8 <= end) {
        const uint8_t* head = bytes.data() + pos;
        uint32_t size = U32(head + 4);
        size_t body = pos + 8;
        // Comparing with the remaining room, rather than adding size to the position, cannot
        // overflow.
        if (static_cast<uint64_t>(size) > end - body) {
            return fail("chunk \"" + std::string(reinterpret_cast<const char*>(head), 4) + "\" of " +
                        std::to_string(size) + " bytes runs past the end of the file");
        }
        Chunk* target = std::memcmp(head, "fmt ", 4) == 0 ? &fmt : std::memcmp(head, "data", 4) == 0 ? &data : nullptr;
        // The first chunk of each kind wins; repeats and unknown chunks are skipped.
        if (target && !target->found) *target = Chunk{body, size, true};
        // Chunks are padded to an even length: a size of 5 moves on by 6.
        pos = body + size + (size & 1u);
    }
    // Checked after the walk, so the two chunks may come in either order.
    if (!fmt.found) return fail("no fmt chunk");
    if (!data.found) return fail("no data chunk");
    if (fmt.size < 16) return fail("fmt chunk of " + std::to_string(fmt.size) + " bytes (at least 16 needed)");
    if (data.size == 0) return fail("empty data chunk");

    const uint8_t* f = bytes.data() + fmt.offset;
    uint16_t format = U16(f);
    uint16_t channels = U16(f + 2);
    uint32_t rate = U32(f + 4);
    uint16_t blockAlign = U16(f + 12);
    uint16_t bits = U16(f + 14);
    if (format == kFormatExtensible) {
        // The GUID starts at byte 24 and takes 16, hence 40 bytes.
        if (fmt.size < 40 || U16(f + 16) < 22) return fail("extensible fmt chunk too short");
        const uint8_t* guid = f + 24;
        if (std::memcmp(guid + 2, kGuidTail, sizeof kGuidTail) != 0) return fail("unknown extensible sub-format");
        // The GUID's first two bytes hold the real format code, so the checks below treat both
        // forms alike.
        format = U16(guid);
    }
    if (channels < 1 || channels > 2) return fail(std::to_string(channels) + " channels (1 or 2 supported)");
    if (rate == 0) return fail("sample rate 0");
    if (rate > 1000000) return fail("sample rate " + std::to_string(rate));
    if (format == kFormatPcm) {
        if (bits != 8 && bits != 16) return fail(std::to_string(bits) + "-bit PCM (8 or 16 supported)");
    } else if (format == kFormatFloat) {
        if (bits != 32) return fail(std::to_string(bits) + "-bit float (32 supported)");
    } else {
        return fail("format " + std::to_string(format) + " (PCM or float supported)");
    }
    // 16-bit stereo gives 2 x 2 = 4. The match also guarantees a non-zero divisor for the frame
    // count and tightly packed samples for the loop.
    const uint32_t expectedAlign = channels * (bits / 8u);
    if (blockAlign != expectedAlign) {
        return fail("block align " + std::to_string(blockAlign) + " (expected " + std::to_string(expectedAlign) + ")");
    }

    ClipSamples out;
    out.channels = channels;
    out.frequency = static_cast<int>(rate);
    // A partial frame at the end is dropped: 10 bytes at 4 per frame give 2 frames.
    const size_t frames = data.size / blockAlign;
    if (frames == 0) return fail("data chunk shorter than one frame");
    // The frame count is stored as an int.
    if (frames > 0x7FFFFFFFu) return fail("too many frames");
    out.frames = static_cast<int>(frames);
    // Bounded by the data chunk, which lies inside the file.
    out.data.resize(frames * channels);
    const uint8_t* d = bytes.data() + data.offset;
    for (size_t i = 0; i < out.data.size(); ++i) {
        if (format == kFormatFloat) {
            float v;
            // Copied bytewise because the sample may not be aligned for a float. Values beyond
            // -1..1 are kept.
            std::memcpy(&v, d + i * 4, 4);
            if (!std::isfinite(v)) return fail("sample " + std::to_string(i / channels) + " is not a finite number");
            out.data[i] = v;
        } else if (bits == 16) {
            // -32768 becomes -1 and 32767 just under 1.
            out.data[i] = static_cast<float>(static_cast<int16_t>(U16(d + i * 2))) / 32768.0f;
        } else {
            // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0, 255 about 0.992.
            out.data[i] = (static_cast<float>(d[i]) - 128.0f) / 128.0f;
        }
    }
    return Result<ClipSamples>::Ok(std::move(out));
}

Result<ClipSamples> WavDecoder::DecodeFile(const std::string& path) {
    // Opening at the end makes tellg return the file size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Result<ClipSamples>::Fail(path + ": cannot open the file");
    std::streamoff size = in.tellg();
    if (size < 0) return Result<ClipSamples>::Fail(path + ": cannot read the file");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.seekg(0);
    // An empty file skips the read and is turned down by Decode as too short.
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        return Result<ClipSamples>::Fail(path + ": cannot read the file");
    }
    return Decode(bytes, path);
}

} // namespace Engine
