/*
 * Checks mixer groups, exposed parameters and effects by rendering sound offline and reading the
 * output samples. Mixers are built from JSON, sources are routed to a group, and stepping the
 * audio world appends frames to a buffer that the tests index by absolute frame number. The
 * default setup mixes at 8 kHz in steps of 160 frames, so a parameter changed between two steps is
 * heard from the next multiple of 160. The last suite loads broken mixer descriptions and expects
 * an error that names the mixer and the place in its JSON.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/AudioMixer.h"
#include "engine/scene/LoadContext.h"
#include "tests/support/OfflineAudio.h"

using TestSupport::OfflineAudio;

namespace {

// Both faders start at 0 dB, which is unity gain, so a test that changes nothing hears its clip at
// the original level. Sounds also runs through a low-pass, which needs some frames to settle even
// with its cutoff at 22000.
const char* kMainMixer = R"({ "master": { "name": "Master", "children": [
    { "name": "World", "children": [
        { "name": "Music", "volume": { "exposed": "MusicVol", "value": 0 } },
        { "name": "Sounds", "volume": { "exposed": "SoundsVolume", "value": 0 },
          "effects": [ { "type": "LowPass", "cutoff": { "exposed": "uiMuffle", "value": 22000 } } ] } ] } ] } })";

struct Mixer : ::testing::Test {
    OfflineAudio a;
    Engine::AudioMixerRef mixer = a.audio.mixers().Add("main", nlohmann::json::parse(kMainMixer));
    // The name serves as both the source's name and the group to look up, so it must exist in
    // kMainMixer. The clip holds 80000 frames at 8 kHz, ten seconds, and so outlasts the steps
    // taken here. Play comes after the routing.
    Engine::AudioSource* Through(const std::string& group, float value) {
        auto* s = a.AddSource(group, OfflineAudio::ConstantClip(value, 80000, 8000));
        s->SetOutputAudioMixerGroup(mixer->FindGroup(group));
        s->Play();
        return s;
    }
};

TEST_F(Mixer, AnExposedFaderSetToMinusSixDecibelsHalvesItsGroup) {
    Through("Music", 0.5f);
    a.Step(1);
    EXPECT_FLOAT_EQ(a.Left(100), 0.5f);
    // Gain is 10^(dB / 20), so -6.0206 dB gives 0.5 and the clip's 0.5 comes out as 0.25.
    EXPECT_TRUE(mixer->SetFloat("MusicVol", -6.0206f));
    float value = 0;
    EXPECT_TRUE(mixer->GetFloat("MusicVol", value));
    EXPECT_EQ(value, -6.0206f);
    a.Step(1);
    // Frame 200 belongs to the second step, frames 160 to 319, the first one mixed after the fader
    // moved.
    EXPECT_NEAR(a.Left(200), 0.25f, 1e-6f);
}

TEST_F(Mixer, MinusEightyDecibelsGivesExactZerosWhileOtherGroupsPlayOn) {
    Through("Music", 0.5f);
    Through("Sounds", 0.125f);
    ASSERT_TRUE(mixer->SetFloat("MusicVol", -80.0f));
    a.Step(2);
    // Past the low-pass's settling: Sounds alone.
    for (size_t i = 100; i < a.frames(); ++i) ASSERT_NEAR(a.Left(i), 0.125f, 1e-4f) << i;
    // By the formula alone -80 dB is a gain of 0.0001 and would leave 0.0000125 of the 0.125. The
    // comparison with exactly 0 below holds because this level counts as silence.
    ASSERT_TRUE(mixer->SetFloat("SoundsVolume", -80.0f));
    a.Step(1);
    // Two steps of 160 frames came before, so 320 is the first frame mixed with both groups
    // silenced.
    for (size_t i = 320; i < a.frames(); ++i) ASSERT_EQ(a.Left(i), 0.0f) << i;
}

TEST_F(Mixer, AnUnknownNameReturnsFalseAndIsLoggedOnce) {
    // An odd start value shows that a failed GetFloat leaves its output argument alone.
    float value = 7;
    EXPECT_FALSE(mixer->SetFloat("NoSuch", 1.0f));
    EXPECT_FALSE(mixer->GetFloat("NoSuch", value));
    EXPECT_EQ(value, 7.0f);
    // Two calls failed on the same name but one warning is logged, so repeated calls do not flood
    // the log.
    EXPECT_EQ(a.captured.sink->Count(Engine::LogType::Warning), 1u);
}

TEST_F(Mixer, AValueThatIsNotFiniteIsRefusedAndNeverReachesTheBus) {
    Through("Music", 0.5f);
    EXPECT_FALSE(mixer->SetFloat("MusicVol", NAN));
    EXPECT_FALSE(mixer->SetFloat("MusicVol", INFINITY));
    // Starts at 1 so that reading 0 proves the fader still holds the value from the JSON after
    // both refusals.
    float value = 1;
    mixer->GetFloat("MusicVol", value);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(a.captured.sink->Count(Engine::LogType::Warning), 1u);
    a.Step(1);
    EXPECT_FLOAT_EQ(a.Left(100), 0.5f);
}

TEST_F(Mixer, ASourceWithoutAGroupPlaysStraightToTheOutput) {
    // No group is set, so the voice bypasses the mixer and the Music fader pulled down below has
    // no effect on it.
    a.AddSource("plain", OfflineAudio::ConstantClip(0.5f, 800, 8000))->Play();
    mixer->SetFloat("MusicVol", -80.0f);
    a.Step(1);
    EXPECT_EQ(a.Left(10), 0.5f);
}

// Peak of a sine after the low-pass settled, relative to its input level.
float LowPassGainDb(float frequency) {
    OfflineAudio a(48000, 0.1f);
    auto mixer = a.audio.mixers().Add(
        "muffle", nlohmann::json::parse(R"({ "master": { "name": "Master", "effects": [
            { "type": "LowPass", "cutoff": { "exposed": "uiMuffle", "value": 22000 } } ] } })"));
    mixer->SetFloat("uiMuffle", 400.0f);
    auto clip = Engine::AudioClip::Create("sine", 48000, 1, 48000);
    std::vector<float> data(48000);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(i) / 48000.0));
    }
    clip->SetData(data);
    auto* s = a.AddSource("sine", clip);
    s->SetOutputAudioMixerGroup(mixer->master());
    s->Play();
    // Five steps of 0.1 s at 48 kHz give 24000 frames, which the measuring loop below needs in
    // full.
    a.Step(5);
    float peak = 0;
    // Skips the first quarter second so the filter's settling does not count towards the peak.
    for (size_t i = 12000; i < 24000; ++i) peak = std::max(peak, std::fabs(a.Left(i)));
    return 20.0f * std::log10(peak / 0.5f);
}

TEST(MixerLowPass, AFourHundredHertzCutOffPassesOneHundredHertzAndCutsFourKilohertz) {
    EXPECT_NEAR(LowPassGainDb(100.0f), 0.0f, 1.0f);
    // At least 20 dB down means a peak of 0.05 or less from the 0.5 that went in.
    EXPECT_LE(LowPassGainDb(4000.0f), -20.0f);
}

TEST(MixerEffects, AnEchoRepeatsItsInputAfterTheDelayFadingByItsDecay) {
    OfflineAudio a;
    auto mixer = a.audio.mixers().Add("fx", nlohmann::json::parse(R"({ "master": { "name": "Master", "effects": [
        { "type": "Echo", "delay": 100, "decay": 0.5, "wet": 0, "dry": 0 } ] } })"));
    // A clip of a single frame at full level is an impulse: any later non-zero output must come
    // from the effect.
    auto* click = a.AddSource("click", OfflineAudio::ConstantClip(1.0f, 1, 8000));
    click->SetOutputAudioMixerGroup(mixer->master());
    click->Play();
    // Eleven steps are 1760 frames, enough to reach the second repeat at frame 1600.
    a.Step(11);
    EXPECT_EQ(a.Left(0), 1.0f);
    EXPECT_EQ(a.Left(799), 0.0f);
    EXPECT_EQ(a.Left(800), 1.0f) << "100 ms at 8 kHz";
    EXPECT_EQ(a.Left(801), 0.0f);
    // The first repeat comes back at full level because wet is 0 dB; the decay of 0.5 applies from
    // the second one on.
    EXPECT_EQ(a.Left(1600), 0.5f);
}

// Largest sound in the second after a one-frame click through a reverb of that wet level.
float ReverbTail(float wetDb) {
    OfflineAudio a;
    auto mixer = a.audio.mixers().Add("room", nlohmann::json::parse(R"({ "master": { "name": "Master", "effects": [
        { "type": "Reverb", "decay": 1, "wet": { "exposed": "Wet", "value": -80 } } ] } })"));
    // Set before the click plays, because the one-frame clip is over at once and would otherwise
    // meet the old level.
    mixer->SetFloat("Wet", wetDb);
    auto* click = a.AddSource("click", OfflineAudio::ConstantClip(1.0f, 1, 8000));
    click->SetOutputAudioMixerGroup(mixer->master());
    click->Play();
    a.StepSeconds(1.0f);
    float tail = 0;
    // Starts at frame 1 to leave out the click itself, which passes in frame 0.
    for (size_t i = 1; i < a.frames(); ++i) tail = std::max(tail, std::fabs(a.Left(i)));
    return tail;
}

TEST(MixerEffects, AReverbAddsADecayingTailOnlyWhileItsWetLevelIsAboveSilence) {
    // An exact zero: at -80 dB the reverb adds nothing at all, not merely something very quiet.
    EXPECT_EQ(ReverbTail(-80.0f), 0.0f);
    float tail = ReverbTail(0.0f);
    EXPECT_GT(tail, 0.0f);
    EXPECT_LT(tail, 1.0f);
}

struct BadMixerCase {
    const char* name;
    const char* json;
    // Text the error message has to contain: the JSON pointer of the offending member.
    const char* pointer;
};

class BadMixer : public ::testing::TestWithParam<BadMixerCase> {};

TEST_P(BadMixer, IsALoadErrorNamingTheFileAndThePointer) {
    OfflineAudio a;
    try {
        a.audio.mixers().Add("bad", nlohmann::json::parse(GetParam().json));
        // Reached only when the load did not throw.
        FAIL() << "loaded";
    } catch (const Engine::LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("<mixer bad>"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().pointer), std::string::npos) << e.what();
    }
}

// Each pointer names the most exact place at fault; for a name used twice that is the second use,
// in the child. NoMaster looks for ": /:" with its colons, since a bare slash would match any
// pointer.
const BadMixerCase kBadMixers[] = {
    {"NoMaster", R"({ "groups": [] })", ": /:"},
    {"UnknownEffect", R"({ "master": { "name": "M", "effects": [ { "type": "Chorus" } ] } })", "/master/effects/0/type"},
    {"UnknownParameter", R"({ "master": { "name": "M", "effects": [ { "type": "Echo", "feedback": 1 } ] } })",
     "/master/effects/0/feedback"},
    {"TwoGroupsOfOneName", R"({ "master": { "name": "M", "children": [ { "name": "M" } ] } })",
     "/master/children/0/name"},
    {"ExposedTwice", R"({ "master": { "name": "M", "volume": { "exposed": "V", "value": 0 },
        "children": [ { "name": "C", "volume": { "exposed": "V", "value": 0 } } ] } })", "/master/children/0/volume"},
    {"UnknownGroupMember", R"({ "master": { "name": "M", "fader": 0 } })", "/master/fader"},
};
INSTANTIATE_TEST_SUITE_P(Files, BadMixer, ::testing::ValuesIn(kBadMixers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
