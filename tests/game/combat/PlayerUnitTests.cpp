/*
 * Checks the player's unit without a battle around it: animation triggers, the turn towards a
 * target, immortality, death, carrying, who may target it, speed and the circle under its target.
 * MakePlayer assembles the character and keeps its motor and animator in the fixture, where the
 * tests read the recorded calls and the resulting speed. Tests either call Attack or ShowTarget
 * directly, or suggest a target to the combat component and drive GameUpdate by hand, which takes
 * the target, starts abilities and moves the circle. The world itself is stepped only where
 * physics has to act.
 */
#include "tests/game/combat/TargetingFixture.h"

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RegisterRenderComponents.h"
#include "game/base/character/CharacterBody.h"
#include "game/base/character/PlayerCharacter.h"
#include "game/base/resources/Picker.h"
#include "game/base/resources/PickupObject.h"
#include "game/combat/PlayerCharacterUnit.h"
#include "game/combat/TowerUnit.h"
#include "game/devtools/DebuggerCombat.h"
#include "game/presentation/effects/TargetCircle.h"

namespace {

using namespace CombatTesting;
using Engine::Vector3;

// The player's character built in code the way its template has it: capsule, motor, avatar, combat
// component and a body with an animator, facing +z at the origin.
class PlayerUnit : public TargetingFixture {
protected:
    PlayerUnit() {
        // The debug switches are static, so they are cleared here and again in the destructor;
        // otherwise a test that turns on immortality would leave later players immune to damage.
        DebuggerCombat::ResetForTests();
        Engine::RegisterRenderComponents(w.registry());
        // The component types named in the template must be known before a copy is built. The
        // lineRenderer reference then resolves to the renderer on the copy's own root.
        w.registry().Register<TargetCircle>("TargetCircle");
        database->targetCircle = w.world.templates().Add(
            "effects/target_circle", nlohmann::json::parse(R"({"id": "circle", "name": "TargetCircle",
                "components": [{"type": "LineRenderer"},
                  {"type": "TargetCircle", "fields": {"lineRenderer": {"ref": "circle", "component": "LineRenderer"}}}]})"));
    }
    ~PlayerUnit() override { DebuggerCombat::ResetForTests(); }

    static std::shared_ptr<UnitData> PlayerData() {
        // The damage tests count down from this 300: a hit of 100 leaves 200, and one of 300
        // kills.
        auto data = Fighter(300, 12.0f, 20.0f);
        data->assetName = "Player";
        data->movementSpeed = 6.0f;
        return data;
    }

    PlayerCharacterUnit* MakePlayer(Vector3 position = {}) {
        Engine::GameObject* object = w.world.CreateGameObject("Character");
        object->SetLayer(9);
        object->transform().SetPosition(position);
        auto* capsule = object->AddComponent<Engine::CapsuleCollider>();
        capsule->center = Vector3(0, 1, 0);
        motor = object->AddComponent<Engine::CharacterMotor>();
        auto* character = object->AddComponent<PlayerCharacter>();
        Engine::GameObject* bodyObject = w.world.CreateGameObject("Body", &object->transform());
        animator = bodyObject->AddComponent<Engine::Animator>();
        auto* body = bodyObject->AddComponent<CharacterBody>();
        body->animator = animator;
        object->AddComponent<CombatComponent>();
        auto* unit = object->AddComponent<PlayerCharacterUnit>();
        // Both setups wait until the body and all components exist. The unit's runs first, so it
        // has its team and data by the time the character's runs.
        unit->Setup(TeamOf(0), PlayerData(), StrategyManager::Orders::Defend);
        character->Setup();
        return unit;
    }

    int Triggers(const std::string& name) const {
        int n = 0;
        // Only SetTrigger calls count, so a value written under the same name in another way is
        // left out. The history is not cleared in these tests, so the result is a total since the
        // player was made.
        for (const Engine::AnimatorCall& call : animator->history())
            n += call.kind == Engine::AnimatorCall::Kind::SetTrigger &&
                 call.id == Engine::Animator::StringToHash(name);
        return n;
    }

    TowerUnit* MakeTower(int32_t team, Vector3 position, float sizeRadius) {
        Engine::GameObject* object = w.world.CreateGameObject("Tower");
        object->transform().SetPosition(position);
        auto* tower = object->AddComponent<TowerUnit>();
        auto data = Data(500);
        data->type = UnitType::Tower;
        data->sizeRadius = sizeRadius;
        tower->Setup(TeamOf(team), data, StrategyManager::Orders::Defend);
        return tower;
    }

    // Overwritten by each MakePlayer, so both belong to the player made last.
    Engine::CharacterMotor* motor = nullptr;
    Engine::Animator* animator = nullptr;
};

struct ShootCase {
    const char* name;
    Vector3 target;
    // Signed turn about the vertical axis from the character's forward, +z; positive is to the
    // right.
    float degrees;
};

class ShootDirection : public PlayerUnit, public ::testing::WithParamInterface<ShootCase> {};

// Facing +z, a target at x = 5 is at +90 and one at x = -5 at -90. Straight behind could carry
// either sign and is expected as +180. A target at the player's own position has no direction, and
// 0 is expected for it.
const ShootCase kShootCases[] = {
    {"Right", {5, 0, 0}, 90.0f},
    {"Left", {-5, 0, 0}, -90.0f},
    {"Behind", {0, 0, -5}, 180.0f},
    {"OnTop", {0, 0, 0}, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(Targets, ShootDirection, ::testing::ValuesIn(kShootCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(ShootDirection, ARangedAttackShootsAndWritesTheSignedAngleToTheTarget) {
    PlayerCharacterUnit* player = MakePlayer();
    Unit* enemy = Place(1, GetParam().target);
    // Starts from a melee ability and changes its type, which is what selects Shoot over Hit. No
    // projectile template is set, as the test looks only at the animator.
    auto ranged = Melee(10.0f);
    ranged->type = AbilityData::Type::Projectile;
    Ability ability("bolt", ranged, player->Combat());
    // Called directly, past the combat component's own choice of target and ability, so the result
    // depends on the ability's type and the target's position alone.
    player->Attack(&ability, enemy);
    EXPECT_EQ(Triggers("Shoot"), 1);
    EXPECT_EQ(Triggers("Hit"), 0);
    EXPECT_NEAR(animator->GetFloat("Cast_Dirrection"), GetParam().degrees, 1e-3f);
}

TEST_F(PlayerUnit, AMeleeAttackHitsAndTurnsTheCharacterToItsTargetAtTheNextPhysicsStep) {
    PlayerCharacterUnit* player = MakePlayer();
    Unit* enemy = Place(1, {3, 0, 0});
    Ability ability("strike", Melee(3.0f), player->Combat());
    player->Attack(&ability, enemy);
    EXPECT_EQ(Triggers("Hit"), 1);
    EXPECT_EQ(Triggers("Shoot"), 0);
    EXPECT_FALSE(animator->HasParameter("Cast_Dirrection"));
    // The trigger is set at once, but the turn waits for a physics step, so the facing is read
    // after stepping. Forward goes from (0, 0, 1) to (1, 0, 0).
    w.StepSeconds(0.05f);
    const Vector3 forward = player->transform().forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
    EXPECT_EQ(player->transform().position().x, 0.0f) << "turning in place, not walking";
}

TEST_F(PlayerUnit, ImmortalityIgnoresDamageButLetsHealingThrough) {
    PlayerCharacterUnit* player = MakePlayer();
    // A first hit with the switch off shows that damage and its trigger work: 300 - 100 = 200.
    // With it on, -150 changes neither, while +30 still gives 230, so only losses are held back.
    player->ModifyHealth(-100.0f);
    ASSERT_EQ(player->Health(), 200);
    EXPECT_EQ(Triggers("Take_Damage"), 1);
    DebuggerCombat::immortality = true;
    player->ModifyHealth(-150.0f);
    EXPECT_EQ(player->Health(), 200);
    EXPECT_EQ(Triggers("Take_Damage"), 1) << "ignored damage does not hurt";
    player->ModifyHealth(30.0f);
    EXPECT_EQ(player->Health(), 230);
}

TEST_F(PlayerUnit, AKillingBlowSetsDeathNotTakeDamage) {
    PlayerCharacterUnit* player = MakePlayer();
    // Takes exactly the full 300, which shows that reaching 0 is already death. The blow sets one
    // trigger, not both, and switches off combat and motor.
    player->ModifyHealth(-300.0f);
    EXPECT_FALSE(player->IsAvailable());
    EXPECT_EQ(Triggers("Take_Damage"), 0);
    EXPECT_EQ(Triggers("Death"), 1);
    EXPECT_FALSE(player->Combat()->enabled());
    EXPECT_FALSE(motor->enabled());
}

TEST_F(PlayerUnit, WhileCarryingSomethingNoAbilityStarts) {
    PlayerCharacterUnit* player = MakePlayer();
    auto* picker = player->gameObject().AddComponent<Picker>();
    // Gives the picker a place to hold things, as a child that moves with the player.
    picker->pickableHolder = &w.world.CreateGameObject("Holder", &player->transform())->transform();
    auto* pickup = w.world.CreateGameObject("Bundle")->AddComponent<PickupObject>();
    player->Combat()->AddAbility("strike", Melee(3.0f));
    Unit* enemy = Place(1, {0, 0, 2});
    player->Combat()->SuggestedTarget = enemy;
    picker->Pickup(pickup);
    ASSERT_TRUE(picker->IsCarrying());
    // Ten updates make 0.2 s. Targeting goes on with full hands, so the enemy becomes the target
    // although no ability starts.
    for (int i = 0; i < 10; ++i) player->GameUpdate(0.02f);
    EXPECT_EQ(player->Combat()->Target(), enemy);
    EXPECT_EQ(Triggers("Hit"), 0);
    EXPECT_EQ(enemy->Health(), 100);
    picker->Drop();
    // Dropping does not free the hands at once: the bundle has to land first, which needs world
    // steps and not just updates of the player.
    w.StepSeconds(0.5f);
    ASSERT_FALSE(picker->IsCarrying()) << "released where it landed";
    for (int i = 0; i < 10; ++i) player->GameUpdate(0.02f);
    // Counted since the player was made, so 1 means none while carrying and one since. That hit
    // takes 10 of the enemy's 100.
    EXPECT_EQ(Triggers("Hit"), 1);
    EXPECT_EQ(enemy->Health(), 90);
}

TEST_F(PlayerUnit, CanBeTargetedOnlyBeyondItsOwnMainBuilding) {
    PlayerCharacterUnit* player = MakePlayer({0, 0, -5});
    EXPECT_TRUE(player->CanBeTargeted()) << "a team without a main building";
    TowerUnit* building = MakeTower(0, {0, 0, 0}, 1.5f);
    TeamOf(0)->mainBuilding = building;
    EXPECT_FALSE(player->CanBeTargeted()) << "behind it";
    player->transform().SetPosition({0, 0, 0});
    EXPECT_FALSE(player->CanBeTargeted()) << "level with it";
    // The comparison is along z and strict: level with the building, 0 against 0, fails, and 0.5
    // passes. The building's size radius of 1.5 is not added, or 0.5 would still be too near.
    player->transform().SetPosition({0, 0, 0.5f});
    EXPECT_TRUE(player->CanBeTargeted()) << "beyond it";
}

TEST_F(PlayerUnit, ADoubledSpeedStatusDoublesTheMotorsMoveSpeed) {
    PlayerCharacterUnit* player = MakePlayer();
    player->GameUpdate(0.02f);
    EXPECT_FLOAT_EQ(motor->maxStableMoveSpeed, 6.0f);
    // Multiplies the base speed of 6 by 2; the motor shows the resulting 12 after the next update.
    player->ApplyStatusEffect(Status({EffectType::Speed}, 2.0f, StatOperation::Multiplicative, 5.0f, "boost"));
    player->GameUpdate(0.02f);
    EXPECT_FLOAT_EQ(motor->maxStableMoveSpeed, 12.0f);
}

TEST_F(PlayerUnit, TheCircleFollowsTheTargetWithItsRadiusAndHidesWithoutOne) {
    PlayerCharacterUnit* player = MakePlayer();
    player->ShowTarget(nullptr);
    EXPECT_EQ(player->Circle(), nullptr) << "made on first need";

    // The enemy stands at height 0.7, but the circle takes only x and z from it and stays at its
    // own height of 0.05.
    Unit* enemy = Place(1, {2, 0.7f, 4});
    player->ShowTarget(enemy);
    TargetCircle* circle = player->Circle();
    ASSERT_NE(circle, nullptr);
    EXPECT_TRUE(circle->gameObject().activeSelf());
    EXPECT_EQ(circle->transform().position(), Vector3(2, 0.05f, 4));
    EXPECT_FLOAT_EQ(circle->radius, 0.5f);

    enemy->transform().SetPosition({-3, 0, 6});
    TowerUnit* tower = MakeTower(1, {1, 0, 9}, 1.5f);
    // The same enemy is shown again after it moved, and the existing circle is put at the new
    // place.
    player->ShowTarget(enemy);
    EXPECT_EQ(circle->transform().position(), Vector3(-3, 0.05f, 6));
    player->ShowTarget(tower);
    EXPECT_EQ(player->Circle(), circle) << "one circle for every target";
    EXPECT_FLOAT_EQ(circle->radius, 2.5f) << "a tower's size radius + 1";
    EXPECT_EQ(circle->lineRenderer->positionCount(), 10);

    // Without a target the circle is switched off but kept, so the pointer stays good and a later
    // target can use it again.
    player->ShowTarget(nullptr);
    EXPECT_FALSE(circle->gameObject().activeSelf());
}

TEST_F(PlayerUnit, TheUpdateShowsTheCombatTargetUnderTheCircle) {
    PlayerCharacterUnit* player = MakePlayer();
    Unit* enemy = Place(1, {0, 0, 2});
    player->Combat()->SuggestedTarget = enemy;
    // A single update carries the suggestion all the way: the combat component takes the target,
    // then the unit puts the circle under it. After the enemy's death, one more update both drops
    // the target and hides the circle.
    player->GameUpdate(0.02f);
    ASSERT_EQ(player->Combat()->Target(), enemy);
    ASSERT_NE(player->Circle(), nullptr);
    EXPECT_TRUE(player->Circle()->gameObject().activeSelf());
    enemy->ModifyHealth(-1000.0f);
    player->GameUpdate(0.02f);
    EXPECT_EQ(player->Combat()->Target(), nullptr);
    EXPECT_FALSE(player->Circle()->gameObject().activeSelf());
}

} // namespace
