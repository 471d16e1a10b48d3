/*
 * Checks how a sound effect picks its clip, when it refuses to play and what it sets on the audio
 * source it uses. Play returns the source, or null when refused, while Play3D returns nothing, so
 * the positional tests look into the manager's list of 3D sources. Both kinds of play depend on
 * the unscaled clock through the last play time, the minimum delay and the sequential reset. The
 * tests therefore step exact frame lengths between plays and choose clip lengths that have ended,
 * or are still running, at the moment of the check.
 */
#include <vector>

#include "tests/game/presentation/sound/SoundFixture.h"

namespace SoundTests {
namespace {

using Engine::AudioSource;

class SoundEffectPlay : public SoundFixture {
protected:
    SoundEffectPlay() : SoundFixture(0.2f) {}
};

// The five plays, 0.2 s apart, give 0, 1, 2, 2, 2. Each play moves the reset forward: the one
// after 0.99 s still gets clip 2 and starts a new wait, so it takes another full 1.0 s to return
// to clip 0.
TEST_F(SoundEffectPlay, SequentialModeWalksThroughTheClipsRepeatsTheLastAndRestartsAfterExactlyTheResetTime) {
    SoundEffect effect = Effect(3, 0.05f);
    effect.mode = SoundEffect::Mode::SequentialAutoReset;
    effect.sequentialResetTime = 1.0f;
    std::vector<int> picks;
    for (int i = 0; i < 5; ++i) {
        Frame(0.2f);
        picks.push_back(ClipIndex(effect, effect.Play()));
    }
    EXPECT_EQ(picks, (std::vector<int>{0, 1, 2, 2, 2}));
    Frame(0.99f);
    EXPECT_EQ(ClipIndex(effect, effect.Play()), 2) << "less than the reset time of quiet";
    Frame(1.0f);
    EXPECT_EQ(ClipIndex(effect, effect.Play()), 0) << "exactly the reset time of quiet";
}

TEST_F(SoundEffectPlay, ARefusedFlatPlayStillMovesTheSequentialReset) {
    SoundEffect effect = Effect(3);
    effect.mode = SoundEffect::Mode::SequentialAutoReset;
    effect.minDelay = 5.0f;
    Frame(0.2f);
    EXPECT_EQ(effect.Play(), nullptr) << "within minDelay of start-up";
    // The reset moves to one second after the refused attempt, so repeated refused plays keep
    // postponing the return to the first clip.
    EXPECT_FLOAT_EQ(effect.nextResetTime, Engine::Time::unscaledTime() + 1.0f);
}

// With a single clip there is no other to choose, so the rule against repeats has to give way
// instead of failing or searching forever.
TEST_F(SoundEffectPlay, RandomNonLastWithOneClipPlaysThatClipEveryTime) {
    SoundEffect effect = Effect(1, 0.05f);
    effect.mode = SoundEffect::Mode::RandomNonLast;
    for (int i = 0; i < 4; ++i) {
        Frame(0.2f);
        EXPECT_EQ(ClipIndex(effect, effect.Play()), 0);
    }
}

TEST_F(SoundEffectPlay, RandomNonLastNeverRepeatsTheLastClip) {
    SoundEffect effect = Effect(2, 0.05f);
    effect.mode = SoundEffect::Mode::RandomNonLast;
    // With two clips the rule leaves one choice after the first pick, so the picks must alternate
    // whatever the random stream yields.
    int last = ClipIndex(effect, effect.Play());
    for (int i = 0; i < 8; ++i) {
        Frame(0.2f);
        const int now = ClipIndex(effect, effect.Play());
        EXPECT_NE(now, last);
        last = now;
    }
}

// The plays come at 0.2, 0.4 and 0.6 s against a delay of 0.5 s. The third is accepted although
// the second was refused only 0.2 s before, so a refusal for the delay does not restart the delay.
TEST_F(SoundEffectPlay, MinDelayRefusesEveryPlayInTheFirstSecondsAfterStartUp) {
    SoundEffect effect = Effect(1, 0.05f);
    effect.minDelay = 0.5f;
    Frame(0.2f);
    EXPECT_EQ(effect.Play(), nullptr);
    Frame(0.2f);
    EXPECT_EQ(effect.Play(), nullptr);
    Frame(0.2f);
    EXPECT_NE(effect.Play(), nullptr);
}

TEST_F(SoundEffectPlay, AnEffectWithoutClipsWarnsAndPlaysNothing) {
    SoundEffect effect = Effect(0);
    EXPECT_EQ(effect.Play(), nullptr);
    EXPECT_TRUE(audio.captured.sink->Contains("Trying to play sound effect test_effect, but no clips are assigned"));
    effect.Play3D(Engine::Vector3::zero());
    // The loop accepts an empty list as well as idle sources, so the test does not fix whether
    // Play3D takes a source before it finds that there are no clips.
    for (const auto& source : manager->audioSources3D) EXPECT_FALSE(source->isPlaying());
}

class SoundEffectGuards : public SoundFixture {};

// A DontPlay limit of 2 with 1.2 s clips and minDelay 0.5, at 0.125 s frames.
TEST_F(SoundEffectGuards, ADontPlayRefusalStampsTheFlatPlaySoARetryWithinMinDelayIsRefusedAndALaterOneAccepted) {
    SoundEffect effect = Effect(1, 1.2f);
    effect.concurrentLimit = SoundEffect::ConcurrentLimit::DontPlay;
    effect.maxConcurrentSounds = 2;
    effect.minDelay = 0.5f;
    // Steps to an absolute time. 0.125 is a power of two, so the sums are exact in floating point
    // and the clock can be compared with equality.
    auto at = [&](float t) {
        while (Engine::Time::unscaledTime() < t) Frame(0.125f);
        ASSERT_EQ(Engine::Time::unscaledTime(), t);
    };
    at(1.0f);
    ASSERT_NE(effect.Play(), nullptr);
    at(1.5f);
    ASSERT_NE(effect.Play(), nullptr);
    // The copies started at 1.0 and 1.5 s end at 2.2 and 2.7 s, so both count at 2.0 s. At 2.375 s
    // only one is left, but the stamp from 2.0 s blocks until 2.5 s.
    at(2.0f);
    EXPECT_EQ(effect.Play(), nullptr) << "two playing";
    EXPECT_EQ(effect.lastPlayTime, 2.0f) << "the refusal stamps the play";
    at(2.375f);
    EXPECT_EQ(effect.Play(), nullptr) << "the first copy ended, but the stamp still guards";
    at(2.5f);
    EXPECT_NE(effect.Play(), nullptr) << "finished copies are not counted";
}

// Unlike a flat play refused by the limit, a positional one leaves lastPlayTime alone. The 2 s
// clip is still running one frame later, so the second call meets the limit of one.
TEST_F(SoundEffectGuards, ARefusedPositionalPlayStampsNothing) {
    SoundEffect effect = Effect(1, 2.0f);
    effect.concurrentLimit = SoundEffect::ConcurrentLimit::DontPlay;
    effect.maxConcurrentSounds = 1;
    Frame(0.125f);
    effect.Play3D(Engine::Vector3(1, 0, 0));
    const float stamped = effect.lastPlayTime;
    Frame(0.125f);
    effect.Play3D(Engine::Vector3(1, 0, 0));
    EXPECT_EQ(effect.lastPlayTime, stamped);
}

TEST_F(SoundEffectGuards, ALimitOfZeroNeverRefusesNorRestarts) {
    SoundEffect effect = Effect(1, 2.0f);
    effect.concurrentLimit = SoundEffect::ConcurrentLimit::DontPlay;
    effect.maxConcurrentSounds = 0;
    for (int i = 0; i < 5; ++i) EXPECT_NE(effect.Play(), nullptr);
    effect.concurrentLimit = SoundEffect::ConcurrentLimit::RestartOldest;
    EXPECT_NE(effect.Play(), nullptr);
    // Five plays under DontPlay and one under RestartOldest give six sources: with a limit of zero
    // the last play takes a new source instead of restarting a running one.
    EXPECT_EQ(manager->audioSources.size(), 6u);
}

TEST_F(SoundEffectGuards, AMutedEffectPlaysFlatAtVolumeZeroAndNotAtAll3D) {
    SoundEffect effect = Effect(1, 2.0f);
    effect.disabledMuted = true;
    AudioSource* flat = effect.Play();
    ASSERT_NE(flat, nullptr);
    EXPECT_TRUE(flat->isPlaying());
    EXPECT_EQ(flat->volume(), 0.0f);
    effect.Play3D(Engine::Vector3::zero());
    ASSERT_EQ(manager->audioSources3D.size(), 1u);
    // The positional play still takes a source and sets its volume to zero, but does not start it.
    // The flat play does start, so its caller gets a running source.
    EXPECT_FALSE(manager->audioSources3D[0]->isPlaying());
    EXPECT_EQ(manager->audioSources3D[0]->volume(), 0.0f);
}

// The switch works through the volume only. Both kinds of play start here, whereas a muted effect
// starts only the flat one.
TEST_F(SoundEffectGuards, WithTheSoundSwitchOffEffectsPlayAtVolumeZero) {
    manager->soundVolume = 0.0f;
    SoundEffect effect = Effect(1, 2.0f);
    AudioSource* flat = effect.Play();
    ASSERT_NE(flat, nullptr);
    EXPECT_TRUE(flat->isPlaying());
    EXPECT_EQ(flat->volume(), 0.0f);
    effect.Play3D(Engine::Vector3::zero());
    EXPECT_TRUE(manager->audioSources3D.at(0)->isPlaying());
    EXPECT_EQ(manager->audioSources3D.at(0)->volume(), 0.0f);
}

TEST_F(SoundEffectGuards, AFixedPitchIsClampedAndARandomPitchComesFromItsRange) {
    SoundEffect effect = Effect(1, 2.0f);
    effect.pitch = 5.0f;
    EXPECT_EQ(effect.Play()->pitch(), 3.0f);
    effect.pitch = -5.0f;
    EXPECT_EQ(effect.Play()->pitch(), -3.0f);
    // With pitchRange set, the fixed pitch of -5 no longer counts, and x and y of the slider are
    // the lower and upper ends of the draw.
    effect.pitchRange = true;
    effect.pitchSlider = Engine::Vector2(1.5f, 2.5f);
    for (int i = 0; i < 6; ++i) {
        const float pitch = effect.Play()->pitch();
        EXPECT_GE(pitch, 1.5f);
        EXPECT_LE(pitch, 2.5f);
    }
}

TEST_F(SoundEffectGuards, APositionalPlayWithoutSettingsUsesTheBuiltInSpatialValues) {
    SoundEffect effect = Effect(1, 2.0f);
    effect.loop = true;
    effect.Play3D(Engine::Vector3(3, 0, 4));
    AudioSource& source = *manager->audioSources3D.at(0);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(source.loop());
    EXPECT_EQ(source.dopplerLevel(), 1.0f);
    EXPECT_EQ(source.rolloffMode(), Engine::AudioRolloffMode::Linear);
    EXPECT_EQ(source.spread(), 180.0f);
    EXPECT_EQ(source.spatialBlend(), 1.0f);
    EXPECT_EQ(source.minDistance(), 1.0f);
    EXPECT_EQ(source.maxDistance(), 500.0f);
    EXPECT_EQ(source.transform().position(), Engine::Vector3(3, 0, 4));
}

TEST_F(SoundEffectGuards, CustomVolumeCurvesSwitchThePositionalPlayToACustomRolloff) {
    auto settings = std::make_shared<SoundSettings3D>();
    settings->spread = 90;
    settings->maxDistance = 40.0f;
    settings->useCustomVolumeCurves = true;
    SoundEffect effect = Effect(1, 2.0f);
    effect.soundSettings3D = settings;
    effect.Play3D(Engine::Vector3::zero());
    AudioSource& source = *manager->audioSources3D.at(0);
    EXPECT_EQ(source.rolloffMode(), Engine::AudioRolloffMode::Custom);
    EXPECT_EQ(source.spread(), 90.0f);
    EXPECT_EQ(source.maxDistance(), 40.0f);
    // Position 1 on the curve gives volume 0, so the effect is silent at the curve's far end.
    EXPECT_EQ(source.GetCustomCurve(Engine::AudioSourceCurveType::CustomRolloff).Evaluate(1.0f), 0.0f);
}

TEST_F(SoundEffectGuards, VoiceLinesPlayOnlyWhileTheirSwitchIsOn) {
    auto line = std::make_shared<SoundEffect>(Effect(1, 2.0f));
    registry->victoryVoice = {line};
    registry->enableVoiceOnWinLose = false;
    registry->PlayVictoryVoice();
    EXPECT_TRUE(manager->audioSources.empty());
    registry->enableVoiceOnWinLose = true;
    registry->PlayVictoryVoice();
    ASSERT_EQ(manager->audioSources.size(), 1u);
    EXPECT_TRUE(manager->audioSources[0]->isPlaying());
    registry->PlayDefeatVoice();
    // The list of defeat lines is empty, so the call must return without taking a source even
    // though the switch is on.
    EXPECT_EQ(manager->audioSources.size(), 1u) << "no defeat lines";
}

}  // namespace
}  // namespace SoundTests
