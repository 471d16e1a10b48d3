/*
 * Builds WAV files byte by byte in memory and checks what the decoder makes of them, then sends
 * samples through the writer and back. Put and Tag append raw fields, FmtChunk and Chunk wrap them
 * with a tag and size, and Riff joins the chunks under the outer header. Broken files come either
 * from these builders with odd arguments or from patching a good file, and each must give an error
 * that names the file and the cause.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/WavDecoder.h"
#include "engine/audio/WavWriter.h"

using Engine::WavDecoder;

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low bytes of v, least significant first, as RIFF stores numbers: 8000 is 0x1F40, so
// four bytes come out as 40 1F 00 00.
void Put(Bytes& b, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
// Copies exactly four characters, so shorter names must be padded with spaces, as in "fmt " and
// "cue ".
void Tag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// Tests fill this by position, as in {1, 2, 8000, 16, 2}, so reordering the fields would silently
// change the cases.
struct Fmt {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    int blockAlign = -1;  // -1: channels x bytes
};

Bytes FmtChunk(const Fmt& f, uint32_t size = 16) {
    Bytes b;
    Tag(b, "fmt ");
    Put(b, size, 4);
    Put(b, f.format, 2);
    Put(b, f.channels, 2);
    Put(b, f.rate, 4);
    // Stereo 16-bit gives 2 x 16 / 8 = 4. The division truncates: one channel of 4 bits gives 0,
    // which is why the compressed case passes its own value.
    uint16_t align = f.blockAlign >= 0 ? static_cast<uint16_t>(f.blockAlign) : static_cast<uint16_t>(f.channels * f.bits / 8);
    Put(b, f.rate * align, 4);
    Put(b, align, 2);
    Put(b, f.bits, 2);
    // A size above 16 appends zeros for the extension. A size below 16 would not shorten the body,
    // so the short fmt case is built with Chunk instead.
    for (uint32_t i = 16; i < size; ++i) b.push_back(0);
    return b;
}

Bytes Chunk(const char* tag, const Bytes& body) {
    Bytes b;
    Tag(b, tag);
    Put(b, static_cast<uint32_t>(body.size()), 4);
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start on even offsets, so an odd body gets a pad byte that the size field does
    // not count.
    if (body.size() & 1) b.push_back(0);
    return b;
}

Bytes Riff(const std::vector<Bytes>& chunks) {
    Bytes body;
    Tag(body, "WAVE");
    for (const auto& c : chunks) body.insert(body.end(), c.begin(), c.end());
    Bytes b;
    Tag(b, "RIFF");
    // The size covers "WAVE" and the chunks but not the first eight bytes, so a 52-byte file
    // states 44.
    Put(b, static_cast<uint32_t>(body.size()), 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

Bytes Samples16(std::initializer_list<int16_t> values) {
    Bytes b;
    // The cast keeps the two's complement bits: -32768 becomes 0x8000, stored as 00 80.
    for (int16_t v : values) Put(b, static_cast<uint16_t>(v), 2);
    return b;
}

TEST(WavDecoder, EightBitMidpointIsSilenceAndSixteenBitMinimumIsMinusOne) {
    auto eight = WavDecoder::Decode(Riff({FmtChunk({1, 1, 8000, 8}), Chunk("data", {128, 0, 255})}), "a.wav");
    ASSERT_TRUE(eight) << eight.error();
    // Eight-bit samples are unsigned around 128 and scale as (v - 128) / 128, so 0 gives -1 and
    // 255 gives 127/128.
    EXPECT_EQ(eight->data, (std::vector<float>{0.0f, -1.0f, 127.0f / 128.0f}));
    EXPECT_EQ(eight->frequency, 8000);

    auto sixteen = WavDecoder::Decode(Riff({FmtChunk({}), Chunk("data", Samples16({-32768, 16384, 0}))}), "b.wav");
    ASSERT_TRUE(sixteen) << sixteen.error();
    EXPECT_EQ(sixteen->data, (std::vector<float>{-1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(sixteen->frames, 3);
}

TEST(WavDecoder, FloatSamplesAreKeptAsStoredInStereoOrderAlsoInTheExtensibleForm) {
    Bytes data;
    for (float f : {0.125f, -0.75f, 1.5f, 0.0f}) {
        uint32_t raw;
        std::memcpy(&raw, &f, 4);
        Put(data, raw, 4);
    }
    // The data chunk comes before fmt here, so samples can't be interpreted until the whole chunk
    // list is known. The 1.5 checks that float input is not clamped.
    auto plain = WavDecoder::Decode(Riff({Chunk("data", data), FmtChunk({3, 2, 22050, 32})}), "c.wav");
    ASSERT_TRUE(plain) << plain.error();
    EXPECT_EQ(plain->data, (std::vector<float>{0.125f, -0.75f, 1.5f, 0.0f}));
    EXPECT_EQ(plain->channels, 2);
    EXPECT_EQ(plain->frames, 2);

    Bytes ext = FmtChunk({0xFFFE, 2, 22050, 32}, 40);
    // The extension starts after the 8-byte chunk header and the 16 base bytes, at offset 24. The
    // sub-format begins at 32, and the 14-byte tail from 34 ends at 48, exactly the end of a
    // 40-byte fmt chunk.
    size_t at = 8 + 16;
    ext[at] = 22;                    // extension size
    ext[at + 8] = 3;                 // sub-format: float
    const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    std::memcpy(&ext[at + 10], tail, sizeof tail);
    auto extensible = WavDecoder::Decode(Riff({ext, Chunk("LIST", {1, 2, 3}), Chunk("data", data)}), "d.wav");
    ASSERT_TRUE(extensible) << extensible.error();
    EXPECT_EQ(extensible->data, plain->data);
}

TEST(WavDecoder, UnknownAndOddSizedChunksAreSkipped) {
    // Both skipped chunks have odd sizes, 1 and 5. A reader that ignored the pad byte would look
    // for the next tag one byte too early.
    auto r = WavDecoder::Decode(Riff({Chunk("junk", {9}), FmtChunk({}), Chunk("cue ", {1, 2, 3, 4, 5}),
                                      Chunk("data", Samples16({100}))}),
                                "e.wav");
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->frames, 1);
}

// The message is a fragment that must appear somewhere in the error, not its full text.
struct HostileCase {
    const char* name;
    Bytes file;
    const char* message;
};

// Takes the bytes by value, so patching leaves kGood intact for the other cases. The four bytes
// from at must already exist, since nothing is resized.
Bytes WithU32(Bytes b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
    return b;
}

const Bytes kGood = Riff({FmtChunk({}), Chunk("data", Samples16({1, 2, 3, 4}))});
// Offsets in kGood: RIFF size at 4, fmt size at 16, data size at 40.

std::vector<HostileCase> HostileCases() {
    // Cuts the 52 bytes to 49 without touching the sizes, so both the RIFF and the data size now
    // claim more than is there.
    Bytes truncated = kGood;
    truncated.resize(truncated.size() - 3);
    Bytes shortFmt = Riff({Chunk("fmt ", Bytes(12, 0)), Chunk("data", Samples16({1}))});
    // Each entry breaks one thing where it can, so the message shows which check fired.
    // RiffPastTheEnd states 52 bytes where 44 follow, and BadBlockAlign states 2 where stereo
    // 16-bit needs 4. NoChannels passes an align of 2 because the computed one would be 0 as well.
    return {
        {"NotRiff", Bytes{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF/WAVE file"},
        {"Empty", Bytes{}, "not a RIFF/WAVE file"},
        {"RiffSizeZero", WithU32(kGood, 4, 0), "RIFF size 0"},
        {"RiffSizeAllOnes", WithU32(kGood, 4, 0xFFFFFFFFu), "RIFF size 4294967295"},
        {"RiffPastTheEnd", WithU32(kGood, 4, static_cast<uint32_t>(kGood.size())), "runs past the end of the file"},
        {"DataPastTheEnd", WithU32(kGood, 40, 100), "chunk \"data\" of 100 bytes runs past the end"},
        {"TruncatedFile", truncated, "runs past the end"},
        {"DataSizeAllOnes", WithU32(kGood, 40, 0xFFFFFFFFu), "runs past the end"},
        {"DataSizeZero", Riff({FmtChunk({}), Chunk("data", {})}), "empty data chunk"},
        {"FmtUnder16Bytes", shortFmt, "fmt chunk of 12 bytes"},
        {"NoChannels", Riff({FmtChunk({1, 0, 8000, 16, 2}), Chunk("data", Samples16({1}))}), "0 channels"},
        {"ThreeChannels", Riff({FmtChunk({1, 3, 8000, 16}), Chunk("data", Samples16({1, 2, 3}))}), "3 channels"},
        {"BadBlockAlign", Riff({FmtChunk({1, 2, 8000, 16, 2}), Chunk("data", Samples16({1, 2}))}), "block align 2"},
        {"RateZero", Riff({FmtChunk({1, 1, 0, 16}), Chunk("data", Samples16({1}))}), "sample rate 0"},
        {"NoDataChunk", Riff({FmtChunk({})}), "no data chunk"},
        {"NoFmtChunk", Riff({Chunk("data", Samples16({1}))}), "no fmt chunk"},
        {"TwentyFourBit", Riff({FmtChunk({1, 1, 8000, 24}), Chunk("data", {1, 2, 3})}), "24-bit PCM"},
        {"Compressed", Riff({FmtChunk({2, 1, 8000, 4, 1}), Chunk("data", {1})}), "format 2"},
        {"NotFinite", Riff({FmtChunk({3, 1, 8000, 32}), Chunk("data", {0, 0, 0xC0, 0x7F})}), "not a finite number"},
    };
}

class HostileWav : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileWav, IsAnErrorNamingTheFile) {
    auto r = WavDecoder::Decode(GetParam().file, "content/audio/bad.wav");
    ASSERT_FALSE(r);
    // rfind with position 0 can match only at the start, so the error must begin with the file
    // name.
    EXPECT_EQ(r.error().rfind("content/audio/bad.wav: ", 0), 0u) << r.error();
    EXPECT_NE(r.error().find(GetParam().message), std::string::npos) << r.error();
}

INSTANTIATE_TEST_SUITE_P(Files, HostileWav, ::testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WavDecoder, AFileThatIsMissingIsAnErrorNamingIt) {
    auto r = WavDecoder::DecodeFile("/nonexistent/clip.wav");
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("/nonexistent/clip.wav"), std::string::npos);
}

TEST(WavWriter, WritesSixteenBitStereoThatReadsBackClamped) {
    std::string path = (std::filesystem::path(::testing::TempDir()) / "bonehold_writer.wav").string();
    Engine::WavWriter writer;
    ASSERT_TRUE(writer.Open(path, 48000));
    // Three interleaved stereo frames; the second lies outside the range on both channels.
    const float frames[] = {0.5f, -0.5f, 2.0f, -2.0f, 0.0f, 1.0f};
    writer.Write(frames, 3);
    ASSERT_TRUE(writer.Close());
    auto r = WavDecoder::DecodeFile(path);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(r->channels, 2);
    EXPECT_EQ(r->frequency, 48000);
    ASSERT_EQ(r->frames, 3);
    // One 16-bit step is 1/32768, about 3e-5, so this tolerance allows for rounding but not for a
    // wrong scale.
    EXPECT_NEAR(r->data[0], 0.5f, 1e-4f);
    EXPECT_NEAR(r->data[1], -0.5f, 1e-4f);
    EXPECT_NEAR(r->data[2], 32767.0f / 32768.0f, 1e-6f);
    // The clamp is symmetric: -2 is stored as -32767, not as the lowest 16-bit value, -32768.
    EXPECT_NEAR(r->data[3], -32767.0f / 32768.0f, 1e-6f);
    std::filesystem::remove(path);
}

TEST(WavWriter, AFileThatCannotBeWrittenIsAClearError) {
    Engine::WavWriter writer;
    auto r = writer.Open("/nonexistent-dir/mix.wav", 48000);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().find("/nonexistent-dir/mix.wav"), std::string::npos);
}

}  // namespace
