/*
 * Checks how bodies are handed out to farmers and worshippers, and how worshippers find a spot,
 * walk to it and flee. Both kinds draw bodies from one shared list that is refilled when it runs
 * out, and with no templates neither kind is created. Worshipper tests first build a place with
 * its spots, then announce that the game is loaded, and only then add followers. In the battle
 * scene the place also carries the enemy's main building, whose targeting event drives the
 * followers away.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/SkinnedMeshRenderer.h"
#include "game/ai/AIFarmer.h"
#include "game/ai/AIWorshipper.h"
#include "game/ai/FollowerCreator.h"
#include "game/base/character/Character.h"
#include "game/base/character/CharacterBody.h"
#include "game/base/resources/ResourceVisual.h"
#include "game/base/worship/WorshipPlace.h"
#include "game/base/worship/WorshipperSpot.h"
#include "game/combat/MainBuildingUnit.h"
#include "game/combat/StrategyManager.h"
#include "tests/support/game/FarmTestScene.h"

namespace {

using FarmTests::FarmWorld;

// Three farmer and two worshipper bodies.
class FollowerBodies : public ::testing::Test {
protected:
    void SetUp() override {
        // The last two of the five farmer templates become the worshipper ones. They are copied
        // before the farmer list is cut to three, so no template is in both lists.
        world.central->worshipperVisuals = {world.central->farmerVisuals[3], world.central->farmerVisuals[4]};
        world.central->farmerVisuals.resize(3);
        parent = world.w.world.CreateGameObject("Parent");
    }

    FarmWorld world{5};
    Engine::GameObject* parent = nullptr;
};

TEST_F(FollowerBodies, FiveTemplatesGiveFiveDifferentBodiesBeforeTheListIsRefilled) {
    std::set<std::string> names;
    for (int i = 0; i < 5; ++i) {
        Engine::GameObject* body = FollowerCreator::CreateBody(&parent->transform());
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->transform().parent(), &parent->transform());
        // Names go into a set, so a repeated body would leave fewer than five entries.
        names.insert(body->name);
    }
    EXPECT_EQ(names.size(), 5u);
    EXPECT_TRUE(FollowerCreator::unusedVisuals.empty());

    Engine::GameObject* sixth = FollowerCreator::CreateBody(&parent->transform());

    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(names.count(sixth->name), 1u);
    // The sixth request refills the list with all five templates and uses one, which leaves 4.
    EXPECT_EQ(FollowerCreator::unusedVisuals.size(), 4u);
}

// No body template at all: a crash on an empty list before.
class NoBodies : public ::testing::Test {
protected:
    FarmWorld world{0};
};

TEST_F(NoBodies, NoBodyIsMadeWithOneErrorAndNeitherFarmerNorFollowerIsCreated) {
    EXPECT_EQ(FollowerCreator::CreateBody(nullptr), nullptr);
    // This first error comes from the direct call above; the total checked at the end includes it.
    EXPECT_EQ(world.w.log->Count(Engine::LogType::Error), 1u);

    auto s = world.AddFarm(Resource::Type::Pumpkin, 1, {FarmLevelInfo{2, 20, 5}});
    s.farm->Init();
    auto* place = world.Add<WorshipPlace>("Place");
    world.Add<WorshipperSpot>("Spot", &place->transform());
    place->initialWorshipperCount = 1;
    // The place makes its initial followers when the game reports being loaded, so the spot and
    // the count have to be set before.
    GameEvents::OnGameLoaded.Invoke();
    world.w.Step();

    EXPECT_TRUE(s.farm->Farmers().empty());
    EXPECT_TRUE(world.w.world.FindObjectsOfType<AIFarmer>().empty());
    EXPECT_TRUE(world.w.world.FindObjectsOfType<AIWorshipper>().empty());
    // One error from the direct call, two from the farmers and one from the worshipper make 4, one
    // for each failed body.
    EXPECT_EQ(world.w.log->Count(Engine::LogType::Error), 4u);
}

TEST(FarmerBody, ABodyWithoutACarriedStackLetsTheFarmerCarryOnItself) {
    FarmWorld world{0};
    world.central->farmerVisuals = {world.AddBody("bare", false)};
    auto s = world.AddFarm(Resource::Type::Pumpkin, 1, {FarmLevelInfo{1, 20, 5}});
    s.farm->Init();
    AIFarmer* farmer = s.farm->Farmers().at(0);

    // Without a visual given, the farmer makes one for each unit, which the child count of 2
    // confirms.
    farmer->AddResourceToStorage(2, nullptr);

    // With no stack on the body the farmer's own transform serves as the holder, so carrying still
    // works.
    EXPECT_EQ(farmer->GetStorageHolder(), &farmer->transform());
    EXPECT_EQ(farmer->GetTotalInStorage(), 2);
    EXPECT_EQ(farmer->GetComponentsInChildren<ResourceVisual>().size(), 2u);
}

// A worship place at (0, 0, 10) with one spot at (0, 0, 14) and a follower made at the origin.
class WorshipperTest : public ::testing::Test {
protected:
    // Lines up the spots two metres apart along x and remembers the first. The loaded event comes
    // last, when all spots already hang under the place.
    void Prepare(int spots = 1) {
        place = world.Add<WorshipPlace>("Place");
        place->transform().SetPosition({0.0f, 0.0f, 10.0f});
        for (int i = 0; i < spots; ++i) {
            auto* made = world.Add<WorshipperSpot>("Spot" + std::to_string(i), &place->transform());
            made->transform().SetPosition({2.0f * static_cast<float>(i), 0.0f, 14.0f});
            if (!spot) spot = made;
        }
        GameEvents::OnGameLoaded.Invoke();
    }

    AIWorshipper* MakeFollower(Engine::Vector3 at = {}) {
        Engine::GameObject* object =
            world.w.world.Instantiate(*world.central->worshipperPrefab, at, Engine::Quaternion::identity());
        auto* follower = object->GetComponent<AIWorshipper>();
        // A non-fatal check is used because the fatal kind cannot appear in a function that
        // returns a value. Init also succeeds when no spot is free.
        EXPECT_TRUE(follower->Init(place));
        return follower;
    }

    FarmWorld world;
    WorshipPlace* place = nullptr;
    WorshipperSpot* spot = nullptr;
};

TEST_F(WorshipperTest, AtSixtyFramesASecondAFollowerStandsSixtyOneTicksAndSetsOffOnTheSixtySecond) {
    Prepare();
    AIWorshipper* follower = MakeFollower();
    auto* agent = follower->GetComponent<Engine::IPathAgent>();

    // A second of standing plus one tick passes without a path; the 62nd tick must set both the
    // destination and the walking flag.
    world.Tick({follower}, 61);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(follower->transform().position(), Engine::Vector3::zero());

    world.Tick({follower});
    EXPECT_TRUE(agent->hasPath());
    EXPECT_EQ(agent->destination(), spot->transform().position());
    EXPECT_TRUE(follower->GetCharacter()->Body()->GetAnimator()->GetBool(AIWorshipper::MOVE));
}

TEST_F(WorshipperTest, AFollowerCreatedWhenEverySpotIsTakenNeverMoves) {
    Prepare();
    // This follower takes the only spot at its Init, before it has been ticked at all.
    MakeFollower();
    AIWorshipper* late = MakeFollower({3.0f, 0.0f, 0.0f});

    // Far beyond the 62 ticks after which a follower with a spot would have set off.
    world.Tick({late}, 300);

    EXPECT_EQ(late->GetSpot(), nullptr);
    EXPECT_EQ(late->transform().position(), Engine::Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_FALSE(late->GetComponent<Engine::IPathAgent>()->hasPath());
}

// In battle the place stands by the enemy's main building.
class BattleWorshipperTest : public WorshipperTest {
protected:
    void SetUp() override {
        // The scene is entered before the place is prepared, so everything that follows is created
        // under battle conditions.
        world.EnterScene("__CombatScene");
        // Two spots, because the fleeing test needs both of its followers to own one.
        Prepare(2);
        building = place->gameObject().AddComponent<MainBuildingUnit>();
        // Team number 1 is what the texture name Team1 is checked against.
        building->teamInfo = std::make_shared<StrategyManager::Team>(1, nullptr, nullptr);
    }

    MainBuildingUnit* building = nullptr;
};

TEST_F(BattleWorshipperTest, FollowersAreSmallerAndWearTheMainBuildingsTeamColour) {
    AIWorshipper* follower = MakeFollower();
    CharacterBody* body = follower->GetCharacter()->Body();

    EXPECT_EQ(body->transform().localScale(), Engine::Vector3(0.8f, 0.8f, 0.8f));
    Engine::MaterialPropertyBlock block;
    body->GetComponentInChildren<Engine::SkinnedMeshRenderer>()->GetPropertyBlock(block);
    EXPECT_EQ(block.GetTexture(CharacterBody::main), "Team1");
}

TEST_F(BattleWorshipperTest, TargetingTheMainBuildingSendsEveryFollowerOffAndASecondTargetingChangesNothing) {
    AIWorshipper* chanting = MakeFollower();
    AIWorshipper* walking = MakeFollower({2.0f, 0.0f, 0.0f});
    // On the 62nd tick both followers have just set off, so the event catches one on its way.
    world.Tick({chanting, walking}, 62);
    // Puts this follower into worship directly instead of waiting for its arrival, so fleeing is
    // tested from both states.
    chanting->Worship();
    // The goal is relative to the place at (0, 0, 10), which makes it (13, 0, 40) for both
    // followers.
    const Engine::Vector3 flight = place->transform().position() + Engine::Vector3(13.0f, 0.0f, 30.0f);

    building->onBecameTargeted.Invoke();
    world.Tick({chanting, walking}, 2);
    // A repeated event during the flight must neither stop the followers nor give them another
    // destination.
    building->onBecameTargeted.Invoke();

    for (AIWorshipper* follower : {chanting, walking}) {
        EXPECT_TRUE(follower->IsFleeing());
        EXPECT_FALSE(follower->IsWorshipping());
        EXPECT_EQ(follower->GetComponent<Engine::IPathAgent>()->destination(), flight);
    }
    world.Tick({chanting, walking}, 1200);
    for (AIWorshipper* follower : {chanting, walking}) {
        const Engine::Vector3 d = follower->transform().position() - flight;
        // An agent stops within its own end distance and not on the exact point, so that distance
        // is the tolerance.
        EXPECT_LE(std::sqrt(d.x * d.x + d.z * d.z), follower->GetComponent<Engine::IPathAgent>()->endReachedDistance);
        EXPECT_FALSE(follower->IsWorshipping());
    }
}

} // namespace
