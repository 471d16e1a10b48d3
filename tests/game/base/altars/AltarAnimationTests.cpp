/*
 * Checks how an altar's animations and the volcano's effects keep step with its progress and its
 * ritual. Each test sets up the altar and its handler, calls the base's Init and then counts
 * frames of a sixtieth of a second. Progress switches the working look on and off; the ritual that
 * follows shows its start, consumes the pile and shows its end. The volcano adds flames that
 * depend on what lies in its pile, and a chicken that is consumed before the ritual removes it
 * from the storage.
 */
#include "game/base/altars/SacrificerAnimationsHandler.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/time/Tweens.h"
#include "game/base/altars/SacrificerRitualEvents.h"
#include "game/base/altars/VolcanoSacrificer.h"
#include "tests/game/base/altars/AltarTestScene.h"

namespace AltarTests {
namespace {

// Tests the condition after each step, so the result counts from 1 and a condition that holds
// already still costs a frame. Returns -1 when the limit passes first.
template <class F> int StepUntil(StorageWorld& world, F done, int limit = 2000) {
    for (int frame = 1; frame <= limit; ++frame) {
        world.w.Step(1);
        if (done()) return frame;
    }
    return -1;
}

class AltarAnimationTest : public ::testing::Test {
protected:
    // One mushroom pile that starts with 5 units, enough to begin progress as soon as the base is
    // initialised.
    Sacrificer* FivePileAltar() {
        return world.AddAltar(Building::Type::CthulhuAltar, {{Resource::Type::Mushroom, {Resource::Type::Bone, 3}, 5}});
    }
    // The object starts inactive, so finding it active later means the handler switched it on.
    Engine::GameObject* Hidden(const std::string& name) {
        Engine::GameObject* object = world.w.world.CreateGameObject(name);
        object->SetActive(false);
        return object;
    }
    AltarWorld world;
};

TEST_F(AltarAnimationTest, ANoneHandlerChangesNothingAndTheRitualDoesNotWait) {
    Sacrificer* altar = FivePileAltar();
    world.handler->animationType = SacrificerAnimationsHandler::Type::None;
    Engine::GameObject* look = Hidden("Look");
    world.handler->inProgressAnimObjects = {look};
    world.handler->startRitualObjects = {look};
    // A start time that must be ignored for this type. If the ritual waited for it, the
    // consumption would come about 120 frames after the expected 301.
    world.handler->ritualStartDuration = 2.0f;
    world.base->Init();
    EXPECT_EQ(StepUntil(world, [&] { return world.PileStorage(*altar, 0).storage == 0; }), 301);
    EXPECT_FALSE(look->activeSelf());
    EXPECT_FALSE(world.handler->InProgress());
}

TEST_F(AltarAnimationTest, FromToShowsTheLookAfterItsDelayAndTheRitualWaitsForItsStart) {
    Sacrificer* altar = FivePileAltar();
    world.handler->animationType = SacrificerAnimationsHandler::Type::FromTo;
    Engine::GameObject* look = Hidden("Look");
    Engine::GameObject* start = Hidden("Start");
    Engine::GameObject* end = Hidden("End");
    world.handler->inProgressAnimObjects = {look};
    world.handler->startRitualObjects = {start};
    world.handler->endRitualObjects = {end};
    world.handler->progressStartDelay = 0.5f;
    world.handler->ritualStartDuration = 0.5f;
    world.handler->ritualEndDuration = 0.5f;
    world.base->Init();
    // 20 frames are a third of a second, still inside the half-second delay; the look must then
    // appear within the next 20.
    world.w.Step(20);
    EXPECT_FALSE(look->activeSelf());
    EXPECT_GT(StepUntil(world, [&] { return look->activeSelf(); }, 20), 0);

    EXPECT_GT(StepUntil(world, [&] { return start->activeSelf(); }), 0);
    // The start object shows while the pile is still full, so consumption has not been brought
    // forward.
    EXPECT_EQ(world.PileStorage(*altar, 0).storage, 5);
    const int consumed = StepUntil(world, [&] { return world.PileStorage(*altar, 0).storage == 0; });
    // Half a second of ritual start at 60 frames a second is 30 frames.
    EXPECT_EQ(consumed, 30);
    // The end object is already on in the frame in which the pile empties.
    EXPECT_TRUE(end->activeSelf());
}

TEST_F(AltarAnimationTest, TheLookStaysOffWhenProgressStoppedDuringItsDelay) {
    FivePileAltar();
    world.handler->animationType = SacrificerAnimationsHandler::Type::FromTo;
    Engine::GameObject* look = Hidden("Look");
    world.handler->inProgressAnimObjects = {look};
    world.handler->progressStartDelay = 0.5f;
    world.base->Init();
    // Five frames are enough to start progress but far short of the 30-frame delay.
    world.w.Step(5);
    ASSERT_TRUE(world.handler->InProgress());
    // With no room for the reward the altar has to stop its progress, here while the look is still
    // waiting to appear.
    world.reward->SetCapacity(0);
    // Runs well past the moment at which the delayed look would have come on, so a delay that was
    // not cancelled would show.
    world.w.Step(60);
    EXPECT_FALSE(world.handler->InProgress());
    EXPECT_FALSE(look->activeSelf());
}

struct AnimatorCase {
    const char* name;
    SacrificerAnimationsHandler::Type type;
};

// Has no world of its own because the test builds one locally. Both types are held to the same
// animator calls.
class AnimatorHandler : public ::testing::TestWithParam<AnimatorCase> {};

TEST_P(AnimatorHandler, SetsTheBoolAndFiresBothTriggers) {
    AltarWorld world;
    world.AddAltar(Building::Type::CthulhuAltar, {{Resource::Type::Mushroom, {Resource::Type::Bone, 3}, 5}});
    auto* animator = world.building->gameObject().AddComponent<Engine::Animator>();
    world.handler->animationType = GetParam().type;
    world.handler->animator = animator;
    world.handler->inProgressBool = "Working";
    world.handler->ritualStartTrigger = "RitualStart";
    world.handler->ritualEndTrigger = "RitualEnd";
    world.base->Init();
    world.w.Step(2);
    EXPECT_TRUE(animator->GetBool("Working"));
    // Together with the 2 frames before, this makes 322 and passes the consumption of the pile, so
    // both ritual triggers have fired.
    world.w.Step(320);
    std::vector<std::string> triggers;
    for (const Engine::AnimatorCall& call : animator->history())
        if (call.kind == Engine::AnimatorCall::Kind::SetTrigger) triggers.push_back(call.name);
    // Comparing the whole list checks the order and also that each trigger fired just once.
    EXPECT_EQ(triggers, (std::vector<std::string>{"RitualStart", "RitualEnd"}));
}

const AnimatorCase kAnimatorCases[] = {{"Animator", SacrificerAnimationsHandler::Type::Animator},
                                       {"Callback", SacrificerAnimationsHandler::Type::Callback}};
INSTANTIATE_TEST_SUITE_P(Types, AnimatorHandler, ::testing::ValuesIn(kAnimatorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AltarAnimationTest, RitualEventsFollowTheProgressState) {
    Sacrificer* altar = FivePileAltar();
    auto* events = world.Add<SacrificerRitualEvents>("Events");
    // The object is switched off while its altar and listeners are assigned, so the component
    // becomes active only when fully wired.
    events->gameObject().SetActive(false);
    events->sacrificer = altar;
    std::vector<std::string> seen;
    events->onProgressStarted.AddListener([&] { seen.push_back("started"); });
    events->onProgressEnded.AddListener([&] { seen.push_back("ended"); });
    events->gameObject().SetActive(true);
    // Progress begins after this call, so the events object has to be active by now to report the
    // start.
    world.base->Init();
    // The pile is used up shortly after frame 300, so 310 frames cover one start and one end of
    // progress.
    world.w.Step(310);
    EXPECT_EQ(seen, (std::vector<std::string>{"started", "ended"}));
}

// The volcano: a Flames pile (reward Roast) and a chicken pile with a holder.
class VolcanoTest : public ::testing::Test {
protected:
    // Builds the volcano with a given number of flames in its first pile and no chickens in its
    // second, whose minimum can be raised to keep it from starting. Effects are attached before
    // the caller runs the base's Init.
    VolcanoSacrificer* AddVolcano(int32_t flames, int32_t chickenMinimum = 1) {
        VolcanoSacrificer* volcano = world.AddAltar<VolcanoSacrificer>(
            Building::Type::Volcano, {{Resource::Type::Flames, {Resource::Type::Roast, 1}, flames, 5},
                                      {Resource::Type::Chicken, {Resource::Type::Roast, 2}, 0, chickenMinimum}});
        // Both piles pay in Roast, so the reward storage has to hold that type.
        world.reward->storageType = Resource::Type::Roast;
        flamesVfx = world.Add<Engine::ParticleSystem>("Flames", &volcano->transform());
        flamesVfx->main.playOnAwake = false;
        flamesVfx->Stop();
        burst = world.Add<Engine::ParticleSystem>("Burst", &volcano->transform());
        burst->main.playOnAwake = false;
        burst->main.loop = false;
        // Shorter than one frame, so a burst has ended by the time a test has stepped two frames.
        burst->main.duration = 0.01f;
        burst->Stop();
        // Counts bursts when they stop. The listener is added after the Stop above, so that call
        // is not counted.
        burst->stopped.Add([this](Engine::ParticleSystem&) { ++bursts; });
        volcano->ritualFlamesVfx = flamesVfx;
        volcano->ritualFlamesOnOffVfx = burst;
        throwTarget = &world.w.world.CreateGameObject("Crater", &volcano->transform())->transform();
        throwTarget->SetPosition({0.0f, 3.0f, 0.0f});
        volcano->rewardFlyFromTarget = throwTarget;
        return volcano;
    }

    // The cast relies on the second pile being the chicken one. The count and the visual are added
    // separately and must both be given, or the storage would count an animal it cannot show.
    StorageTests::TestAnimal* StoreChicken(VolcanoSacrificer& volcano) {
        auto& pen = static_cast<AnimalStorage&>(world.PileStorage(volcano, 1));
        StorageTests::TestAnimal* chicken = world.AddAnimal(1);
        pen.Add(1);
        pen.AddVisual(&chicken->transform(), true);
        return chicken;
    }

    AltarWorld world;
    Engine::ParticleSystem* flamesVfx = nullptr;
    Engine::ParticleSystem* burst = nullptr;
    Engine::Transform* throwTarget = nullptr;
    int bursts = 0;
};

TEST_F(VolcanoTest, TheFirstFlamesLandingLightsTheFlamesAndTheRitualConsumingTheLastPutsThemOut) {
    VolcanoSacrificer* volcano = AddVolcano(0);
    world.base->Init();
    world.UsePlayerWithPicker();
    world.w.Step(2);
    // Cleared after two settling frames, so bursts from the start-up do not enter the counts
    // below.
    bursts = 0;
    ASSERT_FALSE(volcano->FlamesActive());

    // The units are put into the inventory first because the pile is filled from there.
    SaveController::Inventory().AddResource(Resource::Type::Flames, 5);
    volcano->AddToPile(volcano->sacrificialPiles[0], 0.0f, 5);
    EXPECT_FALSE(volcano->FlamesActive()) << "nothing has landed yet";
    // Lighting waits for the first unit to land, not for the call that sent it.
    ASSERT_GT(StepUntil(world, [&] { return volcano->FlamesActive(); }), 0);
    // Two frames give the burst time to finish, which is when it is counted.
    world.w.Step(2);
    EXPECT_TRUE(flamesVfx->isPlaying());
    EXPECT_EQ(bursts, 1);

    ASSERT_GT(StepUntil(world, [&] { return world.PileStorage(*volcano, 0).storage == 0; }), 0);
    EXPECT_TRUE(volcano->FlamesActive()) << "the flames go out at the finalize step";
    // The ritual goes on after the pile is empty, and only its last step puts the flames out.
    ASSERT_GT(StepUntil(world, [&] { return !volcano->SequencePlaying(); }), 0);
    EXPECT_FALSE(volcano->FlamesActive());
    world.w.Step(2);
    EXPECT_FALSE(flamesVfx->isPlaying());
    // One burst for lighting and one for going out.
    EXPECT_EQ(bursts, 2);
}

TEST_F(VolcanoTest, AProgressStartWithoutAStoredChickenThrowsNothing) {
    // Five flames are enough for progress, while the chicken pile is empty and would need 5, so
    // the progress comes from the flames alone.
    VolcanoSacrificer* volcano = AddVolcano(5, 5);
    world.base->Init();
    world.w.Step(120);
    EXPECT_TRUE(volcano->InProgress());
    // The throw runs as a tween owned by the volcano, so having none means nothing was thrown.
    EXPECT_FALSE(Engine::Tweens::IsTweening(volcano));
}

TEST_F(VolcanoTest, AStoredChickenIsConsumedAtOneAndAQuarterSecondsAndHiddenButCountedUntilTheRitual) {
    VolcanoSacrificer* volcano = AddVolcano(0, 1);
    world.base->Init();
    // Stored after Init, with a minimum of 1, so this single chicken is what starts the progress.
    StorageTests::TestAnimal* chicken = StoreChicken(*volcano);
    const int consumed = StepUntil(world, [&] { return chicken->consumed > 0; });
    // The sequence starts in the first frame's update; 75 float steps of 1/60 s fall just short of 1.25 s.
    EXPECT_EQ(consumed, 76);
    const int hidden = StepUntil(world, [&] { return !chicken->gameObject().activeSelf(); });
    // Counted from the frame of consumption, so the chicken disappears on frame 76 + 18 = 94.
    EXPECT_EQ(hidden, 18);
    // Hiding the chicken does not release its place; the storage counts it until the ritual takes
    // it.
    EXPECT_EQ(world.PileStorage(*volcano, 1).storage, 1);

    const Engine::Ref<Engine::GameObject> burnt(&chicken->gameObject());
    ASSERT_GT(StepUntil(world, [&] { return world.PileStorage(*volcano, 1).storage == 0; }), 0);
    // One more frame lets the destruction take effect before the reference is checked.
    world.w.Step(1);
    EXPECT_FALSE(burnt) << "the ritual burns the stored animal";
    // One chicken pays 2 Roast, the reward set for the second pile.
    EXPECT_EQ(world.reward->GetStoredCount(), 2);
}

} // namespace
} // namespace AltarTests
