/*
 * Exercises a zone that applies its effects at intervals to units of one team inside a trigger
 * box. A world step lets physics report who entered or left, which maintains the zone's list;
 * hand-made GameUpdate calls then advance its timer and apply the effects to that list. Tests
 * therefore place units, step, and only then tick. The rest covers conditions, units that die or
 * are destroyed while listed, the particle visual, and switching the zone off and on.
 */
#include "tests/game/combat/TargetingFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/combat/ZoneEffectApplicator.h"

namespace {

using namespace CombatTesting;

// A 4 x 2 x 4 trigger box at the origin holding a zone for team 0 with a particle visual; one frame is
// one fixed step, and the zone is ticked by hand as the scene manager would.
class Zone : public TargetingFixture {
protected:
    Zone() {
        w.frameDelta = 0.02f;
        Engine::GameObject* object = w.world.CreateGameObject("HealingGround");
        auto* box = object->AddComponent<Engine::BoxCollider>();
        box->size = Engine::Vector3(4, 2, 4);
        box->isTrigger = true;
        Engine::GameObject* fx = w.world.CreateGameObject("Vapour");
        fx->transform().SetParent(&object->transform());
        visual = fx->AddComponent<Engine::ParticleSystem>();
        // With automatic play off, a playing visual can only mean that the zone started it.
        visual->main.playOnAwake = false;
        zone = object->AddComponent<ZoneEffectApplicator>();
        zone->tickTimer = 1.0f;
        zone->targetTeam = 0;
        zone->effectToPlay = visual;
        zone->effects.push_back(MakeEffect({EffectType::Heal}, 5.0f));
    }

    // A unit at 50 of 100 with the kinematic body units have, so the trigger pairs with it.
    Unit* Wounded(int32_t team, Engine::Vector3 position) {
        Unit* unit = Place(team, position);
        auto* body = unit->gameObject().AddComponent<Engine::Rigidbody>();
        body->useGravity = false;
        body->SetIsKinematic(true);
        unit->ModifyHealth(-50.0f);
        return unit;
    }

    // One application: a tick's worth of updates.
    void Tick() {
        // Four updates of 0.25 s add up to exactly the 1.0 s timer set in the constructor. A test
        // that changes tickTimer has to count its own updates instead.
        for (int i = 0; i < 4; ++i) zone->GameUpdate(0.25f);
    }

    ZoneEffectApplicator* zone = nullptr;
    Engine::ParticleSystem* visual = nullptr;
};

TEST_F(Zone, ListsEachEnteringColliderOfItsTeamAndDropsOneEntryPerExit) {
    Unit* mate = Wounded(0, {1, 0, 0});
    // A second collider on the same unit makes it enter twice, so the list holds the unit once per
    // collider.
    mate->gameObject().AddComponent<Engine::BoxCollider>()->size = Engine::Vector3(0.5f, 0.5f, 0.5f);
    Wounded(1, {-1, 0, 0});
    w.Step();
    ASSERT_EQ(zone->Entered().size(), 2u) << "one entry per collider of the mate, none for the enemy";
    EXPECT_EQ(zone->Entered()[0].Get(), mate);
    EXPECT_EQ(zone->Entered()[1].Get(), mate);

    // x = 20 is far outside the box, which reaches only to x = 2. Both colliders leave, and each
    // exit removes one of the two entries.
    mate->transform().SetPosition({20, 0, 0});
    w.Step();
    EXPECT_TRUE(zone->Entered().empty());
}

// Units start at 50 and gain 5 per application, so health tells how often the zone applied. With a
// timer of 0.75 and six updates it applies at the third and the sixth, giving 60.
struct TickCase {
    const char* name;
    float tickTimer;
    int updates;
    int32_t health;
};

class ZoneTicks : public Zone, public ::testing::WithParamInterface<TickCase> {};

// Updates of 0.25 s; the zone applies when its counter reaches the tick timer.
const TickCase TickCases[] = {
    {"NotYetAtThreeQuarters", 1.0f, 3, 50},
    {"AppliesWhenTheCounterReachesTheTimer", 1.0f, 4, 55},
    {"AppliesOncePerTimer", 1.0f, 8, 60},
    {"CarriesTheRemainderOver", 0.75f, 6, 60},
    {"NoTimerNeverApplies", 0.0f, 40, 50},
    {"NegativeTimerNeverApplies", -1.0f, 40, 50},
};

TEST_P(ZoneTicks, AppliesAtEachTickOfItsTimer) {
    const TickCase& c = GetParam();
    zone->tickTimer = c.tickTimer;
    Unit* unit = Wounded(0, {0, 0, 0});
    // The unit must be listed before the updates start, since the zone affects only units that
    // physics has reported.
    w.Step();
    for (int i = 0; i < c.updates; ++i) zone->GameUpdate(0.25f);
    EXPECT_EQ(unit->Health(), c.health);
}

INSTANTIATE_TEST_SUITE_P(Timers, ZoneTicks, ::testing::ValuesIn(TickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The flag engaged gives the unit a combat target, fullHealth undoes its wound, and affected is
// the expected outcome for both the damage and the visual.
struct ConditionCase {
    const char* name;
    ApplyCondition condition;
    bool engaged;
    bool fullHealth;
    bool affected;
};

class ZoneConditions : public Zone, public ::testing::WithParamInterface<ConditionCase> {};

const ConditionCase ConditionCases[] = {
    {"AnyoneWithoutCondition", ApplyCondition::None, true, false, true},
    {"NonEngagedIdle", ApplyCondition::DefendingNonEngaged, false, false, true},
    {"NonEngagedSkipsAFighter", ApplyCondition::DefendingNonEngaged, true, false, false},
    {"WoundedIdle", ApplyCondition::DefendingNonEngagedNonFullHealth, false, false, true},
    {"WoundedSkipsAFighter", ApplyCondition::DefendingNonEngagedNonFullHealth, true, false, false},
    {"WoundedSkipsFullHealth", ApplyCondition::DefendingNonEngagedNonFullHealth, false, true, false},
};

TEST_P(ZoneConditions, AffectsOnlyUnitsMeetingItsCondition) {
    const ConditionCase& c = GetParam();
    zone->condition = c.condition;
    // A full unit is healed by nothing, so the damage it takes shows what the zone applied.
    zone->effects = {Hit(5)};
    Unit* unit = Wounded(0, {0, 0, 0});
    if (c.fullHealth) unit->ModifyHealth(50.0f);
    // The enemy stands outside the box and on the other team; it serves only as a target that
    // makes the unit engaged.
    Unit* enemy = Place(1, {30, 0, 0});
    if (c.engaged) unit->Combat()->SetTarget(enemy);
    w.Step();
    // Health is 50 or 100 here depending on the case, so the result is compared with this value:
    // an affected unit ends at 45 or 95.
    const int32_t before = unit->Health();
    Tick();
    EXPECT_EQ(unit->Health(), c.affected ? before - 5 : before);
    EXPECT_EQ(visual->isPlaying(), c.affected);
}

INSTANTIATE_TEST_SUITE_P(Conditions, ZoneConditions, ::testing::ValuesIn(ConditionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Zone, AUnitDyingInsideLeavesTheList) {
    Unit* first = Wounded(0, {1, 0, 0});
    Unit* second = Wounded(0, {-1, 0, 0});
    w.Step();
    ASSERT_EQ(zone->Entered().size(), 2u);
    // The list is checked with no world step in between, so the entry has to go on the death
    // itself and not on a later trigger exit.
    first->ForceKill();
    ASSERT_EQ(zone->Entered().size(), 1u);
    EXPECT_EQ(zone->Entered()[0].Get(), second);
}

TEST_F(Zone, ALethalEffectKillsEveryUnitInsideInOneApplication) {
    // Each death removes an entry from the list while the zone is still working through its units.
    // With three units, a loop that skipped the neighbour of a removed entry would leave a
    // survivor.
    zone->effects = {Hit(1000)};
    Unit* a = Wounded(0, {1, 0, 1});
    Unit* b = Wounded(0, {-1, 0, 1});
    Unit* c = Wounded(0, {0, 0, -1});
    w.Step();
    ASSERT_EQ(zone->Entered().size(), 3u);
    Tick();
    EXPECT_FALSE(a->IsAvailable());
    EXPECT_FALSE(b->IsAvailable());
    EXPECT_FALSE(c->IsAvailable());
    EXPECT_TRUE(zone->Entered().empty());
}

TEST_F(Zone, AnEntryOfADestroyedUnitIsDropped) {
    Unit* gone = Wounded(0, {1, 0, 0});
    Unit* stays = Wounded(0, {-1, 0, 0});
    w.Step();
    // The unit is destroyed here, not killed. After the next step and one application its entry
    // must be gone, and the unit that stays must still get its single heal, from 50 to 55.
    w.world.Destroy(&gone->gameObject());
    w.Step();
    Tick();
    ASSERT_EQ(zone->Entered().size(), 1u);
    EXPECT_EQ(zone->Entered()[0].Get(), stays);
    EXPECT_EQ(stays->Health(), 55);
}

TEST_F(Zone, TheVisualPlaysWhileSomeoneIsAffectedAndOtherwiseStopsEmitting) {
    zone->condition = ApplyCondition::DefendingNonEngagedNonFullHealth;
    // A heal of 30 takes the unit from 50 to 80 and then to the cap of 100. The second tick still
    // finds it wounded when the condition is checked, so the visual plays on through that tick.
    zone->effects = {MakeEffect({EffectType::Heal}, 30.0f)};
    Unit* unit = Wounded(0, {0, 0, 0});
    w.Step();
    Tick();
    EXPECT_EQ(unit->Health(), 80);
    EXPECT_TRUE(visual->isPlaying());
    Tick();
    EXPECT_EQ(unit->Health(), 100);
    EXPECT_TRUE(visual->isPlaying());
    // At full health nobody is affected: emission stops and the particles out are left to finish.
    Tick();
    EXPECT_FALSE(visual->isEmitting());
    EXPECT_EQ(visual->clearCount(), 0);
}

TEST_F(Zone, EnablingAgainCountsTheUnitsInsideOnce) {
    Wounded(0, {0, 0, 0});
    w.Step();
    ASSERT_EQ(zone->Entered().size(), 1u);
    // The unit stays inside while the zone is switched off and on, with a step after each switch
    // so physics can react. An entry kept from before would be counted a second time on re-entry.
    zone->gameObject().SetActive(false);
    w.Step();
    zone->gameObject().SetActive(true);
    w.Step();
    EXPECT_EQ(zone->Entered().size(), 1u);
}

} // namespace
