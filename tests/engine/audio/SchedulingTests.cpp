/*
 * Checks when voices start and stop on the audio clock, and that the clock itself advances by
 * exact frame counts. Times in seconds become output frames at the sample rate, so 0.5 s at 8 kHz
 * is frame 4000, and the tests look at the samples on both sides of such a frame. Calls on a
 * source change isPlaying at once, but the sound changes only from the next step, because frames
 * already mixed stay as they are.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSettings.h"
#include "tests/support/OfflineAudio.h"

using TestSupport::OfflineAudio;

namespace {

// 8 kHz, 0.02 s frames: 160 output frames a step.
struct Scheduling : ::testing::Test {
    OfflineAudio a;
    // Initialised from a, so it must stay declared after it. The clip lasts ten seconds, longer
    // than these tests run.
    Engine::AudioSource* source = a.AddSource("music", OfflineAudio::ConstantClip(0.5f, 80000, 8000));
};

TEST_F(Scheduling, AScheduledStartSoundsFromItsExactOutputFrameAndAScheduledEndStopsBeforeItsFrame) {
    // The start falls on frame 4000 and the end set below on frame 8000, which is itself silent:
    // the voice covers 4000 to 7999.
    source->PlayScheduled(0.5);
    EXPECT_TRUE(source->isPlaying()) << "playing from the call, while the start is pending";
    a.Step(10);  // 1600 frames mixed, start still ahead
    EXPECT_TRUE(source->isPlaying());
    // Set while the start is still pending; the voice must keep both times.
    source->SetScheduledEndTime(1.0);
    a.Step(40);  // 8000 frames
    ASSERT_EQ(a.frames(), 8000u);
    // The first 50 steps end exactly at frame 8000, so one more is needed to mix that frame and
    // end the voice.
    a.Step(1);
    EXPECT_EQ(a.Left(3999), 0.0f);
    EXPECT_EQ(a.Left(4000), 0.5f);
    EXPECT_EQ(a.Right(4000), 0.5f);
    EXPECT_EQ(a.Left(7999), 0.5f);
    EXPECT_EQ(a.Left(8000), 0.0f);
    EXPECT_FALSE(source->isPlaying()) << "the scheduled end ended the voice";
}

TEST_F(Scheduling, AStartTimeAlreadyPastBeginsAtTheNextMixedFrameFromTheSetPosition) {
    a.Step(5);  // 800 frames mixed
    auto* ramp = a.AddSource("ramp", OfflineAudio::RampClip(4000, 8000));
    ramp->SetTimeSamples(100);
    // The missed time is not made up for: playback begins at frame 800 with ramp value 100, not
    // 720 frames further into the clip.
    ramp->PlayScheduled(0.01);  // frame 80, long mixed
    a.Step(1);
    EXPECT_EQ(a.Left(799), 0.0f);
    EXPECT_EQ(a.Left(800), 100.0f);
    EXPECT_EQ(a.Left(801), 101.0f);
}

TEST_F(Scheduling, PlayDelayedCountsFromTheClockOfTheCall) {
    a.Step(5);  // clock at 800
    // Counted from the clock at 800: 800 + 0.25 * 8000 = 2800.
    source->PlayDelayed(0.25f);  // 2000 frames later
    a.Step(25);
    EXPECT_EQ(a.Left(2799), 0.0f);
    EXPECT_EQ(a.Left(2800), 0.5f);
}

TEST_F(Scheduling, APendingStartCanBeMovedUntilItSounds) {
    source->PlayScheduled(0.5);
    a.Step(1);
    // Replaces the pending start at frame 4000 by 0.25 * 8000 = 2000, which is still ahead of the
    // 160 frames mixed so far.
    source->SetScheduledStartTime(0.25);
    a.Step(30);
    EXPECT_EQ(a.Left(1999), 0.0f);
    EXPECT_EQ(a.Left(2000), 0.5f);
}

TEST_F(Scheduling, StopShowsAtOnceAndSilencesFromTheNextMixedFrame) {
    source->Play();
    a.Step(2);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    a.Step(1);
    // Two steps were mixed before Stop, so frame 319 keeps its sound and 320 is the first silent
    // one.
    EXPECT_EQ(a.Left(319), 0.5f);
    EXPECT_EQ(a.Left(320), 0.0f);
}

TEST_F(Scheduling, AClipThatEndsWithoutLoopEndsTheVoiceInTheFrameItRanOut) {
    source->SetClip(OfflineAudio::ConstantClip(0.5f, 200, 8000));
    source->Play();
    // Mixes 160 of the clip's 200 frames; the second step runs out after 40 more, which is when
    // isPlaying turns false.
    a.Step(1);
    EXPECT_TRUE(source->isPlaying());
    a.Step(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(a.Left(199), 0.5f);
    EXPECT_EQ(a.Left(200), 0.0f);
}

TEST_F(Scheduling, ANewClipOrDisablingTheSourceEndsTheVoice) {
    source->Play();
    // No step has run since Play, so the old clip is never heard and frame 0 belongs to the new
    // one. The voice does not move over to the new clip; Play has to be called again.
    source->SetClip(OfflineAudio::ConstantClip(0.25f, 800, 8000));
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    a.Step(1);
    EXPECT_EQ(a.Left(0), 0.25f) << "the new clip plays";
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    a.Step(1);
    EXPECT_EQ(a.Left(160), 0.0f);
}

TEST(DspClock, SixtyFramesOfOneSixtiethAt48kHzMakeExactlyOneSecond) {
    OfflineAudio a(48000, 1.0f / 60.0f);
    EXPECT_EQ(Engine::AudioSettings::outputSampleRate(), 48000);
    a.Step(60);
    // Compared exactly: the clock comes from whole frames, 60 * 800 = 48000, so the rounding in
    // 1.0f / 60.0f must not add up over the steps.
    EXPECT_EQ(Engine::AudioSettings::dspTime(), 1.0);
    EXPECT_EQ(a.frames(), 48000u);
}

TEST(DspClock, FramesOfTwoHundredthsAt8kHzMix160OutputFramesEach) {
    OfflineAudio a(8000, 0.02f);
    for (int i = 0; i < 500; ++i) {
        size_t before = a.frames();
        a.Step(1);
        // Checked on each of the 500 steps, since frames lost in one and made up in another would
        // still give the right total of 10 s.
        ASSERT_EQ(a.frames() - before, 160u) << "frame " << i;
    }
    EXPECT_EQ(Engine::AudioSettings::dspTime(), 10.0);
}

TEST(DspClock, ReadDuringAFrameItIsWhatWasMixedBeforeIt) {
    OfflineAudio a(8000, 0.02f);
    a.Step(3);
    // Three steps of 160 frames: 480 / 8000 = 0.06 s.
    EXPECT_EQ(Engine::AudioSettings::dspTime(), 0.06);
}

TEST(DspClock, AResetKeepsTheClockAndThePlayingVoices) {
    OfflineAudio a(8000, 0.02f);
    auto* s = a.AddSource("s", OfflineAudio::ConstantClip(0.5f, 8000, 8000));
    s->Play();
    a.Step(2);
    Engine::AudioConfiguration config = Engine::AudioSettings::GetConfiguration();
    EXPECT_EQ(config.numRealVoices, 32);
    // Starts from the current configuration and changes one value, so the rate and the voice count
    // stay as they were.
    config.dspBufferSize = 512;
    EXPECT_TRUE(Engine::AudioSettings::Reset(config));
    EXPECT_EQ(Engine::AudioSettings::GetConfiguration().dspBufferSize, 512);
    a.Step(1);
    // Two steps before the reset and one after it make 480 frames; a clock restarted by the reset
    // would read 0.02 instead.
    EXPECT_EQ(Engine::AudioSettings::dspTime(), 0.06);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(a.Left(479), 0.5f);
}

}  // namespace
