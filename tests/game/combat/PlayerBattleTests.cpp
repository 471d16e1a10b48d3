/*
 * Runs a whole battle with a player character in it and checks how taps, orders, death, respawn
 * and the end of the level affect one another. The fixture fills the databases, the remote config
 * and the save, opens the battle, adds the popup and the camera, and steps until the level has
 * started; only then does it keep the unit and its spawn point. Tests act through a screen tap, a
 * team's orders or lost health, and read the outcome from the combat component, the popup, the
 * panels and the manager's list of level endings.
 */
#include "tests/game/combat/BattleFixture.h"

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/camera/Camera.h"
#include "engine/physics/SphereCollider.h"
#include "game/base/character/CharacterBody.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/PlayerCharacterUnit.h"
#include "game/foundation/data/AbilityDatabase.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/UIDeathPopup.h"
#include "game/ui/WorldText.h"

namespace {

using namespace CombatTesting;
using Engine::Vector3;

// A third battle with a fighting player: a melee strike of range 3, a revive countdown of three real
// seconds, a death popup and a main camera looking straight down.
class PlayerBattle : public BattleFixture {
protected:
    void SetUp() override {
        // The registry may already hold these types from the base fixture, so they are registered
        // only when Animator is missing.
        if (!w.registry().Has("Animator")) Engine::RegisterAnimationComponents(w.registry());
        SetLevels({"levels/a", "levels/b", "levels/c"});
        // The animator reference goes by path: character/body names the child with id body under
        // the root with id character, so changing either id means changing the reference too.
        database->combatPlayerCharacter = w.world.templates().Add(
            "player/fighting_character", nlohmann::json::parse(R"({"id": "character", "name": "Character",
                "layer": 9,
                "components": [
                  {"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 2, "center": [0, 1, 0]}},
                  {"type": "CharacterMotor"}, {"type": "PlayerCharacter"}, {"type": "CombatComponent"}],
                "children": [{"id": "body", "name": "Body", "components": [
                  {"type": "Animator"},
                  {"type": "CharacterBody", "fields": {"animator": {"ref": "character/body", "component": "Animator"}}}]}]})"));
        auto strike = std::make_shared<AbilityData>();
        strike->type = AbilityData::Type::Melee;
        strike->range = 3.0f;
        strike->cooldown = 1.0f;
        auto abilities = std::make_shared<AbilityDatabase>();
        abilities->map["strike"] = strike;
        database->abilities = abilities;
        auto data = Named("Player", 300);
        data->abilities = {"strike"};
        // The limits are spread out, 3 for the strike and 12 and 20 for aggro, so the distance of
        // a placed enemy can tell which of them acted.
        data->aggroOnRadius = 12.0f;
        data->aggroOffRadius = 20.0f;
        data->sizeRadius = 0.5f;
        data->movementSpeed = 6.0f;
        unitDatabase->playerData = data;
        HalvaneSpace::HalvaneManager::remoteConfig.revive_timer = 3;

        SaveController::Initialize();
        SaveController::General().scenarioIndex = 3;
        OpenBattle();
        // Looked up once the battle is open; the popup is then made its child and entered in its
        // popups list by hand.
        auto* ui = w.world.FindObjectOfType<UIManager>(true);
        popup = MakePanel<UIDeathPopup>("DeathPopup", &ui->gameObject());
        ui->popups.push_back(popup);
        Engine::GameObject* cameraObject = w.world.CreateGameObject("MainCamera");
        cameraObject->transform().SetRotation(Engine::Quaternion::Euler(90, 0, 0));
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->isMain = true;
        ASSERT_GE(StepUntilLoaded(), 0);
        // Loading and starting are separate waits. If the level has not started after 600 more
        // steps, the assertion below fails, and googletest then skips the test body instead of
        // running it on a half-started battle.
        for (int i = 0; i < 600 && !manager->levelStarted(); ++i) w.Step();
        ASSERT_TRUE(manager->levelStarted());
        unit = player->GetUnit();
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(unit->gameObject().activeSelf()) << "respawned by the level start";
        spawn = player->GetSpawnPos();
    }
    // The remote config is static, so without this reset a timer of 3 or 0 would carry over into
    // later tests.
    void TearDown() override { HalvaneSpace::HalvaneManager::ResetForTests(); }

    // A plain enemy or own unit with a collider on the fighting layer; not in the level's registry.
    Unit* PlaceUnit(int32_t team, Vector3 position) {
        Engine::GameObject* object = w.world.CreateGameObject("Target");
        object->SetLayer(12);
        object->transform().SetPosition(position);
        object->AddComponent<Engine::SphereCollider>()->radius = 0.5f;
        object->AddComponent<CombatComponent>();
        Unit* placed = object->AddComponent<Unit>();
        // Setup runs last, when the collider and the combat component are on the object. The unit
        // has 100 health, so the -1000 in the tests kills it outright.
        placed->Setup(strategy->GetTeam(team), Named("Skeleton", 100), StrategyManager::Orders::Defend);
        return placed;
    }
    AIUnit* OwnFighter() {
        // Made through the controller, so it counts among the player's units, unlike a unit from
        // PlaceUnit. While one lives, the player's death does not lose the level.
        return controller->CreateUnit(0, "skeleton", {4, 0, -12}, StrategyManager::Orders::Defend,
                                      UnitBehaviourTree::BehaviourType::Unset);
    }
    // From straight above the target, so the ray passes nobody else on the way down.
    void Tap(Unit* target) {
        // The aimed point, half a unit above the root, is on the camera's own vertical line, so it
        // projects to the middle of the view and the ray comes down on top of the target's sphere
        // of radius 0.5.
        camera->transform().SetPosition(target->transform().position() + Vector3(0, 30, 0));
        const Vector3 screen = camera->WorldToScreenPoint(target->transform().position() + Vector3(0, 0.5f, 0));
        Controls::OnScreenTap.Invoke(Engine::Vector2(screen.x, screen.y));
    }
    MainBuildingUnit* EnemyMainBuilding() {
        // With 100 health, a single -100 brings it down. The team is pointed to it as mainBuilding
        // by hand, after Setup.
        auto* building = MakeTower<MainBuildingUnit>(1, 100, 1, nullptr, {0, 0, 40});
        building->Setup(strategy->GetTeam(1), building->data, StrategyManager::Orders::Defend);
        strategy->GetTeam(1)->mainBuilding = building;
        return building;
    }
    // More than the 300 health the unit starts with, so it kills whatever health is left.
    void Die() { unit->ModifyHealth(-10000.0f); }
    bool PopupShown() const { return popup->gameObject().activeSelf(); }
    size_t Defeats() const {
        size_t n = 0;
        // Adds 1 for a lost level with exactly this text. A victory or a defeat for another reason
        // adds 0, so tests also check the size of the list where no other ending may occur.
        for (const auto& [victory, reason] : manager->levelEndedCalls)
            n += !victory && reason == "YOUR ARMY WAS DEFEATED.\nTRY UPGRADING UNITS IN YOUR BASE.";
        return n;
    }

    UIDeathPopup* popup = nullptr;
    Engine::Camera* camera = nullptr;
    PlayerCharacterUnit* unit = nullptr;
    Vector3 spawn;
};

TEST_F(PlayerBattle, TheCharacterFightsAsAUnitOfTeamZeroWithThePlayersData) {
    EXPECT_EQ(unit->GetTeamId(), 0);
    EXPECT_EQ(unit->Team(), strategy->GetTeam(0));
    EXPECT_EQ(unit->Data(), unitDatabase->playerData.get());
    EXPECT_EQ(unit->Orders(), StrategyManager::Orders::Defend);
    EXPECT_EQ(unit->Health(), 300);
    ASSERT_NE(unit->Combat(), nullptr);
    EXPECT_EQ(unit->Combat()->Abilities().size(), 1u);
    EXPECT_TRUE(controller->GetPlayerUnits().empty()) << "the player's unit is not in the registry";
}

TEST_F(PlayerBattle, TapsBeforeTheBattleHasBegunAreIgnored) {
    Unit* enemy = PlaceUnit(1, spawn + Vector3(0, 0, 2));
    ASSERT_FALSE(CombatInstance::combatInitiated);
    Tap(enemy);
    // No step follows the tap, so an empty suggestion means that the tap was turned down and not
    // that an update had already used it up.
    EXPECT_EQ(unit->Combat()->SuggestedTarget.Get(), nullptr);
}

TEST_F(PlayerBattle, TapsOnAnOwnUnitOrADeadEnemyChooseNothing) {
    CombatInstance::combatInitiated = true;
    Unit* own = PlaceUnit(0, spawn + Vector3(0, 0, 2));
    Tap(own);
    EXPECT_EQ(unit->Combat()->SuggestedTarget.Get(), nullptr);
    own->ModifyHealth(-1000.0f);
    // The distance from the spawn is sqrt(2*2 + 2*2) = 2.83, within the strike's range of 3, so it
    // is refused for being dead and not for being too far.
    Unit* dead = PlaceUnit(1, spawn + Vector3(2, 0, 2));
    dead->ModifyHealth(-1000.0f);
    Tap(dead);
    EXPECT_EQ(unit->Combat()->SuggestedTarget.Get(), nullptr);
}

TEST_F(PlayerBattle, ATappedEnemyInAttackRangeBecomesTheTargetWithSuggestedAggro) {
    CombatInstance::combatInitiated = true;
    Unit* enemy = PlaceUnit(1, spawn + Vector3(0, 0, 2));
    Tap(enemy);
    ASSERT_EQ(unit->Combat()->SuggestedTarget.Get(), enemy);
    // The tap only leaves a suggestion. The update in this step makes it the target, enters it in
    // the aggro table with the 1000 that a suggestion carries, and clears it.
    w.Step();
    EXPECT_EQ(unit->Combat()->Target(), enemy);
    ASSERT_EQ(unit->Combat()->AggroTable().size(), 1u);
    EXPECT_EQ(unit->Combat()->AggroTable()[0].second, 1000.0f);
    EXPECT_EQ(unit->Combat()->SuggestedTarget.Get(), nullptr);
}

TEST_F(PlayerBattle, ATappedEnemyBeyondAttackRangeIsTakenAndDroppedInTheSameUpdate) {
    CombatInstance::combatInitiated = true;
    // Past the aggro radius too, so the player's own search does not pick it up again.
    Unit* enemy = PlaceUnit(1, spawn + Vector3(0, 0, 15));
    // At 15 the enemy is still inside the aggro-off radius of 20, so losing it within one step is
    // due to the strike's range of 3 and not to that radius.
    Tap(enemy);
    ASSERT_EQ(unit->Combat()->SuggestedTarget.Get(), enemy);
    w.Step();
    EXPECT_EQ(unit->Combat()->Target(), nullptr);
    EXPECT_TRUE(unit->Combat()->AggroTable().empty());
    EXPECT_EQ(unit->Combat()->SuggestedTarget.Get(), nullptr);
}

TEST_F(PlayerBattle, AttackOrdersAreShoutedOnceWithoutAnOrdersIcon) {
    int icons = 0;
    unit->onStatusChanged.Add([&](UnitStatusDisplay::Status) { ++icons; });
    // The count of spawned texts runs on, so the checks compare with its value before the orders.
    // The animator's history is emptied for the same reason.
    const int before = WorldText::Spawned().count;
    auto* animator = unit->Body()->GetAnimator();
    animator->ClearHistory();
    strategy->SetOrders(0, StrategyManager::Orders::Attack);
    EXPECT_EQ(unit->Orders(), StrategyManager::Orders::Attack);
    EXPECT_EQ(icons, 0);
    int toggles = 0;
    for (const auto& call : animator->history())
        toggles += call.id == Engine::Animator::StringToHash("Attack_Toggle");
    EXPECT_EQ(toggles, 1);
    EXPECT_EQ(WorldText::Spawned().count, before + 1);
    EXPECT_EQ(WorldText::Spawned().text, "ATTACK!");
    EXPECT_EQ(WorldText::Spawned().fontSize, 5.0f);
    EXPECT_EQ(WorldText::Spawned().pos, unit->transform().position() + Vector3(0, 2, 0));
    strategy->SetOrders(1, StrategyManager::Orders::Attack);
    EXPECT_EQ(WorldText::Spawned().count, before + 1) << "the enemy's orders are not the player's";
}

TEST_F(PlayerBattle, DyingWhileOwnUnitsFightOpensTheCountdownAndRespawnsAtFullHealth) {
    // Living own units turn the death into a countdown; without them the same blow ends the level,
    // as the next test checks.
    for (int i = 0; i < 3; ++i) ASSERT_NE(OwnFighter(), nullptr);
    // Moved off the spawn point, so finding the unit there afterwards shows that the respawn put
    // it back.
    unit->transform().SetPosition(spawn + Vector3(3, 0, 6));
    unit->ModifyHealth(-120.0f);
    Die();
    EXPECT_TRUE(PopupShown());
    EXPECT_TRUE(manager->levelEndedCalls.empty());
    EXPECT_FALSE(unit->Combat()->enabled());
    // Half a second more than the countdown of 3, which leaves the popup time to close.
    w.StepSeconds(3.5f);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(unit->Health(), 300);
    EXPECT_EQ(unit->transform().position(), spawn);
    EXPECT_TRUE(unit->Combat()->enabled());
    EXPECT_TRUE(unit->GetComponent<Engine::CharacterMotor>()->enabled());
    EXPECT_TRUE(manager->levelEndedCalls.empty());
}

TEST_F(PlayerBattle, DyingAsTheLastOfTeamZeroLosesWithTheTwoLineReasonAndNoPopup) {
    // With no own fighter alive the defeat is reported inside this call: no step runs before the
    // checks.
    Die();
    EXPECT_EQ(Defeats(), 1u);
    EXPECT_EQ(manager->levelEndedCalls.size(), 1u);
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(defeatPanel->gameObject().activeSelf());
    EXPECT_EQ(defeatPanel->reasonLabel->text(), "YOUR ARMY WAS DEFEATED.\nTRY UPGRADING UNITS IN YOUR BASE.");
}

TEST_F(PlayerBattle, DyingAsTheLastAfterTheEnemyMainBuildingFellLetsTheVictoryStand) {
    MainBuildingUnit* building = EnemyMainBuilding();
    building->ModifyHealth(-100.0f);
    w.StepSeconds(0.5f);
    // Half a second after the building fell, the victory is due but not yet reported, so the list
    // of endings is still empty. The report comes within the next two seconds, and as the list
    // then holds a single entry, this death added no defeat.
    Die();
    EXPECT_FALSE(PopupShown());
    EXPECT_TRUE(manager->levelEndedCalls.empty());
    w.StepSeconds(2.0f);
    ASSERT_EQ(manager->levelEndedCalls.size(), 1u);
    EXPECT_TRUE(manager->levelEndedCalls[0].first);
    EXPECT_TRUE(CombatInstance::combatWon);
    EXPECT_TRUE(victoryPanel->gameObject().activeSelf());
}

TEST_F(PlayerBattle, ASecondLifesDeathAsTheLastIsADefeat) {
    AIUnit* mate = OwnFighter();
    Die();
    ASSERT_TRUE(PopupShown());
    // From here until the respawn nobody of team zero is alive, yet the running countdown still
    // completes and brings the player back with 300 health. The second death finds no mate left,
    // so it ends the level.
    mate->ModifyHealth(-10000.0f);
    w.StepSeconds(3.5f);
    ASSERT_EQ(unit->Health(), 300);
    EXPECT_TRUE(controller->GetPlayerUnits().empty());
    Die();
    EXPECT_EQ(Defeats(), 1u);
    EXPECT_FALSE(PopupShown());
}

TEST_F(PlayerBattle, WithoutACountdownThePlayerRespawnsOnThePopupsFirstFrame) {
    // Replaces the 3 from SetUp after the level has started. The death below follows the new
    // value, so the timer is read later than this point.
    HalvaneSpace::HalvaneManager::remoteConfig.revive_timer = 0;
    ASSERT_NE(OwnFighter(), nullptr);
    Die();
    ASSERT_TRUE(PopupShown());
    // Health stays 0 until a step runs: even without a wait the respawn comes from an update and
    // not from inside the death. The popup may take longer to close, hence the extra second below.
    EXPECT_EQ(unit->Health(), 0);
    w.Step();
    EXPECT_EQ(unit->Health(), 300);
    w.StepSeconds(1.0f);
    EXPECT_FALSE(PopupShown());
}

} // namespace
