#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/RegisterRenderComponents.h"
#include "tests/support/HeadlessWorld.h"

using Engine::ParticleSystem;

namespace {

// Notes the frame on which its object's system said it stopped.
class StopListener : public Engine::Component, public Engine::IParticleSystemStoppedReceiver {
public:
    std::vector<int64_t> frames;
    void OnParticleSystemStopped() override { frames.push_back(Engine::Time::frameCount()); }
};

struct Case {
    const char* name;
    float duration;
    float simulationSpeed;
    bool unscaled;
    float timeScale;
    int framesToStop; // with 0.1 s frames
};

class ParticleStopsAfterItsDuration : public ::testing::TestWithParam<Case> {};

TEST_P(ParticleStopsAfterItsDuration, OnTheFrameItsTimeIsUp) {
    const Case& c = GetParam();
    TestSupport::HeadlessWorld w{0.1f};
    Engine::GameObject* o = w.world.CreateGameObject("Burst");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = c.duration;
    ps->main.simulationSpeed = c.simulationSpeed;
    ps->main.useUnscaledTime = c.unscaled;
    auto* listener = o->AddComponent<StopListener>();
    int eventCount = 0;
    ps->stopped.Add([&](ParticleSystem& s) {
        EXPECT_EQ(&s, ps);
        ++eventCount;
    });
    Engine::Time::SetTimeScale(c.timeScale);
    ASSERT_TRUE(ps->isPlaying()) << "plays on awake";

    for (int frame = 1; frame < c.framesToStop; ++frame) {
        w.Step();
        ASSERT_TRUE(ps->isPlaying()) << "frame " << frame;
    }
    w.Step();
    EXPECT_TRUE(ps->isStopped());
    EXPECT_EQ(eventCount, 1);
    ASSERT_EQ(listener->frames.size(), 1u);
    w.Step(20);
    EXPECT_EQ(eventCount, 1) << "one notification per stop";
    EXPECT_EQ(listener->frames.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Durations, ParticleStopsAfterItsDuration,
                         ::testing::Values(Case{"OneSecond", 1.0f, 1.0f, false, 1.0f, 10},
                                           Case{"ThreeTenths", 0.3f, 1.0f, false, 1.0f, 3},
                                           Case{"PartFrameRoundsUp", 0.25f, 1.0f, false, 1.0f, 3},
                                           Case{"DoubleSpeed", 0.6f, 2.0f, false, 1.0f, 3},
                                           Case{"HalfTimeScale", 0.5f, 1.0f, false, 0.5f, 10},
                                           Case{"UnscaledWhilePaused", 0.2f, 1.0f, true, 0.0f, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::RegisterRenderComponents(w.registry()); }
    TestSupport::HeadlessWorld w{0.1f};
};

TEST_F(ParticleSystemTest, LoopingSystemNeverReportsAStopOfItsOwn) {
    Engine::GameObject* o = w.world.CreateGameObject("Aura");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.duration = 0.3f;
    auto* listener = o->AddComponent<StopListener>();
    w.Step(50);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(listener->frames.empty());
    EXPECT_LT(ps->time(), 0.3f);
}

TEST_F(ParticleSystemTest, StopIsReportedOnTheNextUpdateOnceAndStopsChildSystems) {
    auto roots = w.Load(R"({"objects": [{"name": "Fx", "components": [{"type": "ParticleSystem",
        "fields": {"duration": 2, "loop": true}}],
        "children": [{"name": "Sparks", "components": [{"type": "ParticleSystem", "fields": {"duration": 2}}]}]}]})");
    Engine::GameObject* fx = roots.at(0);
    auto* ps = fx->GetComponent<ParticleSystem>();
    auto* sparks = fx->ChildObject(0)->GetComponent<ParticleSystem>();
    auto* listener = fx->AddComponent<StopListener>();
    w.Step(3);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped()) << "particles already out finish first";
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_TRUE(listener->frames.empty());
    w.Step();
    EXPECT_TRUE(ps->isStopped());
    EXPECT_TRUE(sparks->isStopped());
    EXPECT_EQ(listener->frames, (std::vector<int64_t>{Engine::Time::frameCount()}));
    ps->Stop();
    w.Step(3);
    EXPECT_EQ(listener->frames.size(), 1u) << "stopping a stopped system says nothing";

    ps->Play(false);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(sparks->isPlaying());
    ps->Stop(false, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->clearCount(), 1);
    w.Step();
    EXPECT_EQ(listener->frames.size(), 2u);
}

TEST_F(ParticleSystemTest, DeactivatedSystemStopsSilentlyAndPlaysAgainOnActivation) {
    Engine::GameObject* o = w.world.CreateGameObject("Pooled");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 1.0f;
    auto* listener = o->AddComponent<StopListener>();
    w.Step(2);
    o->SetActive(false);
    EXPECT_TRUE(ps->isStopped());
    w.Step(20);
    EXPECT_TRUE(listener->frames.empty());
    o->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FLOAT_EQ(ps->time(), 0.0f);
}

TEST_F(ParticleSystemTest, ColoursLoadAsAColourOrAGradient) {
    auto roots = w.Load(R"({"objects": [{"name": "Team", "components": [{"type": "ParticleSystem", "fields": {
        "startColor": [1, 0, 0],
        "colorOverLifetime": {"colorKeys": [[0, 0, 1, 1], [1, 1, 1, 0]], "alphaKeys": [[1, 0], [0, 1]]},
        "playOnAwake": false}}]}]})");
    auto* ps = roots.at(0)->GetComponent<ParticleSystem>();
    EXPECT_FALSE(ps->isPlaying());
    Engine::Color start = ps->main.startColor.Evaluate(0.7f);
    EXPECT_FLOAT_EQ(start.r, 1.0f);
    EXPECT_FLOAT_EQ(start.g, 0.0f);
    ASSERT_TRUE(ps->colorOverLifetime.enabled);
    // Keys are listed out of time order; sampling still blends the right pair.
    Engine::Color mid = ps->colorOverLifetime.color.Evaluate(0.5f);
    EXPECT_FLOAT_EQ(mid.r, 0.5f);
    EXPECT_FLOAT_EQ(mid.b, 1.0f);
    EXPECT_FLOAT_EQ(mid.a, 0.5f);

    EXPECT_THROW(w.Load(R"({"objects": [{"name": "x", "components": [{"type": "ParticleSystem",
        "fields": {"duration": -1}}]}]})"),
                 Engine::LoadError);
}

} // namespace
