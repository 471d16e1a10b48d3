/*
 * Builds WAVE files byte by byte in memory and checks what Reader gets out of them, from
 * well-formed files to cut, contradictory and randomly altered ones. The helpers nest: Put16 and
 * Put32 fill chunk bodies, Chunk adds the header, and Riff wraps the finished chunks. Tests pass
 * the result to the reader as a string stream, or as a temporary file where extension and path
 * matter. The last tests start from finished cue lists and check how ApplyMarks turns labels into
 * section marks or an error text.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "game/presentation/music/MusicMarks.h"
#include "game/presentation/music/WaveReader.h"
#include "tests/support/CapturedLog.h"

namespace {

using WendleAudio::Wave::Cue;
using WendleAudio::Wave::Metadata;
using WendleAudio::Wave::Reader;

// RIFF numbers are little-endian, so the low byte goes first; bits above the lowest 16 are
// dropped.
void Put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}
// A chunk with its RIFF pad byte when `pad` and the body is odd.
std::string Chunk(const std::string& id, const std::string& body, bool pad = true) {
    std::string s = id;
    // The size counts the body alone. The pad byte is left out of it, so a reader has to work out
    // from an odd size that one more byte follows.
    Put32(s, static_cast<uint32_t>(body.size()));
    s += body;
    if (pad && body.size() % 2) s.push_back('\0');
    return s;
}
// The byte rate and block align are derived from the arguments: mono, 8000 and 16 bits give 16000
// and 2. Zero channels or a zero rate therefore carry through to these fields, which the hostile
// cases use.
std::string Fmt(uint32_t channels = 1, uint32_t rate = 8000, uint32_t bits = 16, const char* id = "fmt ") {
    std::string b;
    Put16(b, 1);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * bits / 8);
    Put16(b, channels * bits / 8);
    Put16(b, bits);
    return Chunk(id, b);
}
// Each point takes 24 bytes after the 4-byte count, the figure by which the hostile tests bound
// the number of cues. The position is written twice, as the play order position and as the sample
// offset.
std::string Cues(const std::vector<std::pair<uint32_t, uint32_t>>& points) {
    std::string b;
    Put32(b, static_cast<uint32_t>(points.size()));
    for (const auto& [id, position] : points) {
        Put32(b, id);
        Put32(b, position);
        b += "data";
        Put32(b, 0);
        Put32(b, 0);
        Put32(b, position);
    }
    return Chunk("cue ", b);
}
// A label refers to its cue by id and ends with a NUL, so the body is 4 + text + 1 bytes: 9 for
// "Loop", which is padded, and 10 for "Intro", which is not.
std::string Label(uint32_t id, const std::string& text) {
    std::string b;
    Put32(b, id);
    b += text;
    b.push_back('\0');
    return Chunk("labl", b);
}
std::string List(const std::string& type, const std::string& body, bool pad = true) {
    return Chunk("LIST", type + body, pad);
}
std::string Data(const std::vector<int16_t>& samples) {
    std::string b;
    for (int16_t v : samples) Put16(b, static_cast<uint16_t>(v));
    return Chunk("data", b);
}
std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    // The RIFF size also covers the four bytes of "WAVE", but not the 8-byte header before them.
    Put32(s, static_cast<uint32_t>(chunks.size() + 4));
    return s + "WAVE" + chunks;
}
Metadata Read(const std::string& bytes) {
    std::istringstream in(bytes);
    return Reader::GetMetadata(in, "test.wav");
}
// Two different markers keep a missing cue list apart from a list without this id when a test
// fails.
std::string NameOf(const Metadata& m, uint32_t id) {
    if (!m.cues) return "<no cues>";
    for (const Cue& c : *m.cues)
        if (c.ID == id) return c.name;
    return "<missing>";
}

const std::vector<int16_t> kTenSamples(10, 0);

TEST(WaveReader, ReadsFormatCuesAndTheirLabelsSkippingNotesAndPadBytes) {
    // "Intro" + NUL is odd: its label is padded.
    const std::string note = Chunk("note", std::string("\x01\0\0\0hello", 9));
    const std::string file =
        Riff(Fmt() + Data(kTenSamples) + Cues({{1, 100}, {2, 500}}) + List("adtl", note + Label(1, "Intro") + Label(2, "Loop")));
    const Metadata m = Read(file);
    // 20 data bytes at 2 bytes per sample are 10 samples, and 10 / 8000 = 0.00125 s. The
    // dataChunkID is "data" read as a little-endian number.
    EXPECT_EQ(m.GetAllMetadataAsString(),
              "test.wav\nDuration: 0.00125 s\nSize: " + std::to_string(file.size()) +
                  "\nRiff type ID: WAVE\nCompression code: 1\nChannel count: 1\nSample rate: 8000\n"
                  "Avg bytes per sec: 16000\nBlock align: 2\nBitrate: 16\nSample count: 10\nCues:\n"
                  " - ID: 1 - Name: Intro - Position: 100 - dataChunkID: 1635017060\n"
                  " - ID: 2 - Name: Loop - Position: 500 - dataChunkID: 1635017060\n");
}

TEST(WaveReader, LabelsNameTheCuePointWithTheirIdWhateverTheirOrder) {
    const Metadata m =
        Read(Riff(Fmt() + Cues({{1, 100}, {2, 500}}) + List("adtl", Label(2, "Loop") + Label(7, "Stray") + Label(1, "Intro"))));
    ASSERT_TRUE(m.cues);
    EXPECT_EQ((*m.cues)[0].ID, 1u);
    EXPECT_EQ((*m.cues)[0].name, "Intro");
    EXPECT_EQ((*m.cues)[1].ID, 2u);
    EXPECT_EQ((*m.cues)[1].name, "Loop");
}

TEST(WaveReader, AnOddChunkIsFollowedByItsPadByte) {
    // An odd "LIST" of another type before the cue chunk, and an odd 8-bit data chunk.
    const std::string oddInfo = List("INFO", "abc");
    const std::string oddData = Chunk("data", "xyz");
    const Metadata m = Read(Riff(Fmt(1, 8000, 8) + oddInfo + oddData + Cues({{1, 4}}) + List("adtl", Label(1, "Intro"))));
    EXPECT_EQ(m.sampleCount, 3u);
    EXPECT_EQ(NameOf(m, 1), "Intro");
}

TEST(WaveReader, ChunkIdsAreComparedUpperCased) {
    const Metadata m = Read(Riff(Fmt(2, 16000, 16, "FMT ") + Data(kTenSamples)));
    EXPECT_EQ(m.channelCount, 2u);
    EXPECT_EQ(m.sampleRate, 16000u);
    // Stereo at 16 bits uses 4 bytes per sample frame, so 20 bytes give 5.
    EXPECT_EQ(m.sampleCount, 5u);
    EXPECT_EQ(m.GetAllMetadataAsString().substr(m.GetAllMetadataAsString().size() - 7), "No cues");
}

class WaveFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // directory, which TearDown deletes as a whole.
        dir = std::filesystem::temp_directory_path() / ("bonehold-wave-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& bytes) {
        const auto path = dir / name;
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }
    TestSupport::CapturedLog log;
    std::filesystem::path dir;
};

TEST_F(WaveFiles, OnlyWavAndBwfFilesAreReadAndAMissingFileIsAnError) {
    const std::string bytes = Riff(Fmt() + Data(kTenSamples));
    auto wav = Reader::GetMetadata(Write("a.wav", bytes));
    ASSERT_TRUE(wav);
    EXPECT_EQ(wav->filename, "a.wav");
    EXPECT_TRUE(Reader::GetMetadata(Write("b.bwf", bytes)));
    // Unlike chunk ids, the extension is compared with its case, so .WAV is refused although the
    // bytes are valid.
    EXPECT_FALSE(Reader::GetMetadata(Write("c.WAV", bytes)));
    EXPECT_TRUE(log.sink->Contains("Only extensions .wav and .bwf are supported for reading metadata: "));
    // The extension is accepted here, so the failure comes from opening the file.
    EXPECT_FALSE(Reader::GetMetadata((dir / "none.wav").string()));
    EXPECT_TRUE(log.sink->Contains("Couldn't locate file: "));
}

TEST(WaveEnvelope, AveragesTheAbsoluteSamplesOfEachBucket) {
    std::vector<int16_t> samples(1000);
    // Bucket k holds samples 100k to 100k + 99, which are all +10k or -10k in turn. Without
    // absolute values each bucket would average to 0.
    for (int i = 0; i < 1000; ++i) samples[static_cast<size_t>(i)] = static_cast<int16_t>((i % 2 ? -1 : 1) * (i / 100) * 10);
    std::istringstream in(Riff(Fmt() + Cues({{1, 0}}) + Data(samples)));
    auto envelope = Reader::GetDataChunk(in, 10);
    ASSERT_TRUE(envelope);
    EXPECT_EQ(*envelope, (std::vector<int32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
}

// The bytes are built once when the suite is registered, and every case runs through both the
// metadata and the envelope reader.
struct HostileCase {
    const char* name;
    std::string bytes;
};

class HostileWave : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileWave, ReadsShortWithoutAllocatingPastTheFile) {
    const std::string& bytes = GetParam().bytes;
    const Metadata m = Read(bytes);
    if (m.cues) {
        // A cue needs 24 bytes in the file, so a larger list could only come from trusting the
        // declared count.
        EXPECT_LE(m.cues->size() * 24, bytes.size());
        for (const Cue& c : *m.cues) EXPECT_LE(c.name.size(), bytes.size());
    }
    EXPECT_TRUE(std::isfinite(m.duration));
    std::istringstream in(bytes);
    auto envelope = Reader::GetDataChunk(in, 4);
    if (envelope) {
        // An envelope may be refused, but one that is returned has exactly the requested number of
        // buckets.
        EXPECT_EQ(envelope->size(), 4u);
    }
}

// The chunk announces 4 bytes and the file ends right there, where the cue count should be.
std::string CutBeforeCueCount() { return Riff(Fmt()) + "cue " + std::string("\x04\0\0\0", 4); }
std::string ShortLabel() {
    std::string tiny = "labl";
    // Size 2 is too small for the 4-byte cue id, so the reader has to step over this label by its
    // size to find the next one.
    Put32(tiny, 2);
    tiny += "ab";
    return Riff(Fmt() + Cues({{1, 0}}) + List("adtl", tiny + Label(1, "Intro")));
}
std::string SubChunkPastList() {
    std::string big = "labl";
    // The declared size is almost 4 GiB while only 9 bytes follow, which tests that a length is
    // bounded by the list.
    Put32(big, 0xFFFFFFF0u);
    Put32(big, 1);
    big += "Intro";
    return Riff(Fmt() + Cues({{1, 0}}) + List("adtl", big));
}
std::string RateZero() { return Riff(Fmt(1, 0) + Data(kTenSamples)); }
// Zero channels make the block align 0, the divisor for turning data bytes into samples.
std::string FrameSizeZero() { return Riff(Fmt(0, 8000, 16) + Data(kTenSamples)); }

INSTANTIATE_TEST_SUITE_P(Cases, HostileWave,
                         ::testing::Values(HostileCase{"CutBeforeTheCueCount", CutBeforeCueCount()},
                                           HostileCase{"LabelUnderFourBytes", ShortLabel()},
                                           HostileCase{"SubChunkPastTheList", SubChunkPastList()},
                                           HostileCase{"SampleRateZero", RateZero()},
                                           HostileCase{"FrameSizeZero", FrameSizeZero()},
                                           HostileCase{"Empty", std::string()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaveHostile, TheDeclaredCountsAreBoundedAndTheOddCasesKeepTheirRules) {
    // The fallback holds one cue, so an absent list fails as well: the cut file must give a list
    // that is present and empty.
    EXPECT_FALSE(Read(CutBeforeCueCount()).cues.value_or(std::vector<Cue>{1}).size()) << "no cue from a cut file";
    EXPECT_EQ(NameOf(Read(ShortLabel()), 1), "Intro") << "the short label is skipped, the next one read";
    EXPECT_EQ(Read(RateZero()).duration, 0.0f);
    std::istringstream frameless(FrameSizeZero());
    // No envelope is returned when the frame size is 0, nor below when zero buckets are requested
    // from a good file.
    EXPECT_FALSE(Reader::GetDataChunk(frameless, 4));
    std::istringstream fine(Riff(Fmt() + Data(kTenSamples)));
    EXPECT_FALSE(Reader::GetDataChunk(fine, 0));
    std::istringstream empty("");
    // Bytes past the end read as 0xFF, so a size read there becomes the largest 32-bit value and
    // has to be bounded before it is used.
    EXPECT_EQ(Reader::GetByte(empty), 0xFF);
    EXPECT_EQ(Reader::GetUInt(empty, 4), 0xFFFFFFFFu);
}

TEST(WaveHostile, ARunawayChunkListStopsAfterThe1001stChunk) {
    TestSupport::CapturedLog log;
    std::string chunks;
    // Each chunk is just an 8-byte header and the list is well formed, so it is the number of
    // chunks that stops the reader.
    for (int i = 0; i < 1100; ++i) chunks += Chunk("junk", "");
    Read(Riff(chunks));
    EXPECT_TRUE(log.sink->Contains("Cancelled infinite loop upon reading wave file metadata..."));
}

TEST(WaveHostile, TwentyThousandSeededMutationsReadWithoutCrashHangOrOversizedAllocation) {
    const std::string seed = Riff(Fmt() + Data(kTenSamples) + Cues({{1, 100}, {2, 500}}) +
                                  List("adtl", Label(1, "Intro") + Label(2, "Loop")));
    TestSupport::CapturedLog log;
    // The fixed seed gives the same sequence of files on each run, so the round number printed by
    // a failed assertion identifies one input. Adding or moving a draw changes the files of later
    // rounds.
    std::mt19937 random(41);
    for (int round = 0; round < 20000; ++round) {
        std::string bytes = seed;
        const int edits = 1 + static_cast<int>(random() % 4);
        // A cut at position 0 empties the string; the loop must then end, as the next position is
        // taken modulo the size.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const size_t at = random() % bytes.size();
            // One choice in five flips a bit, one cuts the file short, and three overwrite four
            // bytes, since wrong sizes reach the most length checks.
            switch (random() % 5) {
            case 0: bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8))); break;
            case 1: bytes.resize(at); break;
            case 2:
            case 3:
            case 4: {
                // A size field (or any four bytes) set to 0, an odd value or 0xFFFFFFFF.
                const uint32_t values[] = {0u, 1u, 0xFFFFFFFFu, static_cast<uint32_t>(random()) | 1u};
                const uint32_t v = values[random() % 4];
                // Written low byte first like a real size field, and stopped at the end of the
                // file so that the edit never lengthens it.
                for (size_t k = 0; k < 4 && at + k < bytes.size(); ++k) bytes[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
                break;
            }
            }
        }
        const Metadata m = Read(bytes);
        if (m.cues) {
            ASSERT_LE(m.cues->size() * 24, bytes.size()) << round;
        }
        std::istringstream in(bytes);
        // The result is ignored: an envelope or none is fine, as long as the call returns.
        Reader::GetDataChunk(in, 8);
    }
}

TEST(MusicMarks, CueLabelsGiveTheSectionsTheirMarksAndDurations) {
    Metadata m;
    m.cues = std::vector<Cue>{{1, "Intro.intro", 0, 0}, {2, "Intro.start", 8000, 0}, {3, "Intro.end", 24000, 0},
                              {4, "Intro.stop", 28000, 0}};
    WendleAudio::MusicSystem::DynamicMusicSystem::Track track;
    track.name = "drums";
    track.sections.push_back({});
    track.sections[0].name = "Intro";
    // An empty result means success. Labels are the section name, a dot and the mark; the
    // differences 8000, 16000 and 4000 at 8000 per second give the durations below.
    EXPECT_EQ(WendleAudio::MusicSystem::ApplyMarks(track, m, 30000, 8000), "");
    EXPECT_EQ(track.sections[0].start, 8000);
    EXPECT_EQ(track.sections[0].introDuration, 1.0);
    EXPECT_EQ(track.sections[0].mainDuration, 2.0);
    EXPECT_EQ(track.sections[0].outroDuration, 0.5);
}

struct BadMarks {
    const char* name;
    std::vector<Cue> cues;
    const char* error;
};

class MusicMarksErrors : public ::testing::TestWithParam<BadMarks> {};

TEST_P(MusicMarksErrors, NameTheTrackAndSection) {
    Metadata m;
    m.cues = GetParam().cues;
    WendleAudio::MusicSystem::DynamicMusicSystem::Track track;
    track.name = "calm";
    track.sections.push_back({});
    track.sections[0].name = "Loop";
    // The whole text is compared, as it has to lead to the one track, section and label at fault.
    // The clip has 1000 samples, so the stop mark at 1001 in the last case lies outside it.
    EXPECT_EQ(WendleAudio::MusicSystem::ApplyMarks(track, m, 1000, 8000), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicMarksErrors,
    ::testing::Values(
        BadMarks{"Missing", {{1, "Loop.intro", 0, 0}, {2, "Loop.start", 10, 0}, {3, "Loop.stop", 30, 0}},
                 "track \"calm\" section \"Loop\": no cue labelled \"Loop.end\""},
        BadMarks{"OutOfOrder",
                 {{1, "Loop.intro", 0, 0}, {2, "Loop.start", 50, 0}, {3, "Loop.end", 40, 0}, {4, "Loop.stop", 60, 0}},
                 "track \"calm\" section \"Loop\": \"Loop.end\" comes before \"Loop.start\""},
        BadMarks{"PastTheEnd",
                 {{1, "Loop.intro", 0, 0}, {2, "Loop.start", 50, 0}, {3, "Loop.end", 900, 0}, {4, "Loop.stop", 1001, 0}},
                 "track \"calm\" section \"Loop\": \"Loop.stop\" at 1001 lies past the clip's end (1000 samples)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
