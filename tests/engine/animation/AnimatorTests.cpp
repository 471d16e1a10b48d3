/*
 * Checks the Animator as game code drives it: parameters set by name or by hash, triggers that
 * pick states, direct Play and CrossFade calls, and the behaviours told of each entry. The tests
 * share one loaded character whose first listed state, Idle, is the default. Setting a trigger
 * only stores it and the next world step acts on it, while Play enters its state inside the call,
 * so the expectations depend on where w.Step stands. The call history and state history are used
 * to check order as well as outcome.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/RegisterAnimationComponents.h"
#include "tests/support/HeadlessWorld.h"

using Engine::Animator;
using Engine::AnimatorCall;
using Engine::AnimatorStateInfo;

namespace {

// Counts what it hears and can enter another state from its own notification.
class CountingBehaviour : public Engine::StateMachineBehaviour {
public:
    int stateEnters = 0;
    int machineEnters = 0;
    std::vector<std::string> seen;
    // Empty means no reaction. Otherwise it must name a state this behaviour is not attached to,
    // since each entry it hears plays that state again.
    std::string playOnEnter;
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int) override {
        ++stateEnters;
        seen.push_back(info.name);
        if (!playOnEnter.empty()) animator.Play(playOnEnter);
    }
    void OnStateMachineEnter(Animator&, int) override { ++machineEnters; }
};

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::RegisterAnimationComponents(w.registry()); }

    // The Animator sits on the child object, so it is searched for from the root downwards.
    // "Combat.Block" and "Combat.Parry" form a sub-state machine by their shared prefix; "Combat"
    // alone is not a listed state.
    Animator* LoadCharacter() {
        auto roots =
            w.Load(R"({"objects": [{"id": "hero", "name": "Hero", "children": [{"id": "body", "name": "Body",
            "components": [{"type": "Animator", "fields": {
                "states": ["Idle", "Attack", "Combat.Block", "Combat.Parry"],
                "transitions": {"Hit": "Attack", "Guard": "Combat.Block"}, "speed": 1.5}}]}]}]})");
        return roots.at(0)->GetComponentInChildren<Animator>();
    }

    TestSupport::HeadlessWorld w{0.1f};
};

TEST_F(AnimatorTest, NameAndHashAddressTheSameParameterAndEveryCallIsRecorded) {
    Animator* a = LoadCharacter();
    ASSERT_NE(a, nullptr);
    EXPECT_FLOAT_EQ(a->speed, 1.5f);
    const int walk = Animator::StringToHash("Walk_Run");
    const int cast = Animator::StringToHash("Cast");
    EXPECT_NE(walk, cast);

    a->SetFloat("Walk_Run", 0.5f);
    EXPECT_FLOAT_EQ(a->GetFloat(walk), 0.5f);
    a->SetFloat(walk, 0.75f);
    EXPECT_FLOAT_EQ(a->GetFloat("Walk_Run"), 0.75f);
    // Set by hash before the name "Cast" has ever been used, which is why this call is recorded
    // with an empty name below.
    a->SetTrigger(cast);
    EXPECT_TRUE(a->GetBool("Cast"));
    // From this call on the animator can tie the hash to its name, so the reset is recorded as
    // "Cast".
    a->ResetTrigger("Cast");
    EXPECT_FALSE(a->GetBool(cast));
    a->SetBool("Move", true);
    a->SetInteger("Random", 3);
    EXPECT_TRUE(a->GetBool("Move"));
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("Random")), 3);

    const auto& h = a->history();
    // Two SetFloat calls, SetTrigger, ResetTrigger, SetBool and SetInteger make six; the reads in
    // between leave no record. The size is asserted because the indexing below relies on it.
    ASSERT_EQ(h.size(), 6u);
    EXPECT_EQ(h[0].kind, AnimatorCall::Kind::SetFloat);
    EXPECT_EQ(h[1].kind, AnimatorCall::Kind::SetFloat);
    EXPECT_EQ(h[0].id, h[1].id);
    // A call by id still names a parameter the animator has seen by name.
    EXPECT_EQ(h[1].name, "Walk_Run");
    EXPECT_FLOAT_EQ(h[1].floatValue, 0.75f);
    EXPECT_EQ(h[2].kind, AnimatorCall::Kind::SetTrigger);
    EXPECT_EQ(h[2].id, cast);
    EXPECT_EQ(h[2].name, "");
    EXPECT_EQ(h[3].kind, AnimatorCall::Kind::ResetTrigger);
    EXPECT_EQ(h[3].name, "Cast");
    EXPECT_TRUE(h[4].boolValue);
    EXPECT_EQ(h[5].intValue, 3);
}

TEST_F(AnimatorTest, UnknownParametersReadAsZeroAndARetypedOneIsReportedAndStartsFresh) {
    Animator* a = LoadCharacter();
    EXPECT_FLOAT_EQ(a->GetFloat("Nothing"), 0.0f);
    EXPECT_FALSE(a->GetBool("Nothing"));
    a->SetFloat("Stun_State", 2.0f);
    // The same name now holds another type. The old 2.0 is dropped rather than converted, so the
    // float read below gives 0 while the bool reads true.
    a->SetBool("Stun_State", true);
    EXPECT_TRUE(w.log->Contains("changes its type"));
    EXPECT_FLOAT_EQ(a->GetFloat("Stun_State"), 0.0f);
    EXPECT_TRUE(a->GetBool("Stun_State"));
}

TEST_F(AnimatorTest, TriggerLeadsToItsStateOnTheNextUpdateAndBehavioursHearEachEntryOnce) {
    Animator* a = LoadCharacter();
    auto attack = std::make_shared<CountingBehaviour>();
    auto idle = std::make_shared<CountingBehaviour>();
    // Added before the first step, so that the entry into the default state is heard as well.
    a->AddBehaviour("Attack", attack);
    a->AddBehaviour("Idle", idle);

    w.Step();
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(idle->stateEnters, 1);

    a->SetTrigger("Hit");
    // The trigger is only stored so far; the transition is taken by the following update.
    EXPECT_EQ(attack->stateEnters, 0);
    w.Step();
    EXPECT_EQ(a->currentState(), "Attack");
    EXPECT_EQ(attack->stateEnters, 1);
    EXPECT_FALSE(a->GetBool("Hit")) << "the transition consumes its trigger";
    // More updates in the same state must not count as entries, and the consumed trigger must not
    // fire a second time.
    w.Step(3);
    EXPECT_EQ(attack->stateEnters, 1);

    // Play enters at once, without a step, and counts as a new entry even though Attack is already
    // the current state.
    EXPECT_TRUE(a->Play("Attack"));
    EXPECT_EQ(attack->stateEnters, 2);
    EXPECT_TRUE(a->CrossFade("Idle", 0.25f));
    EXPECT_EQ(idle->stateEnters, 2);
    // Both behaviours match the requested type; the one on Attack, which was added first, is the
    // one returned.
    EXPECT_EQ(a->GetBehaviour<CountingBehaviour>(), attack.get());
    EXPECT_EQ(a->stateHistory(), (std::vector<std::string>{"Idle", "Attack", "Attack", "Idle"}));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

TEST_F(AnimatorTest, SubStateMachineHearsItsEntryFromOutsideOnceAndEachStateInside) {
    Animator* a = LoadCharacter();
    auto combat = std::make_shared<CountingBehaviour>();
    // Attached to the prefix rather than to a state, so it hears the machine being entered as well
    // as the states inside it.
    a->AddBehaviour("Combat", combat);
    w.Step(); // default state
    a->SetTrigger("Guard");
    w.Step();
    EXPECT_EQ(a->currentState(), "Combat.Block");
    // A move from Block to Parry stays inside Combat: machineEnters remains 1 while both states
    // are seen.
    a->Play("Combat.Parry");
    EXPECT_EQ(combat->machineEnters, 1);
    EXPECT_EQ(combat->seen, (std::vector<std::string>{"Combat.Block", "Combat.Parry"}));
    // The last part of the dotted name is enough for a match.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("Parry"));
    // Going out to Idle and back in is what makes the second machine entry.
    a->Play("Idle");
    a->Play("Combat.Block");
    EXPECT_EQ(combat->machineEnters, 2);
}

TEST_F(AnimatorTest, UnknownStateIsRefusedAndNothingIsEntered) {
    Animator* a = LoadCharacter();
    auto b = std::make_shared<CountingBehaviour>();
    // Attaching to a name that has no state is accepted; the refusal comes from Play, which logs
    // it, returns false and leaves the state history empty.
    a->AddBehaviour("Dance", b);
    EXPECT_FALSE(a->Play("Dance"));
    EXPECT_TRUE(w.log->Contains("no state \"Dance\""));
    EXPECT_EQ(b->stateEnters, 0);
    EXPECT_TRUE(a->stateHistory().empty());
}

TEST_F(AnimatorTest, StateEnteredFromABehaviourFollowsTheCurrentEntry) {
    Animator* a = LoadCharacter();
    auto first = std::make_shared<CountingBehaviour>();
    // The first behaviour asks for Idle while the entry into Attack is still being announced. That
    // request must wait until the second behaviour has heard Attack, otherwise the history would
    // not read Attack, then Idle.
    first->playOnEnter = "Idle";
    auto second = std::make_shared<CountingBehaviour>();
    a->AddBehaviour("Attack", first);
    a->AddBehaviour("Attack", second);
    a->Play("Attack");
    EXPECT_EQ(second->seen, (std::vector<std::string>{"Attack"}))
        << "every behaviour hears the entry it was told";
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_EQ(a->stateHistory(), (std::vector<std::string>{"Attack", "Idle"}));
}

TEST_F(AnimatorTest, DisabledAnimatorKeepsItsTriggerUntilEnabledAgain) {
    Animator* a = LoadCharacter();
    w.Step();
    // While disabled, the two steps below neither take the transition nor clear the trigger.
    a->SetEnabled(false);
    a->SetTrigger("Hit");
    w.Step(2);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_TRUE(a->GetBool("Hit"));
    a->SetEnabled(true);
    w.Step();
    // Enabling starts over at the default state, then the waiting trigger is taken.
    EXPECT_EQ(a->currentState(), "Attack");
}

TEST_F(AnimatorTest, AThrowingBehaviourDoesNotStopTheOthers) {
    // Attached ahead of the counting behaviour, so an exception that escaped the notification loop
    // would keep the second one from being called. Instead it is logged once and the loop goes on.
    struct Throwing : Engine::StateMachineBehaviour {
        void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override {
            throw std::runtime_error("boom");
        }
    };
    Animator* a = LoadCharacter();
    auto after = std::make_shared<CountingBehaviour>();
    a->AddBehaviour("Attack", std::make_shared<Throwing>());
    a->AddBehaviour("Attack", after);
    a->Play("Attack");
    EXPECT_EQ(after->stateEnters, 1);
    EXPECT_EQ(w.log->Count(Engine::LogType::Exception), 1u);
}

TEST_F(AnimatorTest, BadFieldValuesAreLoadErrors) {
    // Each scene breaks one field by its JSON type: a string where states needs a list, a list
    // where transitions needs an object, and a string where speed needs a number.
    const char* cases[] = {
        R"({"objects": [{"name": "a", "components": [{"type": "Animator", "fields": {"states": "Idle"}}]}]})",
        R"({"objects": [{"name": "a", "components": [{"type": "Animator", "fields": {"transitions": ["Hit"]}}]}]})",
        R"({"objects": [{"name": "a", "components": [{"type": "Animator", "fields": {"speed": "fast"}}]}]})",
    };
    for (const char* scene : cases) {
        EXPECT_THROW(w.Load(scene), Engine::LoadError) << scene;
    }
}

} // namespace
