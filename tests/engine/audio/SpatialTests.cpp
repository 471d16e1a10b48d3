/*
 * Checks how loud a source sounds in each channel given its distance, direction, spread and
 * spatial blend, which listener hears it, and the pitch ratio for a moving source. The rendering
 * tests play a clip of constant 1 through OfflineAudio, so a captured sample is itself the gain.
 * They place the source, call Play, step the engine and then read Left and Right by frame index.
 * The Doppler test calls the spatializer directly and renders nothing.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSpatializer.h"
#include "engine/time/AnimationCurve.h"
#include "tests/support/OfflineAudio.h"

using Engine::AudioRolloffMode;
using Engine::Vector3;
using TestSupport::OfflineAudio;

namespace {

// Linear gives (500 - 250.5) / (500 - 1) = 0.5 and Logarithmic gives minDistance / distance = 2 /
// 8 = 0.25. The blend mixes that with the unattenuated 1, so 0.5 yields 1 + 0.5 x (0.25 - 1) =
// 0.625.
struct DistanceCase {
    const char* name;
    AudioRolloffMode mode;
    float minDistance;
    float maxDistance;
    float distance;
    float spatialBlend;
    float expected;
};

class DistanceGain : public ::testing::TestWithParam<DistanceCase> {};

// A flat source of constant 1 straight ahead of the listener, so both channels carry the gain alone.
TEST_P(DistanceGain, APositionalVoiceIsAttenuatedByItsRolloffAtItsDistance) {
    const DistanceCase& c = GetParam();
    OfflineAudio a;
    a.world.CreateGameObject("ears")->AddComponent<Engine::AudioListener>();
    auto* s = a.AddSource("s", OfflineAudio::ConstantClip(1.0f, 8000, 8000), {0, 0, c.distance});
    s->SetRolloffMode(c.mode);
    s->SetMinDistance(c.minDistance);
    s->SetMaxDistance(c.maxDistance);
    s->SetSpatialBlend(c.spatialBlend);
    // Set in each case, though the Linear and Logarithmic expectations don't depend on it. With
    // both tangents at -1 the curve is a straight line from 1 to 0, so 250 of 500 reads 0.5.
    s->SetCustomCurve(Engine::AudioSourceCurveType::CustomRolloff,
                      Engine::AnimationCurve({{0.0f, 1.0f, -1.0f, -1.0f}, {1.0f, 0.0f, -1.0f, -1.0f}}));
    s->Play();
    a.Step(1);
    EXPECT_NEAR(a.Left(10), c.expected, 1e-6f);
    EXPECT_NEAR(a.Right(10), c.expected, 1e-6f);
}

const DistanceCase kDistances[] = {
    {"LinearHalfway", AudioRolloffMode::Linear, 1, 500, 250.5f, 1, 0.5f},
    {"LinearInsideMin", AudioRolloffMode::Linear, 1, 500, 0.5f, 1, 1.0f},
    {"LinearBeyondMax", AudioRolloffMode::Linear, 1, 500, 600, 1, 0.0f},
    {"LogarithmicFourTimesMin", AudioRolloffMode::Logarithmic, 2, 500, 8, 1, 0.25f},
    {"CustomHalfwayAlongTheCurve", AudioRolloffMode::Custom, 1, 500, 250, 1, 0.5f},
    {"HalfBlendHalvesTheAttenuation", AudioRolloffMode::Logarithmic, 2, 500, 8, 0.5f, 0.625f},
    {"FlatIgnoresDistance", AudioRolloffMode::Linear, 1, 500, 600, 0, 1.0f},
};
INSTANTIATE_TEST_SUITE_P(Rolloffs, DistanceGain, ::testing::ValuesIn(kDistances),
                         [](const auto& info) { return std::string(info.param.name); });

struct Panning : ::testing::Test {
    OfflineAudio a;
    Engine::GameObject* ears = a.world.CreateGameObject("ears");
    Engine::AudioSource* s = nullptr;
    void SetUp() override {
        ears->AddComponent<Engine::AudioListener>();
        s = a.AddSource("s", OfflineAudio::ConstantClip(1.0f, 8000, 8000), {1, 0, 0});
        s->SetSpatialBlend(1.0f);
        s->SetLoop(true);
        s->Play();
    }
    // Returns the index of the newest captured frame. The capture grows with each step, so an
    // index taken before a change still points at the old sound.
    size_t Frame() {
        a.Step(1);
        return a.frames() - 1;
    }
};

TEST_F(Panning, ASourceOnTheListenersRightIsLouderOnTheRightUntilTheListenerTurnsAround) {
    size_t f = Frame();
    EXPECT_GT(a.Right(f), a.Left(f));
    EXPECT_EQ(a.Left(f), 0.0f) << "hard right";
    // The source stays at +x in the world; half a turn of the listener puts that on its left.
    ears->transform().SetEulerAngles({0, 180, 0});
    f = Frame();
    EXPECT_GT(a.Left(f), a.Right(f));
}

TEST_F(Panning, FullSpreadCentresTheSourceAtUnityInBothChannels) {
    s->SetSpread(180.0f);
    size_t f = Frame();
    EXPECT_EQ(a.Left(f), 1.0f);
    EXPECT_EQ(a.Right(f), 1.0f);
}

TEST_F(Panning, HalfBlendPansHalfway) {
    s->SetSpatialBlend(0.5f);
    size_t f = Frame();
    // Hard right is 0 and 1, flat is 1 and 1, so halfway the left is 0.5 while the right stays at
    // 1.
    EXPECT_FLOAT_EQ(a.Left(f), 0.5f);
    EXPECT_FLOAT_EQ(a.Right(f), 1.0f);
}

TEST(Listener, TheMostRecentlyEnabledListenerHearsAndWithNoneTheOriginDoesOnce) {
    OfflineAudio a;
    auto* s = a.AddSource("s", OfflineAudio::ConstantClip(1.0f, 8000, 8000), {0, 0, 8});
    s->SetRolloffMode(AudioRolloffMode::Logarithmic);
    s->SetMinDistance(2.0f);
    s->SetSpatialBlend(1.0f);
    s->SetLoop(true);
    s->Play();
    // Two steps, so a warning repeated per step would leave two log entries instead of one.
    a.Step(2);
    EXPECT_FLOAT_EQ(a.Left(a.frames() - 1), 0.25f) << "heard from the origin";
    EXPECT_EQ(a.captured.sink->entries.size(), 1u);
    EXPECT_TRUE(a.captured.sink->Contains("no audio listener"));

    auto* near = a.world.CreateGameObject("near");
    near->transform().SetPosition({0, 0, 4});
    near->AddComponent<Engine::AudioListener>();
    auto* far = a.world.CreateGameObject("far");
    far->transform().SetPosition({0, 0, -8});
    auto* farListener = far->AddComponent<Engine::AudioListener>();
    // The source at z = 8 is 16 from the far listener, giving 2 / 16 = 0.125. From the near one it
    // is 4 away, giving 2 / 4 = 0.5.
    a.Step(1);
    EXPECT_FLOAT_EQ(a.Left(a.frames() - 1), 0.125f) << "the later listener hears";
    farListener->SetEnabled(false);
    a.Step(1);
    EXPECT_FLOAT_EQ(a.Left(a.frames() - 1), 0.5f) << "back to the one still enabled";
}

TEST(Doppler, ASourceApproachingPlaysHigherAndOneLeavingLower) {
    // The source moves at a tenth of 343, so the ratios are 1 / 0.9, about 1.11, when it
    // approaches and 1 / 1.1, about 0.91, when it leaves.
    const Vector3 ahead{0, 0, 10};
    float approaching = Engine::AudioSpatializer::Doppler(ahead, {0, 0, -34.3f}, {}, 1.0f);
    float leaving = Engine::AudioSpatializer::Doppler(ahead, {0, 0, 34.3f}, {}, 1.0f);
    EXPECT_FLOAT_EQ(approaching, 343.0f / (343.0f - 34.3f));
    EXPECT_FLOAT_EQ(leaving, 343.0f / (343.0f + 34.3f));
    EXPECT_EQ(Engine::AudioSpatializer::Doppler(ahead, {0, 0, -34.3f}, {}, 0.0f), 1.0f) << "level 0: none";
}

}  // namespace
