/*
 * Checks what a playing source puts into the output, sample by sample: start position, looping,
 * pitch, resampling, channel order, volume and refused values. A ramp clip, whose sample value
 * equals its frame index, shows which clip frame was read, and a constant clip shows when the
 * voice sounds and how loud. Output collects across steps, so frame numbers count from the start
 * of the test; the default setup adds 160 frames a step at 8 kHz. The last test renders the same
 * scene twice and compares the bytes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/audio/AudioListener.h"
#include "tests/support/OfflineAudio.h"

using TestSupport::OfflineAudio;

namespace {

TEST(Playback, ATimeSamplesSetWhileStoppedIsWhereTheNextPlayStartsAndStopRewinds) {
    OfflineAudio a;
    auto* s = a.AddSource("s", OfflineAudio::RampClip(16000, 8000));
    // Set before Play, with no voice running, so the position has to be kept by the source itself
    // until the voice starts.
    s->SetTimeSamples(8000);
    EXPECT_EQ(s->timeSamples(), 8000);
    s->Play();
    a.Step(1);
    EXPECT_EQ(a.Left(0), 8000.0f);
    EXPECT_EQ(a.Left(159), 8159.0f);
    EXPECT_EQ(s->timeSamples(), 8160);
    // 8160 frames at 8000 a second are 1.02 s.
    EXPECT_FLOAT_EQ(s->time(), 1.02f);
    s->Stop();
    EXPECT_EQ(s->timeSamples(), 0);
    s->Play();
    a.Step(1);
    // Frame 160 is the first of the second step; it reads ramp value 0 because Stop also cleared
    // the position set earlier.
    EXPECT_EQ(a.Left(160), 0.0f) << "after Stop the next play starts from the beginning";
    EXPECT_EQ(a.Left(161), 1.0f);
}

TEST(Playback, ALoopingClipWrapsWithoutDroppingOrDoublingAFrame) {
    // One step is exactly 250 frames, so the 100-frame clip wraps twice within a single mix, at
    // 100 and 200, and ends halfway through its third pass.
    OfflineAudio a(8000, 250.0f / 8000.0f);
    auto* s = a.AddSource("s", OfflineAudio::RampClip(100, 8000));
    s->SetLoop(true);
    s->Play();
    a.Step(1);
    ASSERT_EQ(a.frames(), 250u);
    for (size_t i = 0; i < 250; ++i) ASSERT_EQ(a.Left(i), static_cast<float>(i % 100)) << "frame " << i;
    EXPECT_TRUE(s->isPlaying());
}

struct LengthCase {
    const char* name;
    float pitch;
    // The expected length in output frames: 8000 clip frames at 8 kHz are one second, 48000 frames
    // at 48 kHz, and pitch 2 halves that to 24000. Direction does not matter, so -1 gives 48000
    // again.
    size_t frames;
};

class PlaybackLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(PlaybackLength, AnEightKilohertzSecondLastsItsResampledLengthAt48kHz) {
    OfflineAudio a(48000, 0.02f);
    auto* s = a.AddSource("s", OfflineAudio::ConstantClip(0.5f, 8000, 8000));
    s->SetPitch(GetParam().pitch);
    s->Play();
    // 1.2 s is longer than the longest case, which leaves silence after the clip to show where it
    // ends.
    a.StepSeconds(1.2f);
    size_t sounding = 0;
    // The clip is a constant 0.5, so each non-zero frame is one in which the voice sounded.
    for (size_t i = 0; i < a.frames(); ++i) sounding += a.Left(i) != 0.0f;
    EXPECT_EQ(sounding, GetParam().frames);
    EXPECT_NE(a.Left(GetParam().frames - 1), 0.0f);
    EXPECT_EQ(a.Left(GetParam().frames), 0.0f);
    EXPECT_FALSE(s->isPlaying());
}

const LengthCase kLengths[] = {
    {"PitchOne", 1.0f, 48000},
    {"PitchTwo", 2.0f, 24000},
    {"PitchMinusOne", -1.0f, 48000},
};
INSTANTIATE_TEST_SUITE_P(Pitches, PlaybackLength, ::testing::ValuesIn(kLengths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Playback, UpsamplingInterpolatesLinearlyBetweenClipFrames) {
    OfflineAudio a(48000, 0.02f);
    auto* s = a.AddSource("s", OfflineAudio::RampClip(8000, 8000));
    s->Play();
    a.Step(1);
    // One output frame moves 8000 / 48000 = 1/6 of a clip frame, so between ramp values 0 and 1
    // output frame 3 reads 0.5.
    for (int i = 0; i < 12; ++i) EXPECT_FLOAT_EQ(a.Left(static_cast<size_t>(i)), static_cast<float>(i) / 6.0f) << i;
}

TEST(Playback, ANegativePitchPlaysTheClipReversedFromItsEnd) {
    OfflineAudio a;
    auto* s = a.AddSource("s", OfflineAudio::RampClip(300, 8000));
    // No position is set: with a negative pitch the voice starts at the last frame, 299, instead
    // of at 0, where it would end at once.
    s->SetPitch(-1.0f);
    s->Play();
    // Two steps are 320 frames, enough for the 300 of the clip and some silence behind it.
    a.Step(2);
    for (size_t i = 0; i < 300; ++i) ASSERT_EQ(a.Left(i), static_cast<float>(299 - i)) << "frame " << i;
    EXPECT_EQ(a.Left(300), 0.0f);
    EXPECT_FALSE(s->isPlaying());
}

TEST(Playback, AStereoClipKeepsItsChannelOrder) {
    OfflineAudio a;
    auto clip = Engine::AudioClip::Create("stereo", 400, 2, 8000);
    std::vector<float> data;
    // Samples are interleaved, left then right, so 400 frames need 800 floats.
    for (int i = 0; i < 400; ++i) {
        data.push_back(0.25f);
        data.push_back(-0.5f);
    }
    ASSERT_TRUE(clip->SetData(data));
    a.AddSource("s", clip)->Play();
    a.Step(1);
    EXPECT_EQ(a.Left(10), 0.25f);
    EXPECT_EQ(a.Right(10), -0.5f);
}

TEST(Playback, VolumeAndMuteScaleTheVoice) {
    OfflineAudio a;
    auto* s = a.AddSource("s", OfflineAudio::ConstantClip(0.5f, 8000, 8000));
    s->SetVolume(0.5f);
    s->Play();
    a.Step(1);
    // Muting scales the voice to zero without ending it, and takes effect from frame 160, where
    // the next step begins.
    s->SetMute(true);
    a.Step(1);
    EXPECT_EQ(a.Left(0), 0.25f);
    EXPECT_EQ(a.Left(160), 0.0f);
    EXPECT_TRUE(s->isPlaying()) << "a muted voice plays on";
}

TEST(Playback, ValuesThatAreNotFiniteAreRefusedWithOneWarningAndTheOldValueKept) {
    OfflineAudio a;
    auto* s = a.AddSource("s", OfflineAudio::ConstantClip(0.5f, 8000, 8000));
    s->SetVolume(0.5f);
    s->SetVolume(NAN);
    s->SetPitch(INFINITY);
    // The third refused value; with the volume and the pitch that makes three refusals but one
    // warning.
    s->transform().SetPosition({NAN, 0, 0});
    // Full spatial blend makes the position matter, so a NaN that got through would show up in the
    // samples checked below.
    s->SetSpatialBlend(1.0f);
    s->Play();
    a.Step(2);
    EXPECT_EQ(s->volume(), 0.5f);
    EXPECT_EQ(s->pitch(), 1.0f);
    EXPECT_EQ(a.captured.sink->Count(Engine::LogType::Warning), 1u);
    for (size_t i = 0; i < a.frames(); ++i) ASSERT_TRUE(std::isfinite(a.Left(i)) && std::isfinite(a.Right(i))) << i;
    EXPECT_GT(a.Left(100), 0.0f) << "still heard, from its last good position";
}

TEST(Playback, TwoOfflineRendersOfTheSameCallsAreBitIdentical) {
    // Builds a fresh world on each call, so the second run inherits nothing from the first. The
    // uneven pitch, the 22050 to 48000 Hz resampling and a source moving from x = 3 to -2.8 put
    // the interpolation and the spatial maths to work.
    auto render = [] {
        OfflineAudio a(48000, 1.0f / 60.0f);
        auto tone = Engine::AudioClip::Create("tone", 22050, 1, 22050);
        std::vector<float> data(22050);
        for (size_t i = 0; i < data.size(); ++i) data[i] = std::sin(static_cast<float>(i) * 0.05f);
        tone->SetData(data);
        auto* listener = a.world.CreateGameObject("ears");
        listener->AddComponent<Engine::AudioListener>();
        auto* s = a.AddSource("s", tone, {3, 0, 4});
        s->SetSpatialBlend(1.0f);
        s->SetPitch(1.13f);
        s->SetLoop(true);
        s->Play();
        for (int i = 0; i < 30; ++i) {
            s->transform().SetPosition({3.0f - 0.2f * static_cast<float>(i), 0, 4});
            a.Step(1);
        }
        // The samples are copied out here, because the audio object ends with the lambda.
        return a.output;
    };
    std::vector<float> first = render();
    std::vector<float> second = render();
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes and not float values, so even 0 against -0 would count as a difference. The
    // sizes are asserted equal first, since memcmp reads the same length from both.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

}  // namespace
