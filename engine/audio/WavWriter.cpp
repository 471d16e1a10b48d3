/*
 * Converts stereo float frames to 16-bit samples and appends them to a file behind a 44-byte
 * header. Open writes that header with a data size of zero, Write appends samples and counts
 * frames, and Close goes back to the start to write the header again with the real size. Write
 * returns nothing: a failed write leaves its mark on the stream, and Close reports it.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <vector>

namespace Engine {

namespace {
constexpr size_t kHeaderBytes = 44;
// Stores the low bytes of v lowest first, whatever the host's byte order: 48000 (0xBB80) in 4
// bytes becomes 80 BB 00 00.
void Put(char* at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::array<char, kHeaderBytes> Header(int sampleRate, uint32_t dataBytes) {
    std::array<char, kHeaderBytes> h{};
    std::memcpy(h.data(), "RIFF", 4);
    // This size leaves out the 8 bytes of the tag and the size field themselves, hence 44 - 8 =
    // 36.
    Put(h.data() + 4, 36 + dataBytes, 4);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    Put(h.data() + 16, 16, 4);
    Put(h.data() + 20, 1, 2);  // PCM
    Put(h.data() + 22, 2, 2);  // stereo
    Put(h.data() + 24, static_cast<uint32_t>(sampleRate), 4);
    Put(h.data() + 28, static_cast<uint32_t>(sampleRate) * 4, 4);
    Put(h.data() + 32, 4, 2);
    Put(h.data() + 34, 16, 2);
    std::memcpy(h.data() + 36, "data", 4);
    Put(h.data() + 40, dataBytes, 4);
    return h;
}
}  // namespace

WavWriter::~WavWriter() {
    // The result is dropped here, so a caller that must know whether the file is complete has to
    // call Close itself.
    if (_out.is_open()) (void)Close();
}

Result<Unit> WavWriter::Open(const std::string& path, int sampleRate) {
    _path = path;
    _frames = 0;
    _out.open(path, std::ios::binary | std::ios::trunc);
    if (!_out) return Fail("cannot write " + path);
    auto header = Header(sampleRate, 0);
    _out.write(header.data(), static_cast<std::streamsize>(header.size()));
    _out.flush();
    if (!_out) return Fail("cannot write " + path);
    _rate = sampleRate;
    return Ok();
}

void WavWriter::Write(const float* interleavedStereo, int frames) {
    if (!_out.is_open() || frames <= 0) return;
    std::vector<char> buf(static_cast<size_t>(frames) * 4);
    for (int i = 0; i < frames * 2; ++i) {
        float v = std::clamp(interleavedStereo[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps +1.0 within int16_t; -1.0 becomes -32767.
        auto s = static_cast<int16_t>(std::lrint(v * 32767.0f));
        buf[static_cast<size_t>(i) * 2] = static_cast<char>(s & 0xFF);
        buf[static_cast<size_t>(i) * 2 + 1] = static_cast<char>((s >> 8) & 0xFF);
    }
    _out.write(buf.data(), static_cast<std::streamsize>(buf.size()));
    _frames += frames;
}

Result<Unit> WavWriter::Close() {
    if (!_out.is_open()) return Fail("no file open");
    uint64_t bytes = static_cast<uint64_t>(_frames) * 4;
    // The header stores 36 + bytes in 32 bits, so a larger total would wrap.
    bool ok = static_cast<bool>(_out) && bytes <= 0xFFFFFFFFull - 36;
    if (ok) {
        auto header = Header(_rate, static_cast<uint32_t>(bytes));
        _out.seekp(0);
        _out.write(header.data(), static_cast<std::streamsize>(header.size()));
        _out.flush();
        ok = static_cast<bool>(_out);
    }
    _out.close();
    if (!ok) return Fail("cannot finish writing " + _path);
    return Ok();
}

} // namespace Engine
