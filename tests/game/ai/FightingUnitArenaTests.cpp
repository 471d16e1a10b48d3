/*
 * Plays a whole battle of five against five with real path agents and local avoidance until one
 * side is gone. The fixture assembles template, unit data, ability, ground and level; the test
 * then repeats one order per frame: units, controller, world step. Throughout, positions and
 * rotations must stay finite, and at the end one side must survive and each corpse must have left
 * on schedule.
 */
#include <cmath>
#include <map>

#include "engine/nav/LocalAvoidance.h"
#include "engine/nav/NavGround.h"
#include "engine/nav/NavWorld.h"
#include "engine/nav/PathAgent.h"
#include "game/combat/Level.h"
#include "tests/game/ai/AIFixture.h"

namespace {

using namespace AITesting;
using Orders = StrategyManager::Orders;

// One NaN or infinity would spread through later movement sums, so every component is checked.
bool Finite(Engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Two armies of pikemen on the crowd in a battle scene, the player's side ordered to attack.
class FightingUnitArena : public AIFixture {
protected:
    FightingUnitArena() {
        EnterScene("__CombatScene");
        MakeBattle();
        // Agent and capsule share a radius of 0.5, and a height of 2 around a centre at y 1 puts
        // the capsule's foot on the ground.
        unitDatabase->unitDefaultPrefab = w.world.templates().Add(
            "units/arena_unit", nlohmann::json::parse(R"({"id": "unit", "name": "Pikeman", "layer": 12,
                "components": [{"type": "AIFighter"}, {"type": "CombatComponent"},
                    {"type": "PathAgent", "fields": {"maxSpeed": 4.5, "radius": 0.5}}, {"type": "LocalAvoidance"},
                    {"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2, "center": [0, 1, 0]}},
                    {"type": "Rigidbody", "fields": {"isKinematic": true, "useGravity": false}}]})"));
        auto abilities = std::make_shared<AbilityDatabase>();
        auto thrust = Melee(1.5f);
        // The key links three places: the ability map, the unit's list of abilities and the lookup
        // between them. "pikeman" plays the same part for CreateUnit.
        abilities->map["pike_thrust"] = thrust;
        database->abilities = abilities;
        auto pikeman = FighterData(120, 6.0f, 4.5f);
        pikeman->assetName = "Pikeman";
        pikeman->damage = 12.0f;
        pikeman->aggroOffRadius = 15.0f;
        pikeman->abilities = {"pike_thrust"};
        pikeman->behaviourType = UnitBehaviourTree::BehaviourType::Fighter;
        unitDatabase->map["pikeman"] = pikeman;

        auto* ground = w.world.CreateGameObject("Ground")->AddComponent<Engine::NavGround>();
        ground->size = {60, 0, 60};
        Engine::GameObject* root = w.world.CreateGameObject("Level");
        root->transform().SetParent(&controller->transform(), false);
        Level* level = root->AddComponent<Level>();
        MakeArea(&root->transform(), 0, {0, 0, -10});
        MakeArea(&root->transform(), 1, {0, 0, 10});
        MakeTower<MainBuildingUnit>(0, 500, 1, &root->transform(), {0, 0, -20});
        MakeTower<MainBuildingUnit>(1, 500, 1, &root->transform(), {0, 0, 20});
        // Handed over with its areas and main buildings already below it.
        controller->SetLevel(level);
        // Comes after the ground has been created and sized, which the scan has to find.
        w.world.GetOrAddService<Engine::NavWorld>().Scan();
        CombatInstance::combatInitiated = true;
    }
};

TEST_F(FightingUnitArena, TwoArmiesFightUntilOneSideIsGone) {
    std::vector<AIUnit*> army;
    for (int team = 0; team < 2; ++team) {
        for (int i = 0; i < 5; ++i) {
            // Gives x from -4 to 4 in steps of 2, so neighbours of radius 0.5 start without
            // touching.
            const float x = 2.0f * static_cast<float>(i - 2);
            AIUnit* unit = controller->CreateUnit(team, "pikeman", {x, 0, team == 0 ? -10.0f : 10.0f},
                                                  team == 0 ? Orders::Attack : Orders::Defend,
                                                  UnitBehaviourTree::BehaviourType::Unset);
            ASSERT_NE(unit, nullptr);
            // Makes sure the units walk with the real agent and not with the counting one that
            // other tests use.
            ASSERT_NE(dynamic_cast<Engine::PathAgent*>(unit->PathFinder()), nullptr);
            army.push_back(unit);
        }
    }

    std::map<AIUnit*, int> diedAt;
    std::map<AIUnit*, int> inactiveAt;
    int frame = 0;
    int over = -1;
    const int limit = 120 * 60;
    // Runs for at most 120 s, or 120 frames past the end of the fight, which leaves room for the
    // 95 frames the last corpses need.
    for (; frame < limit && (over < 0 || frame < over + 120); ++frame) {
        // Dead units stay in army and keep being updated, so an update after death is exercised
        // too.
        for (AIUnit* unit : army) unit->GameUpdate(Dt);
        controller->GameUpdate(Dt);
        w.Step(1);
        for (AIUnit* unit : army) {
            ASSERT_TRUE(Finite(unit->transform().position())) << "frame " << frame;
            const Engine::Quaternion q = unit->transform().rotation();
            ASSERT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w));
            // The count check keeps the first frame of each event; later frames would otherwise
            // overwrite it.
            if (!unit->IsAvailable() && !diedAt.count(unit)) diedAt[unit] = frame;
            if (!unit->gameObject().activeSelf() && !inactiveAt.count(unit)) inactiveAt[unit] = frame;
        }
        if (over < 0 && (controller->GetPlayerUnits().empty() || controller->GetEnemyUnits().empty())) over = frame;
    }
    ASSERT_GE(over, 0) << "both sides still stand after 120 s";
    // True when exactly one side is empty, so a fight that wipes out both fails.
    EXPECT_TRUE(controller->GetPlayerUnits().empty() != controller->GetEnemyUnits().empty());
    // Without a death the loop below would check nothing and pass.
    ASSERT_FALSE(diedAt.empty());
    for (const auto& [unit, died] : diedAt) {
        // Asked before the lookup below, as operator[] would quietly insert a 0 for a missing
        // unit.
        ASSERT_TRUE(inactiveAt.count(unit)) << "a corpse stayed";
        // A unit dies in its update before its frame's step: the step 95 frames on ends 96 frames,
        // 1.6 s, after the death.
        EXPECT_EQ(inactiveAt[unit] - died, 95);
    }
}

}  // namespace
