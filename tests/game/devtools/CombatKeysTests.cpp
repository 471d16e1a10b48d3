/*
 * Drives the combat debugger by injected key presses and checks their effect on a battle: damaged
 * towers, spawned units, a healed player character and a team speed status. SetUp builds the
 * scene, level, towers and player first and creates the debugger last, so the keys find a complete
 * battle to act on. The debugger keeps static state, which is why it is reset both before and
 * after a test. Tests then go through Press, which injects a key and steps the world.
 */
#include "tests/game/combat/LevelFixture.h"

#include "engine/input/InputSystem.h"
#include "game/base/character/BasePlayer.h"
#include "game/base/character/RegisterPlayerComponents.h"
#include "game/combat/PlayerCharacterUnit.h"
#include "game/combat/StatusEffect.h"
#include "game/devtools/DebuggerCombat.h"

namespace {

using namespace CombatTesting;

// A battle with towers on both sides, a player character at (10, 0, 0) and the combat debugger's keys.
class CombatKeys : public LevelFixture {
protected:
    void SetUp() override {
        Debugger::ResetForTests();
        DebuggerCombat::ResetForTests();
        RegisterPlayerComponents(w.registry());
        // Team records come from the battle only in the battle scene.
        EnterScene("__CombatScene");
        // A fatal assertion inside a helper only leaves that helper, so SetUp has to stop here
        // itself instead of building on a scene that failed.
        if (HasFatalFailure()) return;
        MakeBattle();
        Engine::GameObject* root = w.world.CreateGameObject("Level");
        root->transform().SetParent(&controller->transform(), false);
        Level* level = root->AddComponent<Level>();
        MakeArea(&root->transform(), 0, {0, 0, -5});
        MakeArea(&root->transform(), 1, {0, 0, 5});
        enemyTowers = {MakeTower(1, 500, 3, &root->transform(), {0, 0, 20}),
                       MakeTower(1, 800, 3, &root->transform(), {6, 0, 20})};
        ownTower = MakeTower(0, 500, 3, &root->transform(), {0, 0, -20});
        controller->SetLevel(level);

        auto character = w.world.templates().Add("test/character", nlohmann::json::parse(
            R"({"id": "c", "name": "Character", "components": [{"type": "CharacterMotor"}, {"type": "PlayerCharacter"}]})"));
        auto* player = w.world.CreateGameObject("Player")->AddComponent<BasePlayer>();
        The::Player = player;
        player->SetCharacter(character);
        // The spawn test measures its distances from this same point, so the two must be changed
        // together.
        player->GetCharacter()->transform().SetPosition({10, 0, 0});

        // Set before the debugger component is added, so that the flag is already on when it
        // starts up.
        Debugger::keepForDebugMenu = true;
        w.world.CreateGameObject("Debugger")->AddComponent<DebuggerCombat>();
        w.Step();
    }
    void TearDown() override {
        Debugger::ResetForTests();
        DebuggerCombat::ResetForTests();
    }
    // Shift goes down before the key and comes up only after the step, so the debugger sees both
    // in the same frame. The second step gives the release a frame of its own before the next
    // press.
    void Press(Engine::KeyCode key, bool shift = false) {
        auto& input = Engine::InputSystem::Current();
        if (shift) input.InjectKeyDown(Engine::KeyCode::LeftShift);
        input.InjectKeyPress(key);
        w.Step();
        if (shift) input.InjectKeyUp(Engine::KeyCode::LeftShift);
        w.Step();
    }
    std::vector<TowerUnit*> enemyTowers;
    TowerUnit* ownTower = nullptr;
};

TEST_F(CombatKeys, ZDealsTenThousandToEveryEnemyTowerAndNoneOfOurs) {
    Press(Engine::KeyCode::Z);
    // The towers hold 500 and 800, so ten thousand damage finishes both in one press.
    for (TowerUnit* tower : enemyTowers) EXPECT_LE(tower->Health(), 0);
    EXPECT_EQ(ownTower->Health(), 500);
    // The argument is the team whose towers are hit. Damaging our own tower this way shows that
    // the key spared it because of its team.
    DebuggerCombat::DamageTowers(0);
    EXPECT_LE(ownTower->Health(), 0);
}

TEST_F(CombatKeys, SpawnKeysMakeUnitsTwoToFourMetresFromThePlayerForEitherTeam) {
    // SPAWNABLE_UNITS[1] is the skeleton, which the fixture's unit database holds.
    Press(Engine::KeyCode::B);
    // With shift held the same key spawns for team 1, so the index in the unit list equals the
    // expected team id below.
    Press(Engine::KeyCode::B, true);
    const auto& units = controller->Units();
    ASSERT_EQ(units.size(), 2u);
    for (size_t i = 0; i < units.size(); ++i) {
        Unit* unit = units[i].Get();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetTeamId(), static_cast<int32_t>(i));
        Engine::Vector3 offset = unit->transform().position() - Engine::Vector3{10, 0, 0};
        // Only the distance along the ground counts, so height is removed. The small tolerance
        // absorbs float rounding at both limits.
        offset.y = 0;
        EXPECT_GE(offset.magnitude(), 2.0f - 1e-4f);
        EXPECT_LE(offset.magnitude(), 4.0f + 1e-4f);
    }
    EXPECT_EQ(units[1]->Orders(), StrategyManager::Orders::Defend);
}

TEST_F(CombatKeys, IdsTheUnitDatabaseLacksLogAnErrorAndSpawnNothing) {
    // These four keys ask for ids that the fixture's database does not hold; each must leave its
    // own error in the log.
    for (auto key : {Engine::KeyCode::C, Engine::KeyCode::O, Engine::KeyCode::F, Engine::KeyCode::V}) Press(key);
    EXPECT_TRUE(controller->Units().empty());
    for (const char* id : {"miner", "dummy", "follower", "pikeman"})
        EXPECT_TRUE(w.log->Contains("no unit data for id \"" + std::string(id) + "\"")) << id;
}

TEST_F(CombatKeys, ShiftFRestoresThePlayerCharactersHealth) {
    Engine::GameObject& character = The::Player->GetCharacter()->gameObject();
    // The character template has no unit component, so the test adds one and sets it up with 120
    // health, then wounds it to 50.
    auto* unit = character.AddComponent<PlayerCharacterUnit>();
    unit->Setup(strategy->GetTeam(0), Data(120), StrategyManager::Orders::Attack);
    unit->ModifyHealth(-70.0f);
    ASSERT_EQ(unit->Health(), 50);
    // Pressing F without shift first proves that the modifier, and not the key alone, triggers the
    // healing.
    Press(Engine::KeyCode::F);
    EXPECT_EQ(unit->Health(), 50) << "F alone spawns a follower";
    Press(Engine::KeyCode::F, true);
    EXPECT_EQ(unit->Health(), 120);
}

TEST_F(CombatKeys, YGivesTeamZeroTheFiveSecondSpeedStatus) {
    Press(Engine::KeyCode::Y);
    ASSERT_EQ(effects->teamEffects[0].size(), 1u);
    // The status doubles speed for five seconds. It is stored for the whole of team 0, but its
    // category limits it to heroes.
    const Effect boost = effects->teamEffects[0][0]->GetEffect();
    EXPECT_EQ(boost.targetStats, std::vector<EffectType>{EffectType::Speed});
    EXPECT_EQ(boost.operationType, StatOperation::Multiplicative);
    EXPECT_EQ(boost.application, EffectApplication::ApplyAsStatus);
    EXPECT_EQ(boost.valueType, ValueType::Single);
    EXPECT_FLOAT_EQ(boost.value, 2.0f);
    EXPECT_FLOAT_EQ(boost.duration, 5.0f);
    EXPECT_FLOAT_EQ(boost.tickTime, 0.0f);
    EXPECT_EQ(boost.effectedCategories, UnitCategory::Hero);
    EXPECT_EQ(boost.stacking, Stacking::Refresh);
    EXPECT_TRUE(effects->teamEffects[1].empty());
}

}  // namespace
