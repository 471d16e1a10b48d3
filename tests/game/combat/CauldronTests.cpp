/*
 * Checks how a cauldron takes resources from a player standing in its trigger, throws visuals into
 * its bowl, gains experience and levels up. The fixture builds the cauldron and the player in a
 * small physics world, and a probe records the cauldron's state after each trigger stay. Tests
 * call Start once their settings are in place, step the world until enough stays are recorded,
 * then work out from the records when bones were taken. Levelling is driven directly through
 * GainXp and GameUpdate. A second fixture adds the interface, so that a level-up opens the perk
 * choice and stops time.
 */
#include "tests/game/combat/CombatFixture.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/time/Time.h"
#include "game/base/character/RegisterPlayerComponents.h"
#include "game/combat/CombatPlayer.h"
#include "game/combat/InstanceInventory.h"
#include "game/combat/PlayerMainBuildingUnit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUIComponents.h"
#include "game/foundation/data/PerkDatabase.h"
#include "game/ui/RegisterUIGameComponents.h"
#include "game/ui/UIPerkSelectionPopup.h"
#include "game/ui/core/UIManager.h"
#include "game/foundation/core/IPoolable.h"
#include "game/publisher/HalvaneManager.h"

namespace {

using namespace CombatTesting;
using Engine::Vector3;

// Counts the bone visuals thrown into the bowl: each throw hands one out of the pool.
class ThrownBone : public Engine::Component, public IPoolable {
public:
    // Static because the pool creates the instances; the Cauldron constructor sets it back to zero
    // for each test.
    static inline int thrown = 0;
    void OnSpawn() override { ++thrown; }
    void OnReturn() override {}
};

// Sits after the cauldron on its object, so it sees each physics step's stay once the cauldron has
// acted on it.
class StayProbe : public Engine::Component {
public:
    struct Step {
        int bones = 0;
        int thrown = 0;
        float speedup = 0.0f;
        float visualMax = 0.0f;
        float interval = 0.0f;
    };
    std::vector<Step> stays;
    PlayerMainBuildingUnit* cauldron = nullptr;
    void OnTriggerStay(Engine::Collider& other) override {
        // Layer 9 is the layer of the player's character in the fixture's template, so one entry
        // stands for one physics step with the player inside.
        if (other.gameObject().layer() != 9) return;
        stays.push_back({InstanceInventory::GetResourceCount(0, Resource::Type::Bone), ThrownBone::thrown,
                         cauldron->ThrowIntervalSpeedup(), cauldron->MinMaxVisualAmount().y,
                         cauldron->TakeInterval()});
    }
};

// A cauldron at the origin with its solid body, a wider trigger, a bowl and a fly target, and the
// battle's player whose character stands in the trigger; physics steps of 0.02 s.
class Cauldron : public CombatFixture {
protected:
    // Builds the scene but does not call Init on the cauldron. That is left to Start, so a test
    // can still change consumableResources or the remote table first.
    Cauldron() {
        HalvaneSpace::HalvaneManager::ResetForTests();
        InstanceInventory::ResetForTests();
        ThrownBone::thrown = 0;
        Engine::RegisterPhysicsComponents(w.registry());
        RegisterPlayerComponents(w.registry());
        w.registry().Register<ThrownBone>("ThrownBone");
        // The visual carries a ThrownBone, which is how the tests count throws.
        database->resourceVisualMap[Resource::Type::Bone] = w.world.templates().Add(
            "visuals/bone", nlohmann::json::parse(R"({"id": "bone", "name": "Bone",
                "components": [{"type": "ThrownBone"}]})"));

        Engine::GameObject* object = w.world.CreateGameObject("Cauldron");
        object->SetLayer(11);
        object->AddComponent<Engine::BoxCollider>()->size = {4, 4, 4};
        auto* trigger = object->AddComponent<Engine::BoxCollider>();
        trigger->size = {8, 4, 8};
        trigger->isTrigger = true;
        cauldron = object->AddComponent<PlayerMainBuildingUnit>();
        // Added after the cauldron, so that its stay callback comes second and records the bones
        // left after a take, not before it.
        probe = object->AddComponent<StayProbe>();
        probe->cauldron = cauldron;
        bowl = &w.world.CreateGameObject("Bowl", &object->transform())->transform();
        bowl->SetLocalPosition({0, 2, 0});
        Engine::Transform* target = &w.world.CreateGameObject("FlyTarget", &object->transform())->transform();
        target->SetLocalPosition({0, 2.5f, 0});
        cauldron->cauldronBowl = bowl;
        cauldron->resourceFlyTarget = target;
        cauldron->consumableResources = {Resource::Type::Bone};
        auto data = Data(1000);
        data->type = UnitType::Tower;
        data->unitCategory = UnitCategory::Building;
        cauldron->data = data;

        auto* player = w.world.CreateGameObject("Player")->AddComponent<CombatPlayer>();
        The::Player = player;
        player->SetCharacter(w.world.templates().Add(
            "player/character", nlohmann::json::parse(R"({"id": "c", "name": "Character", "layer": 9,
                "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2, "center": [0, 1, 0]}},
                               {"type": "CharacterMotor"}, {"type": "PlayerCharacter"}]})")));
        motor = player->GetCharacter()->Movement();
        motor->SetPosition(Inside);
    }
    // The inventory and the publisher settings are static, so they are cleared again for whatever
    // test runs next.
    ~Cauldron() override {
        HalvaneSpace::HalvaneManager::ResetForTests();
        InstanceInventory::ResetForTests();
    }

    void Start(int bones) {
        cauldron->Init();
        if (bones > 0) InstanceInventory::AddResource(0, Resource::Type::Bone, bones);
    }
    // The count is the total since the fixture was built, not a number of further stays. The guard
    // ends the loop if the player is not in the trigger or time stands still, and the assertion
    // then reports the shortfall.
    void StepUntilStays(size_t count) {
        for (int guard = 0; probe->stays.size() < count && guard < 10000; ++guard) w.Step();
        ASSERT_EQ(probe->stays.size(), count);
    }
    // One-based stay steps at which a bone was taken.
    std::vector<int> TakeSteps(int bonesAtStart) const {
        std::vector<int> steps;
        int before = bonesAtStart;
        for (size_t i = 0; i < probe->stays.size(); ++i) {
            if (probe->stays[i].bones < before) steps.push_back(static_cast<int>(i) + 1);
            before = probe->stays[i].bones;
        }
        return steps;
    }

    // The trigger reaches x = 4 and the solid body x = 2, so a capsule of radius 0.5 at x = 3
    // stands in the first without touching the second.
    static inline const Vector3 Inside{3, 0, 0};
    static inline const Vector3 Outside{12, 0, 0};
    PlayerMainBuildingUnit* cauldron = nullptr;
    StayProbe* probe = nullptr;
    Engine::Transform* bowl = nullptr;
    Engine::CharacterMotor* motor = nullptr;
};

TEST_F(Cauldron, FiveBonesAreTakenInAnAcceleratingRhythmThenEveryStepFails) {
    Start(5);
    std::vector<int> changes;
    // Added after Start, so the list holds the takes and not the five bones put in at the
    // beginning.
    GameEvents::OnResourceAmountChangedBy.Add([&](Resource::Type type, int amount) {
        if (type == Resource::Type::Bone) changes.push_back(amount);
    });
    StepUntilStays(60);
    // Each take lowers the speedup factor by 0.025 from 1, and the wait is 0.15 s times that
    // factor, rounded up to whole steps. Waits of 0.15, 0.14625 and 0.1425 s need 8 steps each;
    // 0.13875 and 0.135 s need 7.
    EXPECT_EQ(TakeSteps(5), (std::vector<int>{8, 16, 24, 31, 38}));
    EXPECT_EQ(changes, std::vector<int>(5, -1));
    EXPECT_FLOAT_EQ(cauldron->TotalXp(), 5.0f);
    // Five takes leave 1 - 5 * 0.025 = 0.875. The next wait is 0.13125 s, or 7 steps, which puts
    // the sixth attempt at step 38 + 7 = 45, in record 44.
    EXPECT_FLOAT_EQ(probe->stays[43].speedup, 0.875f) << "the streak stands until the sixth attempt";
    EXPECT_EQ(probe->stays[44].speedup, 1.0f) << "the sixth attempt at step 45 fails and resets";
    for (size_t i = 44; i < probe->stays.size(); ++i) EXPECT_EQ(probe->stays[i].speedup, 1.0f) << i;
    // Since the timer stays past the interval, every later step tries again at once and fails
    // again, which keeps the factor at 1.
    EXPECT_GE(cauldron->ResourceTakeTimer(), 0.15f) << "the timer is not restarted by a failure";
}

TEST_F(Cauldron, TheIntervalReachesItsFloorFromTheTwentyEighthTakeAndVisualsGrowToTwo) {
    Start(200);
    StepUntilStays(260);
    const std::vector<int> takes = TakeSteps(200);
    ASSERT_GE(takes.size(), 45u);
    EXPECT_EQ(takes[0], 8);
    // The interval the next take waits for, seen right after each take.
    EXPECT_GT(probe->stays[static_cast<size_t>(takes[25]) - 1].interval, 0.05f) << "after 26 takes";
    // After 26 takes the factor is 0.35 and the interval 0.0525 s. After 27 it is 0.325, which
    // would give 0.04875 s, so the floor of 0.05 s applies.
    EXPECT_EQ(probe->stays[static_cast<size_t>(takes[26]) - 1].interval, 0.05f) << "after 27 takes";
    // A 0.05 s floor is three steps of 0.02 s.
    for (size_t k = 28; k < takes.size(); ++k) EXPECT_EQ(takes[k] - takes[k - 1], 3) << "take " << k + 1;

    std::set<int> perTakeAfterHalf;
    int thrownBefore = 0;
    // The maximum in force before the first take. A record is made after the take has already
    // raised the maximum, so each throw is judged against the previous record's value.
    float maxBefore = 1.0f;
    for (int step : takes) {
        const StayProbe::Step& s = probe->stays[static_cast<size_t>(step) - 1];
        const int thrown = s.thrown - thrownBefore;
        // Up to 1.5 a take throws exactly one visual; above it the number varies between one and
        // two, and the set has to show that both occur.
        if (maxBefore <= 1.5f) {
            EXPECT_EQ(thrown, 1) << "step " << step;
        } else {
            EXPECT_TRUE(thrown == 1 || thrown == 2) << "step " << step << " threw " << thrown;
            perTakeAfterHalf.insert(thrown);
        }
        thrownBefore = s.thrown;
        maxBefore = s.visualMax;
    }
    EXPECT_EQ(perTakeAfterHalf, (std::set<int>{1, 2}));
    // The maximum stops growing at 2.49, which still rounds to two, so a third visual is not
    // thrown.
    EXPECT_FLOAT_EQ(cauldron->MinMaxVisualAmount().y, 2.49f);
}

TEST_F(Cauldron, LeavingAndReenteringRestartsAtTheBaseInterval) {
    Start(50);
    StepUntilStays(24);
    ASSERT_EQ(TakeSteps(50), (std::vector<int>{8, 16, 24}));
    ASSERT_LT(cauldron->ThrowIntervalSpeedup(), 1.0f);
    motor->SetPosition(Outside);
    // Five physics steps, enough for the trigger to notice that the character has left. No stays
    // are recorded meanwhile, so the count goes on from 24 after the return.
    w.StepSeconds(0.1f);
    EXPECT_EQ(cauldron->ThrowIntervalSpeedup(), 1.0f);
    EXPECT_FLOAT_EQ(cauldron->TakeInterval(), 0.15f);
    motor->SetPosition(Inside);
    StepUntilStays(40);
    // Had the streak of three takes survived, the first wait after the return would be 0.13875 s,
    // or 7 steps, and the take would come at step 31 instead of 32.
    EXPECT_EQ(TakeSteps(50), (std::vector<int>{8, 16, 24, 32, 40})) << "8 steps again, then 8 at 0.14625 s";
}

TEST_F(Cauldron, OnlyBonesGiveExperienceAndTheFirstListedTypeInStockIsTaken) {
    cauldron->consumableResources = {Resource::Type::Bone, Resource::Type::Gold};
    Start(0);
    InstanceInventory::AddResource(0, Resource::Type::Gold, 3);
    StepUntilStays(16);
    // Takes at steps 8 and 16 bring the gold from 3 to 1. They follow the same rhythm as bones but
    // add no experience.
    EXPECT_EQ(InstanceInventory::GetResourceCount(0, Resource::Type::Gold), 1);
    EXPECT_EQ(cauldron->TotalXp(), 0.0f);
    InstanceInventory::AddResource(0, Resource::Type::Bone, 1);
    StepUntilStays(24);
    EXPECT_EQ(InstanceInventory::GetResourceCount(0, Resource::Type::Bone), 0) << "bones come first";
    EXPECT_EQ(InstanceInventory::GetResourceCount(0, Resource::Type::Gold), 1);
    EXPECT_FLOAT_EQ(cauldron->TotalXp(), 1.0f);
}

// Levels 1, 2 and 3 cost 20, 40 and 60. Each level-up subtracts its cost and keeps the rest, so
// the 100 gained at level 2 leaves 60, exactly enough for the next frame's level-up.
TEST_F(Cauldron, TheDefaultTableLevelsUpAtTwentyThenFortyMoreOncePerFrame) {
    Start(0);
    EXPECT_FLOAT_EQ(cauldron->XpForLevelUp(), 20.0f);
    cauldron->GainXp(19);
    cauldron->GameUpdate(0.02f);
    EXPECT_EQ(cauldron->Level(), 1);
    cauldron->GainXp(1);
    cauldron->GameUpdate(0.02f);
    EXPECT_EQ(cauldron->Level(), 2);
    EXPECT_FLOAT_EQ(cauldron->TotalXp(), 0.0f);
    EXPECT_FLOAT_EQ(cauldron->XpForLevelUp(), 40.0f);
    cauldron->GainXp(100);
    cauldron->GameUpdate(0.02f);
    EXPECT_EQ(cauldron->Level(), 3) << "one level a frame";
    EXPECT_FLOAT_EQ(cauldron->TotalXp(), 60.0f);
    cauldron->GameUpdate(0.02f);
    EXPECT_EQ(cauldron->Level(), 4);
    EXPECT_FLOAT_EQ(cauldron->TotalXp(), 0.0f);
}

TEST_F(Cauldron, ALevelUpResetsTheConsumptionRhythm) {
    Start(10);
    StepUntilStays(24);
    ASSERT_LT(cauldron->ThrowIntervalSpeedup(), 1.0f);
    // The three bones taken so far gave 3 experience, so the total is 23 and passes the 20 needed
    // for level 2.
    cauldron->GainXp(20);
    cauldron->GameUpdate(0.02f);
    ASSERT_EQ(cauldron->Level(), 2);
    EXPECT_EQ(cauldron->ThrowIntervalSpeedup(), 1.0f);
    EXPECT_EQ(cauldron->MinMaxVisualAmount(), Vector3(1, 1, 0));
}

struct TableCase {
    const char* name;
    const char* table;
    // The level expected after gaining 70 experience. It also tells the test which entry has the
    // short table, the only one that ends at 2.
    int levelsAfter70;
    size_t warnings;
};

class CauldronTable : public Cauldron, public ::testing::WithParamInterface<TableCase> {};

const TableCase kTables[] = {
    {"TwoEntries", "[0,20]", 2, 0},
    {"Nonsense", "nonsense", 3, 1},
    {"EmptyArray", "[]", 3, 1},
    {"EmptyText", "", 3, 1},
};

INSTANTIATE_TEST_SUITE_P(Tables, CauldronTable, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

// 70 experience over the default table reaches level 3 (20, then 40 more); a table ending after
// level 1 stops at level 2 with 50 kept.
TEST_P(CauldronTable, ALevelPastTheTableKeepsItsLevelAndExperience) {
    // Set before Start, so the cauldron is initialized with this table already in place.
    HalvaneSpace::HalvaneManager::remoteConfig.cauldron_xp_requirements = GetParam().table;
    Start(0);
    cauldron->GainXp(70);
    // Five frames are more than the level-ups need at one a frame, so the level has settled when
    // it is read.
    for (int i = 0; i < 5; ++i) cauldron->GameUpdate(0.02f);
    EXPECT_EQ(cauldron->Level(), GetParam().levelsAfter70);
    if (GetParam().levelsAfter70 == 2) {
        EXPECT_FLOAT_EQ(cauldron->TotalXp(), 50.0f);
        // Minus one marks a level without a next one. It must not be compared as a cost, since the
        // 50 experience kept is larger than it and would cause another level-up.
        EXPECT_EQ(cauldron->GetXpRequirementByLevel(2), -1);
    }
    // The unusable tables warn once in total, not once for every frame or lookup.
    EXPECT_EQ(w.log->Count(Engine::LogType::Warning), GetParam().warnings);
}

// A scene manager that only owns the time scale, as the battle's does for its popups.
class TimeKeeper : public CoreSceneManager {
public:
    void Init() override {}
};

// The battle's interface with the perk popup offering one perk.
class CauldronWithPerks : public Cauldron {
protected:
    // Runs after the base constructor, so the player and the resources already exist and can be
    // looked up in the world.
    CauldronWithPerks() {
        Engine::GameObject* keeper = w.world.CreateGameObject("Scene");
        The::CoreSceneManager = keeper->AddComponent<TimeKeeper>();
        The::Resources = resources();
        The::Player = w.world.FindObjectOfType<CombatPlayer>();
        Engine::RegisterUIComponents(w.registry());
        RegisterUIGameComponents(w.registry());
        auto perks = std::make_shared<PerkDatabase>();
        auto perk = std::make_shared<PerkData>();
        perk->title = "Thick bones";
        perks->map["thick_bones_1"] = perk;
        perks->availablePerks = {"thick_bones_1"};
        database->perks = perks;
        Engine::GameObject* ui = w.world.CreateGameObject("UI");
        Engine::RectTransform::Ensure(*ui);
        auto* manager = ui->AddComponent<UIManager>();
        The::UIManager = manager;
        Engine::GameObject* object = w.world.CreateGameObject("PerkSelection", &ui->transform());
        Engine::RectTransform::Ensure(*object);
        // The popup starts hidden, so finding it active later shows that the level-up opened it.
        // Its list and card template are filled in before it is handed to the manager.
        object->SetActive(false);
        object->AddComponent<Engine::CanvasGroup>();
        popup = object->AddComponent<UIPerkSelectionPopup>();
        Engine::GameObject* list = w.world.CreateGameObject("PerkList", &object->transform());
        popup->perkList = &Engine::RectTransform::Ensure(*list);
        popup->perkPrefab = w.world.templates().Add(
            "ui/perk_card", nlohmann::json::parse(R"({"id": "card", "name": "PerkCard",
                "components": [{"type": "RectTransform"}, {"type": "UIPerk"}]})"));
        manager->popups.emplace_back(popup);
    }
    // The time scale and the fixed step are global. A test that ended with the popup open would
    // otherwise leave time stopped for the tests after it.
    ~CauldronWithPerks() override {
        Engine::Time::SetTimeScale(1.0f);
        Engine::Time::SetFixedDeltaTime(0.02f);
    }
    GameResources* resources() { return w.world.FindObjectOfType<GameResources>(); }
    UIPerkSelectionPopup* popup = nullptr;
};

TEST_F(CauldronWithPerks, ALevelUpPausesTimeForThePerkChoiceAndNoBoneIsTakenMeanwhile) {
    Start(10);
    StepUntilStays(8);
    ASSERT_EQ(TakeSteps(10), std::vector<int>{8});
    cauldron->GainXp(20);
    cauldron->GameUpdate(0.02f);
    ASSERT_EQ(cauldron->Level(), 2);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    // At time scale 0 these two seconds bring no physics steps, so the stay count remains 8 and
    // the bones remain 9.
    w.StepSeconds(2.0f);
    EXPECT_EQ(probe->stays.size(), 8u) << "no physics step while the choice is open";
    EXPECT_EQ(InstanceInventory::GetResourceCount(0, Resource::Type::Bone), 9);
    popup->Hide(false);
    EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
    // The level-up came right after the take at step 8 and reset the rhythm, so the next take
    // needs a full 8 stays of running time and falls on step 16.
    StepUntilStays(16);
    EXPECT_EQ(TakeSteps(10), (std::vector<int>{8, 16})) << "taking resumes with the game";
}

TEST_F(Cauldron, TwentyShakesInARowLeaveTheBowlWhereItWas) {
    Start(0);
    const Vector3 home = bowl->localPosition();
    bool moved = false;
    // Each shake begins one step after the last, while that one may still be moving the bowl. A
    // shake that took the shifted position as its rest point would let the bowl drift away from
    // home.
    for (int i = 0; i < 20; ++i) {
        cauldron->ShakeCauldron();
        w.Step();
        moved = moved || bowl->localPosition() != home;
    }
    // Without this check the test would also pass if the shakes did nothing at all.
    EXPECT_TRUE(moved);
    w.StepSeconds(0.5f);
    EXPECT_EQ(bowl->localPosition(), home);
}

TEST_F(Cauldron, ThePointerAimsAtTheFlyTarget) {
    // The target sits at a local height of 2.5 under a cauldron at the origin, so its world
    // position is the same.
    EXPECT_EQ(cauldron->GetPointerTarget(), Vector3(0, 2.5f, 0));
    EXPECT_EQ(cauldron->GetPointerIcon(), "");
}

} // namespace
