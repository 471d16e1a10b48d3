/*
 * Covers small animation helpers in three ways. State behaviours are called directly or declared
 * in an Animator's JSON, where faulty content must fail the load and name the place. Components
 * that act on enable are set up on an inactive object, so their fields are filled before
 * activation triggers them. Results are read back from Animator parameters, from the call history
 * of Animator and Animation, and from the log.
 */
#include "game/presentation/animation/AnimIntegerRandomiser.h"
#include "game/presentation/animation/AnimToggleBool.h"
#include "game/presentation/animation/AnimationActions.h"
#include "game/presentation/animation/AnimatorValueSetter.h"
#include "game/presentation/animation/PlayAnimationClip.h"
#include "game/presentation/animation/PlayRandomPickupAnim.h"
#include "game/presentation/animation/RegisterAnimatorBehaviours.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/BehaviourRegistry.h"
#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "tests/support/HeadlessWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

// Counts warnings whose message contains the text. The whole condition is evaluated before the
// addition, so each entry adds 0 or 1.
size_t Warnings(const Engine::MemorySink& sink, const std::string& text) {
    size_t n = 0;
    for (const auto& e : sink.entries) n += e.level == Engine::LogLevel::Warning && e.message.find(text) != std::string::npos;
    return n;
}

TEST(AnimIntegerRandomiser, DefaultsGiveOneToFourAndAllFourShowUp) {
    TestSupport::HeadlessWorld h;
    // A fixed seed makes the 200 draws repeatable, so the check that all four values appear cannot
    // pass in one run and fail in another.
    Engine::Random::InitState(7);
    auto* animator = h.world.CreateGameObject("Body")->AddComponent<Engine::Animator>();
    AnimIntegerRandomiser randomiser;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        // Called directly, without a state machine, so each pass of the loop is exactly one draw.
        randomiser.OnStateEnter(*animator, {}, 0);
        const int value = animator->GetInteger("Random");
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 4);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

// Entering a state and entering a state machine flip the same stored value, so the second entry
// undoes the first although it arrives through the other method.
TEST(AnimToggleBool, EnteredTwiceSetsTrueThenFalse) {
    TestSupport::HeadlessWorld h;
    auto* animator = h.world.CreateGameObject("Body")->AddComponent<Engine::Animator>();
    AnimToggleBool toggle;
    toggle.OnStateEnter(*animator, {}, 0);
    EXPECT_TRUE(animator->GetBool("SomeBool"));
    toggle.OnStateMachineEnter(*animator, 0);
    EXPECT_FALSE(animator->GetBool("SomeBool"));
}

// For tests that load behaviours by type name. The behaviour registry is static, so it is emptied
// on both sides of each test, while component types go into this world's own registry.
class AnimatorContent : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::BehaviourRegistry::ResetForTests();
        RegisterAnimatorBehaviours();
        Engine::RegisterAnimationComponents(h.registry());
    }
    void TearDown() override { Engine::BehaviourRegistry::ResetForTests(); }
    TestSupport::HeadlessWorld h;
};

// "Combat" is not a listed state, only the prefix of "Combat.Attack", yet its behaviour has to run
// when that state is entered. The Idle behaviour has equal minimum and maximum, which makes its
// random value certain.
TEST_F(AnimatorContent, BehavioursDeclaredOnASubStateMachineActOnItsEntry) {
    auto objects = h.Load(R"({"objects": [{"name": "Body", "components": [{"type": "Animator", "fields": {
        "states": ["Idle", "Combat.Attack"], "transitions": {"Hit": "Combat.Attack"},
        "behaviours": [{"state": "Combat", "type": "AnimSetBool", "fields": {"parameter": "Fighting"}},
                       {"state": "Idle", "type": "AnimIntegerRandomiser", "fields": {"minimum": 2, "maximum": 2}}]}}]}]})");
    auto* animator = objects[0]->GetComponent<Engine::Animator>();
    // The first step enters Idle, so Random is set while Fighting is still false; that makes the
    // later change attributable to the trigger.
    h.Step(1);
    EXPECT_EQ(animator->GetInteger("Random"), 2);
    EXPECT_FALSE(animator->GetBool("Fighting"));
    animator->SetTrigger("Hit");
    h.Step(1);
    EXPECT_EQ(animator->currentState(), "Combat.Attack");
    EXPECT_TRUE(animator->GetBool("Fighting"));
}

// The pointer is the path into the scene JSON that the error text has to contain.
struct BadContentCase {
    const char* name;
    const char* behaviours;
    const char* pointer;
};

class AnimatorBadContent : public AnimatorContent, public ::testing::WithParamInterface<BadContentCase> {};

// Each case breaks one thing: a type that is not registered, a state the Animator does not list,
// and a misspelt field name. The zeros in the paths are the indices of the first object, component
// and behaviour.
const BadContentCase BadContentCases[] = {
    {"UnknownType", R"([{"state": "Idle", "type": "AnimNothing"}])", "/objects/0/components/0/fields/behaviours/0/type"},
    {"UnknownState", R"([{"state": "Run", "type": "AnimSetBool"}])", "/objects/0/components/0/fields/behaviours/0/state"},
    {"UnknownField", R"([{"state": "Idle", "type": "AnimSetBool", "fields": {"valu": true}}])",
     "/objects/0/components/0/fields/behaviours/0/fields/valu"},
};

TEST_P(AnimatorBadContent, IsALoadErrorNamingThePointer) {
    const std::string scene = std::string(R"({"objects": [{"name": "Body", "components": [{"type": "Animator", "fields": {"states": ["Idle"], "behaviours": )") +
                              GetParam().behaviours + "}}]}]}";
    // Reaching FAIL means the faulty scene was accepted. Only a LoadError is caught, so another
    // exception type also fails the test.
    try {
        h.Load(scene);
        FAIL() << "loaded";
    } catch (const Engine::LoadError& e) {
        // Searches for the path inside the message, so the wording around it is free to change.
        EXPECT_NE(std::string(e.what()).find(GetParam().pointer), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AnimatorBadContent, ::testing::ValuesIn(BadContentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnimatorValueSetter, WithoutAnAnimatorItRemovesItselfAndSetsNothing) {
    TestSupport::HeadlessWorld h;
    auto* object = h.world.CreateGameObject("Plain");
    // Inactive while the values are filled in, since activation is what makes the setter act.
    object->SetActive(false);
    auto* setter = object->AddComponent<AnimatorValueSetter>();
    setter->animatorValues = {{"Speed", AnimatorValueSetter::AnimatorValue::Type::Float, 0, 2.0f, false}};
    object->SetActive(true);
    // Checked before a frame is stepped, so the removal has to happen during activation itself.
    EXPECT_FALSE(setter->IsAlive());
    // An Animator added afterwards must stay untouched: its history is still empty after a frame.
    auto* animator = object->AddComponent<Engine::Animator>();
    h.Step(1);
    EXPECT_TRUE(animator->history().empty());
}

TEST(AnimatorValueSetter, EnablingAppliesEveryValueInOrder) {
    TestSupport::HeadlessWorld h;
    auto* object = h.world.CreateGameObject("Body");
    auto* animator = object->AddComponent<Engine::Animator>();
    // Unlike the test above, the Animator is already there when the setter is activated.
    object->SetActive(false);
    auto* setter = object->AddComponent<AnimatorValueSetter>();
    using Type = AnimatorValueSetter::AnimatorValue::Type;
    // The fields after the type are the integer, float and bool values, and the type decides which
    // one is used: Level takes 3 and Move takes true.
    setter->animatorValues = {{"Level", Type::Integer, 3, 0, false}, {"Go", Type::Trigger, 0, 0, false},
                              {"Move", Type::Bool, 0, 0, true}};
    object->SetActive(true);
    ASSERT_EQ(animator->history().size(), 3u);
    EXPECT_EQ(animator->GetInteger("Level"), 3);
    // The trigger is checked through its history entry, whose index 1 also shows that it ran
    // between the other two.
    EXPECT_EQ(animator->history()[1].kind, Engine::AnimatorCall::Kind::SetTrigger);
    EXPECT_TRUE(animator->GetBool("Move"));
}

// The test adds no Animation component; the helper has to create it, register the clip and pass
// its own wrap mode on to that clip.
TEST(PlayAnimationClip, AddsTheAnimationComponentAndPlaysAtOnce) {
    TestSupport::HeadlessWorld h;
    auto* object = h.world.CreateGameObject("Flag");
    auto* play = object->AddComponent<PlayAnimationClip>();
    play->clip.name = "Wave";
    play->wrapMode = Engine::WrapMode::Loop;
    h.Step(1);
    auto* animation = object->GetComponent<Engine::Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->IsPlaying("Wave"));
    EXPECT_EQ(animation->GetClip("Wave")->wrapMode, Engine::WrapMode::Loop);
}

// Three activations have to give three entries. Deactivation adds none, and a one-clip list leaves
// the random choice no alternative.
TEST(PlayRandomAnimFromList, AOneClipListPlaysItAtEveryEnable) {
    TestSupport::HeadlessWorld h;
    auto* object = h.world.CreateGameObject("Chicken");
    object->SetActive(false);
    auto* play = object->AddComponent<PlayRandomAnimFromList>();
    play->animations = {Engine::AnimationClip{"Flap"}};
    for (int i = 0; i < 3; ++i) {
        object->SetActive(true);
        object->SetActive(false);
    }
    auto* animation = object->GetComponent<Engine::Animation>();
    EXPECT_EQ(animation->playHistory(), (std::vector<std::string>{"Flap", "Flap", "Flap"}));
}

// One component has an empty list and the other no list at all. Both still get an Animation
// component, whose history stays empty.
TEST(PlayRandomAnimFromList, AnEmptyOrMissingListPlaysNothingAndWarnsOnce) {
    TestSupport::HeadlessWorld h;
    auto* empty = h.world.CreateGameObject("Empty");
    empty->AddComponent<PlayRandomAnimFromList>();
    auto* pickup = h.world.CreateGameObject("Pickup");
    pickup->AddComponent<PlayRandomPickupAnim>();
    for (int i = 0; i < 2; ++i) {
        empty->SetActive(false);
        empty->SetActive(true);
        pickup->SetActive(false);
        pickup->SetActive(true);
    }
    EXPECT_TRUE(empty->GetComponent<Engine::Animation>()->playHistory().empty());
    EXPECT_TRUE(pickup->GetComponent<Engine::Animation>()->playHistory().empty());
    // The loop enables both components twice more, yet the total stays at two warnings rather than
    // one for each enable.
    EXPECT_EQ(Warnings(*h.log, "No clips to play on"), 2u);
}

TEST(PlayRandomPickupAnim, TakesItsClipsFromTheList) {
    TestSupport::HeadlessWorld h;
    auto list = std::make_shared<AnimationClipList>();
    list->clips = {"Wiggle"};
    auto* object = h.world.CreateGameObject("Pig");
    object->SetActive(false);
    // The list is assigned while the object is inactive, so the first activation already finds it.
    object->AddComponent<PlayRandomPickupAnim>()->clipList = list;
    object->SetActive(true);
    EXPECT_EQ(object->GetComponent<Engine::Animation>()->playHistory(), (std::vector<std::string>{"Wiggle"}));
}

// With two actions the valid indices are 0 and 1. Of the calls -1, 1, 2, 0 and 5 only 1 and 0
// raise anything, in call order; 2 tests the first index past the end.
TEST(AnimationActions, CallEventOutsideTheRangeDoesNothing) {
    TestSupport::HeadlessWorld h;
    auto* actions = h.world.CreateGameObject("Relay")->AddComponent<AnimationActions>();
    actions->actions.resize(2);
    std::vector<int> raised;
    actions->actions[0].AddListener([&] { raised.push_back(0); });
    actions->actions[1].AddListener([&] { raised.push_back(1); });
    for (int i : {-1, 1, 2, 0, 5}) actions->CallEvent(i);
    EXPECT_EQ(raised, (std::vector<int>{1, 0}));
}

}  // namespace
