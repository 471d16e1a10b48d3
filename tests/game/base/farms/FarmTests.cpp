/*
 * Checks how a farm turns its level table into farmers and capacities, how its field shows groups
 * of deposits by level, and how a worship factor speeds up regrowth and brings rain. FarmWorld
 * builds the scene: a test adds a farm at a given level with its table, places deposits in the
 * field's groups and then initialises the farm if it needs one running. The farm and the field
 * follow separate buildings, so levelling one leaves the other where it was. The rain tests run on
 * half-second frames to make the timing exact.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/ai/AIFarmer.h"
#include "tests/support/game/FarmTestScene.h"

namespace {

using FarmTests::FarmWorld;
using Info = FarmLevelInfo;

class FarmTest : public ::testing::Test {
protected:
    FarmWorld world;
};

TEST_F(FarmTest, AtLevelZeroAFarmHasNoFarmersNoCapacityAndItsFieldShowsNoFarmable) {
    // The table entry holds the number of farmers, the storage capacity and the capacity of each
    // farmer, in that order. Level 1 uses the first entry, so level 0 has none and nothing of it
    // may apply.
    auto s = world.AddFarm(Resource::Type::Pumpkin, 0, {Info{1, 20, 5}});
    world.AddDeposit("Patch", &world.Group(s, 0)->transform(), {2.0f, 0.0f, 0.0f});
    s.farm->Init();

    EXPECT_TRUE(s.farm->Farmers().empty());
    EXPECT_EQ(s.storage->GetCapacity(), 0);
    EXPECT_FALSE(world.Group(s, 0)->activeSelf());
    EXPECT_TRUE(s.field->GetAvailableFarmables().empty());
}

TEST_F(FarmTest, ALevelPastTheTableUsesItsLastEntryAndFarmersStartOnTheRingFacingBack) {
    // Level 5 is beyond a table of two, so the entry for level 2 applies: two farmers, storage 40,
    // carrying 8 each.
    auto s = world.AddFarm(Resource::Type::Pumpkin, 5, {Info{1, 20, 5}, Info{2, 40, 8}});
    // Moved before Init, since the farmers are placed around this point when they are created.
    world.spawnPoint->transform().SetPosition({3.0f, 0.5f, 3.0f});
    s.farm->Init();

    const std::vector<AIFarmer*> farmers = s.farm->Farmers();
    ASSERT_EQ(farmers.size(), 2u);
    EXPECT_EQ(s.storage->GetCapacity(), 40);
    for (AIFarmer* farmer : farmers) {
        EXPECT_EQ(farmer->GetCapacity(), 8);
        const Engine::Vector3 offset = farmer->transform().position() - Engine::Vector3(3.0f, 0.5f, 3.0f);
        // Measures the distance on the ground only; the height is checked on its own. The place on
        // the ring is not pinned, just that it lies between 1.0 and 1.1 from the spawn point.
        const float ring = std::sqrt(offset.x * offset.x + offset.z * offset.z);
        EXPECT_GE(ring, 1.0f);
        EXPECT_LE(ring, 1.1f + 1e-5f);
        EXPECT_FLOAT_EQ(offset.y, 0.0f);
        EXPECT_NEAR(farmer->transform().forward().z, -1.0f, 1e-5f);
    }
}

TEST_F(FarmTest, ALevelUpToFewerFarmersKeepsTheFarmersAndTakesTheNewCapacity) {
    auto s = world.AddFarm(Resource::Type::Pumpkin, 1, {Info{3, 20, 5}, Info{1, 40, 8}});
    s.farm->Init();
    ASSERT_EQ(s.farm->Farmers().size(), 3u);

    // Moves to the second entry, which asks for one farmer. The two surplus farmers stay, while
    // the storage still goes from 20 to 40.
    s.building->LevelUp();

    EXPECT_EQ(s.farm->Farmers().size(), 3u);
    EXPECT_EQ(s.storage->GetCapacity(), 40);
}

TEST_F(FarmTest, FarmersAreOfferedOnlyReadySpotsThatNoFarmerOfTheFarmTargets) {
    auto s = world.AddFarm(Resource::Type::Pumpkin, 1, {Info{2, 20, 5}});
    Engine::Transform* group = &world.Group(s, 0)->transform();
    ResourceDeposit* regrowing = world.AddDeposit("Regrowing", group, {1.0f, 0.0f, 0.0f});
    ResourceDeposit* taken = world.AddDeposit("Taken", group, {4.0f, 0.0f, 0.0f});
    ResourceDeposit* free = world.AddDeposit("Free", group, {9.0f, 0.0f, 0.0f});
    s.farm->Init();
    world.w.Step();
    // Harvesting makes this deposit unavailable, so the field's own query leaves it out.
    regrowing->FarmerGather(nullptr);
    ASSERT_FALSE(regrowing->IsAvailable());
    AIFarmer* farmer = s.farm->Farmers()[0];
    ASSERT_TRUE(farmer->FindTarget());
    // Confirms which deposit the farmer picked, because the expected remainder below depends on
    // it.
    ASSERT_EQ(farmer->GetTarget(), static_cast<IFarmable*>(taken));

    // Two filters work in turn: the field drops the regrowing deposit, then the farm drops the one
    // its farmer is heading for, which leaves one of three.
    const std::vector<IFarmable*> offered = s.farm->FilterOccupiedFarmables(s.field->GetAvailableFarmables());

    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], static_cast<IFarmable*>(free));
}

TEST_F(FarmTest, EachGroupShowsFromItsLevelOnceTheBuildingRefreshes) {
    auto s = world.AddFarm(Resource::Type::Pumpkin, 1, {Info{0, 20, 5}}, 3);
    EXPECT_TRUE(world.Group(s, 0)->activeSelf());
    EXPECT_FALSE(world.Group(s, 1)->activeSelf());

    s.fieldBuilding->LevelUp();
    // Levelling alone changes nothing visible; the groups are switched in the refresh, so callers
    // need both steps.
    EXPECT_FALSE(world.Group(s, 1)->activeSelf());
    s.fieldBuilding->Refresh();

    EXPECT_TRUE(world.Group(s, 1)->activeSelf());
    EXPECT_FALSE(world.Group(s, 2)->activeSelf());
}

// The factor reached only the farmables of the last query and was not kept: a group shown later
// regrew at the normal speed under the rain.
TEST_F(FarmTest, FarmablesShownAfterTheWorshipFactorCameRegrowWithIt) {
    auto s = world.AddFarm(Resource::Type::Pumpkin, 1, {Info{0, 20, 5}}, 2);
    ResourceDeposit* early = world.AddDeposit("Early", &world.Group(s, 0)->transform(), {1.0f, 0.0f, 0.0f});
    ResourceDeposit* later = world.AddDeposit("Later", &world.Group(s, 1)->transform(), {2.0f, 0.0f, 0.0f});
    s.farm->Init();
    // Read before any factor is set, while the deposit's group is still hidden.
    const int64_t normal = later->RegrowDuration();

    s.field->SetRespawnTimeFactor(0.6f);
    s.fieldBuilding->LevelUp();
    s.fieldBuilding->Refresh();
    // Queries the field once the second group is visible, so the check covers farmables that first
    // show up after the factor was set.
    s.field->GetAvailableFarmables();

    EXPECT_EQ(normal, 15);
    // 15 seconds times 0.6 is 9, for the deposit that was visible from the start and for the one
    // shown later.
    EXPECT_EQ(early->RegrowDuration(), 9);
    EXPECT_EQ(later->RegrowDuration(), 9);
}

struct BoostCase {
    // Becomes part of the generated test name, so it must be unique and hold just letters, digits
    // or underscores.
    const char* name;
    float factor;
    bool boosted;
};

const BoostCase kBoostCases[] = {
    {"FactorOne", 1.0f, false},
    {"FactorNinetyPercent", 0.9f, true},
    {"FactorZero", 0.0f, true},
};

class RegrowthBoost : public ::testing::TestWithParam<BoostCase> {
protected:
    FarmWorld world{2, 0.5f};
};

TEST_P(RegrowthBoost, OnlyAFactorBelowOneBoostsAndItRainsOnTheNextFrame) {
    auto s = world.AddFarm(Resource::Type::Pumpkin, 1, {Info{0, 20, 5}});
    auto* fx = world.Add<Engine::ParticleSystem>("Rain", &s.fieldBuilding->transform());
    fx->transform().SetPosition({1.0f, 5.0f, 1.0f});
    // Stopped up front, so an effect found playing later must have been started by the rain.
    fx->Stop();
    s.field->regrowthBoostFx = fx;

    s.field->SetRespawnTimeFactor(GetParam().factor);
    world.w.Step();

    EXPECT_EQ(s.field->IsRegrowthBoosted(), GetParam().boosted);
    EXPECT_EQ(world.rain->plays, GetParam().boosted ? 1 : 0);
    EXPECT_EQ(fx->isPlaying(), GetParam().boosted);
    // Without a boost there was no sound, so its position is checked just for the boosted cases.
    if (GetParam().boosted) {
        EXPECT_EQ(world.rain->lastAt, Engine::Vector3(1.0f, 5.0f, 1.0f));
    }
}

INSTANTIATE_TEST_SUITE_P(Factors, RegrowthBoost, ::testing::ValuesIn(kBoostCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Half-second frames, so fifteen seconds are exactly thirty frames.
class SlowFarmTest : public ::testing::Test {
protected:
    FarmWorld slow{2, 0.5f};
};

TEST_F(SlowFarmTest, ABoostedFieldRainsAgainEveryFifteenSecondsAndStaysBoosted) {
    auto s = slow.AddFarm(Resource::Type::Pumpkin, 1, {Info{0, 20, 5}});
    s.field->SetRespawnTimeFactor(0.5f);
    // The first rain falls in this frame and starts the fifteen-second wait.
    slow.w.Step();
    // Going back to a factor of one does not end a boost already running, as the last check
    // confirms.
    s.field->SetRespawnTimeFactor(1.0f);

    // 29 frames are 14.5 seconds, just short of the next rain; the single step after it completes
    // the fifteen.
    slow.w.Step(29);
    EXPECT_EQ(slow.rain->plays, 1);
    slow.w.Step();
    EXPECT_EQ(slow.rain->plays, 2);
    EXPECT_TRUE(s.field->IsRegrowthBoosted());
}

} // namespace
