/*
 * Pins down how a building level is paid for: when each take happens, how much it takes, and on
 * which step the level rises. A visitor stands in the area while the driver counts steps, and a
 * Recorder stamps takes and level-ups with that count for comparison with worked schedules. Other
 * tests cover running out of wood, leaving and returning, and conditions that change between
 * levels. The inventory and player level are set before Init, and the Recorder is attached before
 * the visitor enters so that no take is missed.
 */
#include "game/base/buildings/BuildingUpgrade.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/foundation/save/JsonRecord.h"
#include "tests/support/game/BuildingTestScene.h"

namespace BuildingTests {
namespace {

struct Take {
    int step;
    int amount;
    bool operator==(const Take&) const = default;
};

// Records every take from the inventory and the step of each level-up.
class Recorder {
public:
    Recorder(BaseWorld& base, Building& building) : _base(base) {
        _resourceHandler = GameEvents::OnResourceAmountChangedBy.Add([this](Resource::Type, int amount) {
            // Only decreases count as takes, and the sign is flipped so that amounts are positive.
            // The resource type is dropped, so paying two types in one tick gives two entries.
            if (amount < 0) takes.push_back({_base.driver->step, -amount});
        });
        building.onLevelUp.Add([this](int32_t) { levelUps.push_back(_base.driver->step); });
    }
    // The event is shared by all worlds and the handler captures this, so leaving it registered
    // would call into a destroyed recorder during the next case.
    ~Recorder() { GameEvents::OnResourceAmountChangedBy.Remove(_resourceHandler); }

    std::vector<Take> takes;
    std::vector<int> levelUps;

private:
    BaseWorld& _base;
    int _resourceHandler = 0;
};

// One level of wood, then a level no test player reaches.
std::shared_ptr<const BuildingUpgradeData> WoodLevel(int amount) {
    // The unreachable second level keeps the building below its maximum and stops further charges,
    // so the wood left after the level-up stays exact.
    return UpgradeData(
        {{{{Resource::Type::Wood, amount}}, {}}, {{{Resource::Type::Wood, 500}}, {PlayerLevelAtLeast(99)}}});
}

struct StepCase {
    const char* name;
    int required;
    size_t takeCount;
    int lastTakeStep;
    std::vector<int> takeSteps; // all of them, when listed
    int levelUpStep;
};

// The gaps between takes shrink as takes succeed. For ten wood they are 8 steps three times, 7 six
// times, then 6, which puts the last take at step 72. The level-up needs one more tick, 6 steps
// later at 78. By the end of a hundred wood that gap is down to 3 steps, from 181 to 184.
TEST(BuildingUpgradeTest, TakesAccelerateAndTheLevelCompletesOnTheTickAfterTheLastTake) {
    const std::vector<StepCase> cases = {
        {"TenWood", 10, 10, 72, {8, 16, 24, 31, 38, 45, 52, 59, 66, 72}, 78},
        {"HundredWood", 100, 37, 181, {}, 184},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        BaseWorld base;
        // Twice the price rules out a shortage and leaves exactly the required amount at the end.
        SaveController::Inventory().wood = c.required * 2;
        Building* building = base.AddBuilding("Hut", Building::Type::WitchHut, 1, WoodLevel(c.required));
        base.manager->Init();
        Recorder recorder(base, *building);

        base.Enter(building);
        base.StepStays(c.levelUpStep + 5);

        int paid = 0;
        // The limit matters for the last take of the hundred: 36 takes have paid 96, 1.05^36
        // rounds to 6, but only 4 are still owed.
        for (size_t n = 0; n < recorder.takes.size(); ++n) {
            // 1.05^n rounded half to even, limited by what remains.
            const int expected = std::min(
                static_cast<int>(std::nearbyint(std::pow(1.05f, static_cast<float>(n)))), c.required - paid);
            EXPECT_EQ(recorder.takes[n].amount, expected) << "take " << n + 1;
            paid += recorder.takes[n].amount;
        }
        EXPECT_EQ(paid, c.required);
        // Has to stop the test on a mismatch, because back() on an empty list is undefined.
        ASSERT_EQ(recorder.takes.size(), c.takeCount);
        EXPECT_EQ(recorder.takes.back().step, c.lastTakeStep);
        if (!c.takeSteps.empty()) {
            std::vector<int> steps;
            for (const Take& t : recorder.takes) steps.push_back(t.step);
            EXPECT_EQ(steps, c.takeSteps);
        }
        EXPECT_EQ(recorder.levelUps, std::vector<int>{c.levelUpStep});
        EXPECT_EQ(building->GetLevel(), 1);
        EXPECT_EQ(SaveController::Inventory().wood, c.required);
    }
}

TEST(BuildingUpgradeTest, ShortageKeepsTheRemainderInTheSaveAndTheNextVisitResumesWithTheMultiplier) {
    BaseWorld base;
    SaveController::Inventory().wood = 3;
    Building* building = base.AddBuilding("Hut", Building::Type::WitchHut, 4, WoodLevel(10));
    base.manager->Init();
    Recorder recorder(base, *building);

    base.Enter(building);
    base.StepStays(60);
    ASSERT_EQ(recorder.takes.size(), 3u);
    EXPECT_EQ(recorder.takes.back().step, 24);
    EXPECT_EQ(building->GetLevel(), 0);
    // Failing from step 25 on: the timer stays full, so each step tries again and fails.
    EXPECT_FALSE(building->GetBuildingComponent<BuildingUpgrade>()->DoAction());

    // Three takes of 1 leave 7 of the 10 owed, and SaveBase has to write that remainder rather
    // than the full price.
    base.manager->SaveBase();
    const BuildingSave& entry = SaveController::Base().buildingMap.at(4);
    EXPECT_EQ(JsonRecord::ToJson(entry.upgradeReq).dump(), R"([{"amount":7,"type":3}])");

    // The failed tick left the timer full, so the next visit takes on its first step.
    base.driver->Leave();
    SaveController::Inventory().wood = 50;
    recorder.takes.clear();
    // The step counter runs on across visits, so the second visit is measured from here.
    const int visitStart = base.driver->step;
    base.Enter(building);
    base.StepStays(60);
    // These are takes four to ten of the requirement. The tenth would be 2 by the multiplier, but
    // only 1 is owed by then, so seven takes pay the 7.
    ASSERT_EQ(recorder.takes.size(), 7u);
    EXPECT_EQ(recorder.takes.front().step - visitStart, 1);
    EXPECT_EQ(building->GetLevel(), 1);
}

TEST(BuildingUpgradeTest, TheTakeSizeSurvivesLeavingTheArea) {
    BaseWorld base;
    // Nine wood lasts exactly as long as the take size rounds to 1, so the first take after the
    // refill is the one that shows whether the size was kept.
    SaveController::Inventory().wood = 9;
    Building* building = base.AddBuilding("Hut", Building::Type::WitchHut, 1, WoodLevel(20));
    base.manager->Init();
    Recorder recorder(base, *building);
    base.Enter(building);
    base.StepStays(100);
    ASSERT_EQ(recorder.takes.size(), 9u);
    base.driver->Leave();

    SaveController::Inventory().wood = 50;
    base.Enter(building);
    // One step is enough because the failed take of the first visit left the timer full.
    base.StepStays(1);
    ASSERT_EQ(recorder.takes.size(), 10u);
    // 1.05^9 rounds to 2: the tenth take of the requirement, not the first of a visit.
    EXPECT_EQ(recorder.takes.back().amount, 2);
}

// A shortage treats the two kinds of progress differently: the interval between takes goes back to
// its start, while the take size carries on growing from where it was.
TEST(BuildingUpgradeTest, AFailedTakeResetsTheSpeedUpSoTheTakeAfterARefillWaitsTheFullInterval) {
    BaseWorld base;
    SaveController::Inventory().wood = 9;
    Building* building = base.AddBuilding("Hut", Building::Type::WitchHut, 1, WoodLevel(20));
    base.manager->Init();
    Recorder recorder(base, *building);
    base.Enter(building);
    // The ninth take comes at step 66 and the tenth would be due at 72, so by step 80 a take has
    // failed and the speed-up is reset.
    base.StepStays(80);
    ASSERT_EQ(recorder.takes.size(), 9u);
    EXPECT_EQ(recorder.takes.back().step, 66);

    // Refilled while staying: the full timer takes at once, then the interval starts from 0.15 s
    // again (8 steps); without the reset the speed-up of nine takes would make it 6.
    SaveController::Inventory().wood = 50;
    const int refill = base.driver->step;
    base.StepStays(20);
    ASSERT_GE(recorder.takes.size(), 11u);
    EXPECT_EQ(recorder.takes[9].step, refill + 1);
    EXPECT_EQ(recorder.takes[10].step, refill + 1 + 8);
}

TEST(BuildingUpgradeTest, ConditionsThatCameTrueSinceTheLastRefreshAreChargedBeforeTheLevelUp) {
    BaseWorld base;
    SaveController::Player().level = 1;
    SaveController::Inventory().wood = 0;
    Building* building =
        base.AddBuilding("Hut", Building::Type::WitchHut, 1,
                         UpgradeData({{{{Resource::Type::Wood, 10}}, {PlayerLevelAtLeast(3)}},
                                      {{{Resource::Type::Wood, 10}}, {}}}));
    base.manager->Init();
    auto* upgrade = building->GetBuildingComponent<BuildingUpgrade>();
    // While the conditions fail there is no list at all, which is different from a list that is
    // paid off.
    EXPECT_FALSE(upgrade->GetRequirements().has_value());

    // No objective started since, so nothing refreshed the building.
    SaveController::Player().level = 3;
    base.Enter(building);
    // With no wood, a level gained here would mean that the missing list was taken as paid. The
    // tick has to load the 10 wood and then wait for it.
    base.StepStays(40);
    EXPECT_EQ(building->GetLevel(), 0);
    ASSERT_TRUE(upgrade->GetRequirements().has_value());
    EXPECT_EQ(upgrade->GetRequirements()->at(0).amount, 10);

    SaveController::Inventory().wood = 10;
    base.StepStays(100);
    EXPECT_EQ(building->GetLevel(), 1);
    EXPECT_EQ(SaveController::Inventory().wood, 0);
}

TEST(BuildingUpgradeTest, APaidOffListOfTheLevelBeforeDoesNotBuyTheNextOne) {
    BaseWorld base;
    SaveController::Player().level = 1;
    SaveController::Inventory().wood = 10;
    Building* building =
        base.AddBuilding("Hut", Building::Type::WitchHut, 1,
                         UpgradeData({{{{Resource::Type::Wood, 10}}, {}},
                                      {{{Resource::Type::Wood, 20}}, {PlayerLevelAtLeast(2)}}}));
    base.manager->Init();
    base.Enter(building);
    base.StepStays(200);
    ASSERT_EQ(building->GetLevel(), 1);

    // The conditions of the second level now hold but the inventory is empty, so only the spent
    // list of the first level could buy it. The fresh list must ask for the full 20.
    SaveController::Player().level = 2;
    base.StepStays(200);
    EXPECT_EQ(building->GetLevel(), 1);
    auto* upgrade = building->GetBuildingComponent<BuildingUpgrade>();
    EXPECT_EQ(upgrade->GetRequirements()->at(0).amount, 20);
}

TEST(BuildingUpgradeTest, TwoTypesArePaidInTheSameTick) {
    BaseWorld base;
    SaveController::Inventory().wood = 50;
    SaveController::Inventory().stone = 50;
    Building* building =
        base.AddBuilding("Hut", Building::Type::WitchHut, 1,
                         UpgradeData({{{{Resource::Type::Wood, 5}, {Resource::Type::Stone, 5}}, {}}}));
    base.manager->Init();
    Recorder recorder(base, *building);
    base.Enter(building);
    base.StepStays(8);
    ASSERT_EQ(recorder.takes.size(), 2u);
    EXPECT_EQ(recorder.takes[0].step, recorder.takes[1].step);
    EXPECT_EQ(SaveController::Inventory().wood, 49);
    EXPECT_EQ(SaveController::Inventory().stone, 49);
}

TEST(BuildingUpgradeTest, ProgressSkipsEntriesThatRoundToNothing) {
    BaseWorld base;
    SaveController::Inventory().wood = 5;
    // 1 stone rounds to 0 at multiples of 5.
    Building* building =
        base.AddBuilding("Hut", Building::Type::WitchHut, 1,
                         UpgradeData({{{{Resource::Type::Wood, 10}, {Resource::Type::Stone, 1}}, {}}}));
    base.manager->Init();
    auto* upgrade = building->GetBuildingComponent<BuildingUpgrade>();
    EXPECT_FLOAT_EQ(upgrade->GetUpgradeProgress(), 0.0f);
    base.Enter(building);
    base.StepStays(60);
    // Half comes from 5 of 10 wood alone. The unpaid stone is left out of the total, since
    // counting it would pull the result below 0.5.
    EXPECT_FLOAT_EQ(upgrade->GetUpgradeProgress(), 0.5f);
}

// The data has a single level, so the building is at its maximum after 5 wood. It must then refuse
// to act and hide its area, although 95 wood is left and the visitor stays.
TEST(BuildingUpgradeTest, TheLastLevelStopsActing) {
    BaseWorld base;
    SaveController::Inventory().wood = 100;
    Building* building = base.AddBuilding("Hut", Building::Type::WitchHut, 1,
                                          UpgradeData({{{{Resource::Type::Wood, 5}}, {}}}));
    base.manager->Init();
    base.Enter(building);
    base.StepStays(200);
    auto* upgrade = building->GetBuildingComponent<BuildingUpgrade>();
    EXPECT_EQ(building->GetLevel(), 1);
    EXPECT_TRUE(upgrade->IsMaxLevel());
    EXPECT_FALSE(upgrade->CanDoAction());
    EXPECT_EQ(SaveController::Inventory().wood, 95);
    EXPECT_FALSE(building->GetInteractionArea()->gameObject().activeSelf());
}

} // namespace
} // namespace BuildingTests
