/*
 * Covers what happens to a fighter around its decisions: the alert to teammates when it is
 * targeted, the animator parameters its body shows, bone positions, and the way from death to a
 * vanished corpse. FighterAlert uses the fixture's plain units, while FighterBody assembles units
 * by hand with an animator and one mapped bone and lists them with the battle controller. Most
 * tests drive the unit through Tick; the corpse test steps world frames instead, because the
 * corpse's countdown goes on without unit updates.
 */
#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/time/Time.h"
#include "game/base/character/Character.h"
#include "game/base/character/CharacterBody.h"
#include "game/combat/Level.h"
#include "tests/game/ai/AIFixture.h"

namespace {

using namespace AITesting;
using Orders = StrategyManager::Orders;
using State = AIBehaviour::Node::State;

// Matches attacker and amount together, by exact comparison, so an attacker listed with a
// different amount counts as not found. An empty table gives false.
bool HasAggroFrom(AIUnit* unit, ITargetable* attacker, float amount) {
    for (const auto& [who, value] : unit->Combat()->AggroTable())
        if (who.Get() == attacker && value == amount) return true;
    return false;
}

class FighterAlert : public AIFixture {};

// The mates stand 0.3 apart, from x 0 to 3.3, and the outsider 12 away. The one that was hit
// counts among the ten: indices 0 to 9 get an aggro of 1, while 10 and 11 get none though they
// stand close by.
TEST_F(FighterAlert, AHitEnemyCallsInTheFirstTenFightersOfItsTeamAround) {
    std::vector<AIFighter*> mates;
    for (int i = 0; i < 12; ++i) mates.push_back(Make(1, {0.3f * static_cast<float>(i), 0, 0}, Orders::Defend));
    AIFighter* outsider = Make(1, {0, 0, 12}, Orders::Defend);
    AIFighter* attacker = Make(0, {0, 0, -3}, Orders::Attack);
    w.Step(1);

    mates[0]->OnTargeted(attacker);
    for (size_t i = 0; i < mates.size(); ++i)
        EXPECT_EQ(HasAggroFrom(mates[i], attacker, 1.0f), i < 10) << "fighter " << i;
    EXPECT_TRUE(outsider->Combat()->AggroTable().empty());
}

TEST_F(FighterAlert, AHitPlayerFighterAlertsNobody) {
    std::vector<AIFighter*> mates;
    for (int i = 0; i < 3; ++i) mates.push_back(Make(0, {0.5f * static_cast<float>(i), 0, 0}, Orders::Defend));
    AIFighter* attacker = Make(1, {0, 0, -3}, Orders::Attack);
    w.Step(1);
    mates[0]->OnTargeted(attacker);
    // This includes the fighter that was hit: on team 0 being targeted adds no entry even to its
    // own table.
    for (AIFighter* mate : mates) EXPECT_TRUE(mate->Combat()->AggroTable().empty());
}

// Fighters with a character body and animator, and a battle that lists them.
class FighterBody : public AIFixture {
protected:
    FighterBody() {
        Engine::RegisterAnimationComponents(w.registry());
        MakeBattle();
        Engine::GameObject* levelObject = w.world.CreateGameObject("Level");
        // The level hangs below the controller's transform and is then handed to it, so this
        // follows MakeBattle.
        levelObject->transform().SetParent(&controller->transform(), false);
        controller->SetLevel(levelObject->AddComponent<Level>());
        // The name inside the template is the one CorpseEffect() searches for; the two have to
        // stay the same.
        database->corpseDisappearEffect = w.world.templates().Add(
            "fx/corpse", nlohmann::json::parse(R"({"id": "corpse", "name": "CorpseEffect"})"));
    }

    // Builds the unit piece by piece, with its siblings, body and bone map in place by the time
    // AIFighter is added. Team, data and orders come next, then the behaviour tree, and the
    // controller lists the unit last.
    AIFighter* MakeWithBody(Engine::Vector3 position, std::shared_ptr<const UnitData> data = FighterData()) {
        Engine::GameObject* object = w.world.CreateGameObject("Fighter");
        object->SetLayer(12);
        object->transform().SetPosition(position);
        object->AddComponent<Engine::CapsuleCollider>();
        object->AddComponent<CombatComponent>();
        object->AddComponent<CountingAgent>();
        object->AddComponent<Character>();
        Engine::GameObject* visual = w.world.CreateGameObject("Body", &object->transform());
        // A fixture member, overwritten by each call: after two calls it refers to the body of the
        // second unit.
        animator = visual->AddComponent<Engine::Animator>();
        auto* body = visual->AddComponent<CharacterBody>();
        body->animator = animator;
        Engine::GameObject* head = w.world.CreateGameObject("Head", &visual->transform());
        head->transform().SetLocalPosition({0, 1.8f, 0});
        // Head is the one bone mapped, which lets the bone test compare a mapped bone with
        // unmapped ones.
        body->boneMap[CharacterBody::Bone::Head] = &head->transform();
        AIFighter* unit = object->AddComponent<AIFighter>();
        unit->Setup(TeamOf(0), std::move(data), Orders::Defend);
        unit->SetupUnitBehaviour(UnitBehaviourTree::BehaviourType::Fighter);
        controller->AddUnit(unit);
        return unit;
    }

    // Gives null both when no effect exists and when it is inactive, so callers can read null as
    // "not showing".
    Engine::GameObject* CorpseEffect() {
        Engine::GameObject* object = w.world.FindGameObject("CorpseEffect");
        return object && object->activeInHierarchy() ? object : nullptr;
    }

    Engine::Animator* animator = nullptr;
};

// speed goes into the unit data as its maximum; ratio is the blend expected while the unit walks.
struct WalkCase {
    const char* name;
    float speed;
    float ratio;
};

class WalkRatio : public FighterBody, public testing::WithParamInterface<WalkCase> {};

// With a maximum of 0 a plain division would be 0 / 0, which is NaN; the second row demands 0
// instead.
const WalkCase kWalkCases[] = {
    {"FullSpeed", 3.0f, 1.0f},
    {"StandstillIsZeroNotNaN", 0.0f, 0.0f},
};

TEST_P(WalkRatio, TheWalkBlendIsSpeedOverMaximumAndZeroWithoutOne) {
    AIFighter* unit = MakeWithBody({0, 0, 0}, FighterData(100, 5.0f, GetParam().speed));
    // Displaced by 8 from where it was set up, the defender has a way to walk back. The 62 ticks
    // outlast the idle first 61, and three more get it walking.
    unit->transform().SetPosition({0, 0, 8});
    Tick(unit, 62);
    Tick(unit, 3);
    const float walk = animator->GetFloat("Walk_Run");
    // NaN would fail the comparison below too; checking it first names the cause.
    EXPECT_FALSE(std::isnan(walk));
    // The walked step over the frame time is the speed up to rounding.
    EXPECT_NEAR(walk, GetParam().ratio, 1e-5f);
    EXPECT_EQ(animator->GetBool(Character::move), GetParam().ratio > 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, WalkRatio, testing::ValuesIn(kWalkCases),
                         [](const testing::TestParamInfo<WalkCase>& info) { return info.param.name; });

struct TriggerCase {
    const char* name;
    AbilityData::Type type;
    const char* trigger;
};

class AttackTrigger : public FighterBody, public testing::WithParamInterface<TriggerCase> {};

const TriggerCase kTriggerCases[] = {
    {"MeleeHits", AbilityData::Type::Melee, "Hit"},
    {"ProjectileShoots", AbilityData::Type::Projectile, "Shoot"},
    {"RangeFinishesACast", AbilityData::Type::Range, "Cast_Finish"},
};

TEST_P(AttackTrigger, TheBodyPlaysTheAttackOfItsAbilityType) {
    AIFighter* unit = MakeWithBody({0, 0, 0});
    auto ability = Melee(1.5f);
    // The same melee ability is retyped for every row, so the type is the one thing that can
    // change the trigger.
    ability->type = GetParam().type;
    unit->Combat()->AddAbility("attack", ability);
    // No target is needed, since the test looks at the body and not at a victim.
    unit->Attack(unit->Combat()->Abilities().at(0).get(), nullptr);
    // All three triggers are read, so a second one raised along with the right one fails the test
    // as well.
    for (const char* trigger : {"Hit", "Shoot", "Cast_Finish"})
        EXPECT_EQ(animator->GetBool(trigger), std::string(trigger) == GetParam().trigger) << trigger;
}

INSTANTIATE_TEST_SUITE_P(Table, AttackTrigger, testing::ValuesIn(kTriggerCases),
                         [](const testing::TestParamInfo<TriggerCase>& info) { return info.param.name; });

TEST_F(FighterBody, HurtStunAndDeathShowOnTheBody) {
    AIFighter* unit = MakeWithBody({0, 0, 0});
    unit->ModifyHealth(-10.0f);
    EXPECT_TRUE(animator->GetBool("Take_Damage"));
    // Cleared by hand, or the flag from the first hit would still be up when the healing and the
    // lethal hit are checked.
    animator->ResetTrigger("Take_Damage");
    unit->ModifyHealth(5.0f);
    EXPECT_FALSE(animator->GetBool("Take_Damage")) << "healing is no hurt";

    unit->ApplyStatusEffect(CombatTesting::Status({EffectType::Stun}, 1.0f, StatOperation::Additive, 0.5f));
    EXPECT_EQ(animator->GetFloat("Stun_State"), 1.0f);
    // The stun lasts 0.5 s, and 40 ticks of a sixtieth come to about 0.67 s.
    Tick(unit, 40);
    EXPECT_EQ(animator->GetFloat("Stun_State"), 0.0f) << "the stun ran out";

    unit->ModifyHealth(-1000.0f);
    EXPECT_FALSE(animator->GetBool("Take_Damage")) << "a lethal hit plays death, not hurt";
    EXPECT_TRUE(animator->GetBool("Death"));
}

// Head comes from the bone map, at 1.8. Spine is not mapped and falls back to two metres above the
// unit, (3, 2, 4). Root is not mapped either, yet it stays at the unit's feet with y 0.
TEST_F(FighterBody, BonesTheBodyMapsAreWhereTheyStandOthersTwoMetresUp) {
    AIFighter* unit = MakeWithBody({3, 0, 4});
    const Engine::Vector3 head = unit->GetPosition(CharacterBody::Bone::Head);
    const Engine::Vector3 spine = unit->GetPosition(CharacterBody::Bone::Spine);
    const Engine::Vector3 root = unit->GetPosition(CharacterBody::Bone::Root);
    EXPECT_EQ(head.y, 1.8f);
    EXPECT_EQ(spine.y, 2.0f);
    EXPECT_EQ(root.y, 0.0f);
    EXPECT_EQ(spine.x, 3.0f);
    EXPECT_EQ(spine.z, 4.0f);
}

TEST_F(FighterBody, ADeadUnitsCorpseGoesAfterOneAndAHalfRealSecondsEvenWhenTimeStandsStill) {
    AIFighter* unit = MakeWithBody({0, 0, 0});
    Tick(unit, 5);
    // Scaled time stands still from here on, so a corpse that still goes must be counting unscaled
    // time.
    Engine::Time::SetTimeScale(0.0f);
    unit->ForceKill();
    // Death takes effect inside ForceKill itself: path finder and combat are off before any
    // further update.
    EXPECT_FALSE(unit->PathFinder());
    EXPECT_FALSE(unit->Combat()->enabled());
    // The dead unit leaves the list on the controller's next update, even with a delta of 0.
    controller->GameUpdate(0.0f);
    EXPECT_TRUE(controller->Units().empty());

    // 1/32 s frames add up exactly: 48 frames are 1.5 s, 51.2 frames 1.6 s.
    const float frame = 1.0f / 32.0f;
    w.frameDelta = frame;
    // 47 frames are 1.46875 s, just short of the effect; the next one reaches 1.5 s exactly.
    w.Step(47);
    EXPECT_EQ(CorpseEffect(), nullptr);
    w.Step(1);
    ASSERT_NE(CorpseEffect(), nullptr);
    EXPECT_EQ(CorpseEffect()->transform().position().z, unit->transform().position().z);
    // These bring the count to 51 frames, 1.59375 s, so the body is still there; the 52nd, at
    // 1.625 s, passes 1.6 s and deactivates it.
    w.Step(3);
    EXPECT_TRUE(unit->gameObject().activeSelf());
    w.Step(1);
    EXPECT_FALSE(unit->gameObject().activeSelf());
}

TEST_F(FighterBody, AUnitKilledByItsOwnTickingStatusStopsItsUpdateThere) {
    AIFighter* unit = MakeWithBody({0, 0, 0}, FighterData(10));
    Tick(unit, 70);
    Effect poison = CombatTesting::Status({EffectType::DealDamage}, 50.0f, StatOperation::Additive, 5.0f);
    // The first damage comes after half a second, 30 ticks, and its 50 exceeds the 10 health of
    // this unit.
    poison.tickTime = 0.5f;
    unit->ApplyStatusEffect(poison);
    // Borrowed from the tree, whose root owns it. As the root's first child it would be the first
    // to run if the update went on after the death.
    AIBehaviour::Node* stateCheck = unit->BehaviourTree()->Root()->children[0].get();
    Tick(unit, 30);
    ASSERT_FALSE(unit->IsAvailable());
    // The state check answers Success for a dead unit: it never ran after the death.
    EXPECT_EQ(stateCheck->state, State::Failure);
    EXPECT_FALSE(unit->PathFinder());
    // With the path finder gone, movement calls on the dead unit must still return quietly and
    // leave it standing.
    unit->SetDestination({0, 0, 5}, 0.1f, StrategyManager::Territory::Player);
    unit->Stop();
    unit->TeleportToDestination();
    EXPECT_FALSE(unit->IsMoving());
}

}  // namespace
