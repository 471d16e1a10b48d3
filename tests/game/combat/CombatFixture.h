/*
 * Builds effects, teams and units in code so that a combat test can strike a unit and read the
 * outcome. The free functions fill in plain Effect values, and the fixture wraps unit data and a
 * team around new world objects. Its constructor clears the process-wide state, seeds the random
 * source, registers the component types and then publishes the databases and the effects manager
 * through The. Apply passes effects to Unit::ApplyEffects and hands back the EffectResult that the
 * tests inspect. The same global state is cleared again on the way out, so tests do not depend on
 * their order.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/CombatInstance.h"
#include "game/combat/RegisterCombatComponents.h"
#include "game/combat/StrategyManager.h"
#include "game/combat/Unit.h"
#include "game/combat/UnitEffectsManager.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/ui/WorldText.h"
#include "tests/support/HeadlessWorld.h"

namespace CombatTesting {

// The category is fixed to Common here, so a test of the category filter has to overwrite
// effectedCategories on the returned effect.
inline Effect MakeEffect(std::vector<EffectType> stats, float value,
                         StatOperation op = StatOperation::Additive,
                         EffectApplication application = EffectApplication::Instant) {
    Effect effect;
    effect.targetStats = std::move(stats);
    effect.value = value;
    effect.operationType = op;
    effect.application = application;
    effect.effectedCategories = UnitCategory::Common;
    return effect;
}

inline Effect Hit(float value) {
    return MakeEffect({EffectType::DealDamage}, value);
}

// Builds on MakeEffect and fixes the application to ApplyAsStatus, so the effect stays on the
// receiver as an entry of its status list.
inline Effect Status(std::vector<EffectType> stats, float value, StatOperation op, float duration = 0.0f,
                     std::string uid = "", Stacking stacking = Stacking::Ignore) {
    Effect effect = MakeEffect(std::move(stats), value, op, EffectApplication::ApplyAsStatus);
    effect.duration = duration;
    effect.uid = std::move(uid);
    effect.stacking = stacking;
    return effect;
}

// With the default multiplicative operation the value is the share absorbed: 0.25 turns a hit of
// 40 into 30.
inline Effect Armour(float value, StatOperation op = StatOperation::Multiplicative) {
    return Status({EffectType::Armor}, value, op);
}

// A world with the combat types, a central data asset holding a status database, and the
// team-status manager registered; units are made in code.
class CombatFixture : public ::testing::Test {
protected:
    CombatFixture() {
        ResetStatics();
        // A fixed seed makes random draws repeat from run to run; tests that predict a draw seed
        // again themselves.
        Engine::Random::InitState(7);
        RegisterCombatComponents(w.registry());
        PoolManager::Initialize();

        // Kept as a non-const local so that it can be filled before the member and the central
        // asset both take a reference to the same database.
        auto statuses = std::make_shared<StatusEffectDatabase>();
        statuses->effects.push_back(Status({EffectType::SummonSickness}, 0.0f, StatOperation::Additive, 20.0f,
                                           "summon_sickness", Stacking::Refresh));
        statusDatabase = statuses;
        auto central = std::make_shared<GameResourcesData>();
        central->statusStatusEffects = statuses;
        // The asset shares the fixture's database instead of copying it, so prefabs and map
        // entries that a test adds later are seen through the asset too.
        central->units = unitDatabase;
        database = central;
        auto* resources = w.world.CreateGameObject("GameResources")->AddComponent<GameResources>();
        resources->database = database;
        The::Resources = resources;
        effects = w.world.CreateGameObject("UnitEffects")->AddComponent<UnitEffectsManager>();
        The::UnitEffects = effects;
    }
    // Objects are destroyed while the globals still point at live managers; clearing the globals
    // first would leave teardown code without them.
    ~CombatFixture() override {
        w.world.DestroySceneObjects();
        ResetStatics();
    }

    static void ResetStatics() {
        The::ResetForTests();
        GameEvents::ResetForTests();
        PoolManager::ResetForTests();
        CoreSceneManager::ResetForTests();
        CombatInstance::ResetForTests();
        WorldText::ResetForTests();
    }

    // Each call makes a new object, so units share data only when a test passes the same pointer
    // twice. The demon race and melee category are what the filter tests rely on.
    static std::shared_ptr<UnitData> Data(int32_t maxHealth, float damage = 5.0f,
                                          UnitCategory category = UnitCategory::CombatUnitMelee) {
        auto data = std::make_shared<UnitData>();
        data->assetName = "Skeleton";
        data->maxHealth = maxHealth;
        data->damage = damage;
        data->unitCategory = category;
        data->race = Race::Demon;
        return data;
    }

    // Creates a team on first request and returns the same pointer afterwards, which lets tests
    // compare teams by pointer. The id must not be negative, as it becomes an index. Asking for 1
    // first grows the list to two and leaves slot 0 null until it is asked for.
    std::shared_ptr<StrategyManager::Team> TeamOf(int32_t id) {
        if (teams.size() <= static_cast<size_t>(id)) teams.resize(static_cast<size_t>(id) + 1);
        if (!teams[static_cast<size_t>(id)])
            teams[static_cast<size_t>(id)] = std::make_shared<StrategyManager::Team>(id, nullptr, nullptr);
        return teams[static_cast<size_t>(id)];
    }

    // A unit with a combat component, set up with the data on a team.
    Unit* MakeUnit(std::shared_ptr<const UnitData> data, int32_t team = 0,
                   StrategyManager::Orders orders = StrategyManager::Orders::Defend) {
        Engine::GameObject* object = w.world.CreateGameObject("Unit");
        // Abilities built for a unit take this component through Combat(), so each unit made here
        // can act as a caster.
        object->AddComponent<CombatComponent>();
        Unit* unit = object->AddComponent<Unit>();
        unit->Setup(TeamOf(team), std::move(data), orders);
        return unit;
    }
    Unit* MakeUnit(int32_t maxHealth, int32_t team = 0) { return MakeUnit(Data(maxHealth), team); }

    // Views the single effect as a span of length one; nothing is copied, and the reference holds
    // for the whole call.
    static EffectResult Apply(Unit* unit, const Effect& effect) {
        return unit->ApplyEffects(std::span<const Effect>(&effect, 1));
    }
    static EffectResult Apply(Unit* unit, const std::vector<Effect>& list) {
        return unit->ApplyEffects(list);
    }

    // Declared first and therefore destroyed last, after the databases and teams below.
    TestSupport::HeadlessWorld w;
    std::shared_ptr<UnitDatabase> unitDatabase = std::make_shared<UnitDatabase>();
    std::shared_ptr<StatusEffectDatabase> statusDatabase;
    std::shared_ptr<GameResourcesData> database;
    // Not owned: the world's object holds the component, and the pointer is dead once the scene
    // objects are destroyed.
    UnitEffectsManager* effects = nullptr;
    std::vector<std::shared_ptr<StrategyManager::Team>> teams;
};

} // namespace CombatTesting
