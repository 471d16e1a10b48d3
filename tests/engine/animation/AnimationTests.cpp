/*
 * Exercises clip playback and animation event delivery in a headless world whose time moves only
 * when a test steps it. Playback tests load or add a component, advance a known number of steps,
 * then compare the playing state with the clip's length and wrap mode. The event test fires events
 * by hand through the animator and inspects what the receivers recorded and what reached the log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/RegisterAnimationComponents.h"
#include "tests/support/HeadlessWorld.h"

using Engine::Animation;
using Engine::AnimationClip;
using Engine::AnimationEvent;
using Engine::WrapMode;

namespace {

class AnimationTest : public ::testing::Test {
protected:
    // Registration comes before any Load, so that scene JSON can name the Animation type.
    void SetUp() override { Engine::RegisterAnimationComponents(w.registry()); }
    // Each step is 0.1 seconds, and the step counts in the tests depend on this value.
    TestSupport::HeadlessWorld w{0.1f};
};

TEST_F(AnimationTest, DefaultClipPlaysAutomaticallyAndAOnceClipEndsAtItsLength) {
    auto roots = w.Load(R"({"objects": [{"name": "Chest", "components": [{"type": "Animation", "fields": {
        "clip": {"name": "Open", "length": 0.25, "wrapMode": 1}, "clips": ["Shake"]}}]}]})");
    Animation* a = roots.at(0)->GetComponent<Animation>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->IsPlaying("Open"));
    EXPECT_FALSE(a->IsPlaying("Shake"));
    ASSERT_NE(a->GetClip("Open"), nullptr);
    EXPECT_FLOAT_EQ(a->GetClip("Open")->length, 0.25f);
    // Two steps reach 0.2 of 0.25 seconds, so the clip is still playing; the third reaches 0.3 and
    // ends it.
    w.Step(2);
    EXPECT_TRUE(a->isPlaying());
    w.Step();
    EXPECT_FALSE(a->isPlaying());
    // History keeps clips that have finished, and automatic playback is recorded too.
    EXPECT_EQ(a->playHistory(), (std::vector<std::string>{"Open"}));
}

TEST_F(AnimationTest, LoopingClipsPlayOnAndPlayingByNameIsRecorded) {
    Engine::GameObject* o = w.world.CreateGameObject("Pickup");
    Animation* a = o->AddComponent<Animation>();
    EXPECT_FALSE(a->isPlaying()) << "no default clip, nothing to play automatically";
    EXPECT_FALSE(a->Play());
    a->wrapMode = WrapMode::Loop;
    // Default leaves the choice to the component, which was set to Loop above.
    a->AddClip(AnimationClip{"Spin", 0.2f, WrapMode::Default, true}, "Spin");
    // The clip's own name differs from the key on purpose, to show that lookup uses the key.
    a->AddClip(AnimationClip{"Bounce", 0.1f, WrapMode::Once, true}, "Hop");
    EXPECT_EQ(a->GetClip("Bounce"), nullptr) << "a clip is known by the name it was added under";
    EXPECT_EQ(a->GetClipCount(), 2);

    EXPECT_TRUE(a->Play("Spin"));
    // Ten steps are 1.0 second, five times the clip's length, so a clip that didn't loop would
    // have stopped.
    w.Step(10);
    EXPECT_TRUE(a->IsPlaying("Spin")) << "the component's wrap mode applies to Default clips";
    EXPECT_TRUE(a->Play("Hop"));
    // One step equals the 0.1 second length. Hop's own Once mode wins over the component's Loop,
    // so it ends here.
    w.Step();
    EXPECT_FALSE(a->isPlaying());

    EXPECT_FALSE(a->Play("Missing"));
    EXPECT_TRUE(w.log->Contains("no clip \"Missing\""));
    // The failed request for "Missing" leaves no entry.
    EXPECT_EQ(a->playHistory(), (std::vector<std::string>{"Spin", "Hop"}));
}

TEST_F(AnimationTest, PlayingTheDefaultClipAddsItUnderItsOwnName) {
    Engine::GameObject* o = w.world.CreateGameObject("Door");
    Animation* a = o->AddComponent<Animation>();
    // The default clip is assigned after the component was added and never passed to AddClip, so
    // Play() itself has to make it findable by name.
    a->clip = AnimationClip{"Swing", 1.0f, WrapMode::Once, true};
    EXPECT_TRUE(a->Play());
    EXPECT_NE(a->GetClip("Swing"), nullptr);
    EXPECT_TRUE(a->IsPlaying("Swing"));
    // Deactivating the object stops playback long before the 1.0 second length is reached.
    o->SetActive(false);
    EXPECT_FALSE(a->isPlaying());
}

// Takes "Sfx" (an object argument) and "CallEvent" (an int); says no to everything else.
class Relay : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    std::vector<std::string> heard;
    bool OnAnimationEvent(const AnimationEvent& e) override {
        if (e.functionName == "Sfx") {
            // The requested type must match the stored one exactly, including const. The result
            // points to the stored shared_ptr, hence the double dereference, and a null result is
            // recorded as "?".
            auto* sound = e.ObjectAs<std::shared_ptr<const std::string>>();
            heard.push_back("Sfx:" + (sound ? **sound : std::string("?")));
            return true;
        }
        if (e.functionName == "CallEvent") {
            heard.push_back("CallEvent:" + std::to_string(e.intParameter));
            return true;
        }
        return false;
    }
};

class Thrower : public Engine::Component, public Engine::IAnimationEventReceiver {
public:
    // Throws on every event, to show that one failing receiver doesn't keep others from being
    // called.
    bool OnAnimationEvent(const AnimationEvent&) override { throw std::runtime_error("bad handler"); }
};

TEST_F(AnimationTest, AnimationEventReachesTheReceiversOnTheAnimatorsObjectWithItsArgument) {
    Engine::GameObject* o = w.world.CreateGameObject("Unit");
    auto* animator = o->AddComponent<Engine::Animator>();
    // Added ahead of the relay, so its exception is raised while another receiver on the same
    // object still has to get the event.
    o->AddComponent<Thrower>();
    auto* relay = o->AddComponent<Relay>();
    auto* child = w.world.CreateGameObject("Weapon", &o->transform())->AddComponent<Relay>();

    AnimationEvent sfx;
    sfx.functionName = "Sfx";
    sfx.objectReferenceParameter = std::make_shared<const std::string>("swing");
    // The result counts receivers that accepted the event: the relay counts, the one that threw
    // doesn't.
    EXPECT_EQ(animator->FireEvent(sfx), 1);
    AnimationEvent call;
    call.functionName = "CallEvent";
    call.intParameter = 2;
    call.floatParameter = 0.5f;
    EXPECT_EQ(animator->FireEvent(call), 1);

    EXPECT_EQ(relay->heard, (std::vector<std::string>{"Sfx:swing", "CallEvent:2"}));
    EXPECT_TRUE(child->heard.empty()) << "events go to the animated object only";
    // One exception for each of the two events fired so far. This is checked before the third
    // event, which the thrower also rejects by throwing.
    EXPECT_EQ(w.log->Count(Engine::LogType::Exception), 2u);

    AnimationEvent unknown;
    unknown.functionName = "FootL";
    // The relay returns false for this name, so nobody accepts it and the animator logs the
    // function and object names.
    EXPECT_EQ(animator->FireEvent(unknown), 0);
    EXPECT_TRUE(w.log->Contains("\"FootL\" on \"Unit\" has no receiver"));
}

} // namespace
