/*
 * Checks which voices are mixed when more play than the engine has real voices for. Each clip has
 * a constant level, so the captured sum shows which sources were heard.
 */
#include <gtest/gtest.h>

#include "tests/support/OfflineAudio.h"

using TestSupport::OfflineAudio;

namespace {

TEST(VoiceCap, PastThirtyTwoVoicesTheLeastImportantIsSilentWhileItsTimeRunsOn) {
    OfflineAudio a;
    std::vector<Engine::AudioSource*> sources;
    // 32 voices of 1/64 sum to exactly 0.5; the low source would add a whole 1 if it were mixed. A
    // larger priority number means less important.
    for (int i = 0; i < 32; ++i) {
        auto* s = a.AddSource("s" + std::to_string(i), OfflineAudio::ConstantClip(1.0f / 64.0f, 16000, 8000));
        s->SetPriority(128);
        sources.push_back(s);
    }
    auto* unimportant = a.AddSource("low", OfflineAudio::ConstantClip(1.0f, 16000, 8000));
    unimportant->SetPriority(256);
    for (auto* s : sources) s->Play();
    unimportant->Play();
    a.StepSeconds(1.0f);
    EXPECT_EQ(a.Left(100), 0.5f) << "only the 32 quiet voices sound";
    EXPECT_TRUE(unimportant->isPlaying());
    EXPECT_FLOAT_EQ(unimportant->time(), 1.0f);

    sources[0]->Stop();
    a.Step(1);
    EXPECT_FLOAT_EQ(a.Left(a.frames() - 1), 31.0f / 64.0f + 1.0f) << "a freed voice lets it sound, in step";
}

TEST(VoiceCap, AmongEqualPrioritiesTheQuietestGoesVirtual) {
    OfflineAudio a;
    Engine::AudioConfiguration config = a.audio.GetConfiguration();
    config.numRealVoices = 1;
    ASSERT_TRUE(a.audio.Reset(config));
    auto* loud = a.AddSource("loud", OfflineAudio::ConstantClip(0.5f, 8000, 8000));
    auto* quiet = a.AddSource("quiet", OfflineAudio::ConstantClip(0.5f, 8000, 8000));
    quiet->SetVolume(0.25f);
    // The quiet source starts first, so keeping voices in order of Play would fail. It alone would
    // give 0.125 and both together 0.625.
    quiet->Play();
    loud->Play();
    a.Step(1);
    EXPECT_EQ(a.Left(0), 0.5f);
}

}  // namespace
