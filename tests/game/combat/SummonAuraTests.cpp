/*
 * Checks summoning and aura abilities in a battle scene loaded by name. The fixture writes an
 * empty scene to a temporary directory, loads it, rebuilds the managers and teams, and records the
 * units announced by OnUnitCreated. A test places a caster, adds one ability and advances time in
 * quarter-second updates: Run() ticks the caster alone, RunAll() its summons as well. The summon
 * tests cover limits, sickness, the caster's death and the raising of bodies; the aura tests cover
 * how often an effector is cast and when it is forgotten.
 */
#include "tests/game/combat/TargetingFixture.h"

#include <filesystem>
#include <fstream>

#include "engine/physics/PhysicsComponents.h"
#include "engine/scene/SceneManager.h"
#include "game/combat/AuraAbility.h"
#include "game/combat/LevelController.h"
#include "game/combat/SummonAbility.h"
#include "game/combat/TickEffector.h"

namespace {

using namespace CombatTesting;

// The battle scene by name, with both teams registered and a default unit that fights on layer 12.
class CombatScene : public TargetingFixture {
protected:
    CombatScene() {
        // The test's name in the path keeps tests that run side by side out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() /
              ("bonehold-combat-scene-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "scenes");
        // The temporary stream closes at the end of this statement, so the scene is fully on disk
        // before it is loaded.
        std::ofstream(dir / "scenes" / "__CombatScene.json") << R"({ "objects": [] })";
        w.world.SetContentDirectory(dir.string());
        Engine::RegisterPhysicsComponents(w.registry());
        EXPECT_TRUE(w.world.scenes().LoadSceneNow("__CombatScene"));
        // The load replaced the fixture's objects: they are made again in the battle scene.
        PoolManager::Initialize();
        auto* resources = w.world.CreateGameObject("GameResources")->AddComponent<GameResources>();
        resources->database = database;
        The::Resources = resources;
        effects = w.world.CreateGameObject("UnitEffects")->AddComponent<UnitEffectsManager>();
        The::UnitEffects = effects;
        Engine::GameObject* manager = w.world.CreateGameObject("Level");
        The::Strategy = manager->AddComponent<StrategyManager>();
        The::LevelController = manager->AddComponent<LevelController>();
        The::Strategy->AddTeam(TeamOf(0));
        The::Strategy->AddTeam(TeamOf(1));

        w.world.templates().Add("units/test_default", nlohmann::json::parse(R"({"id": "unit", "name": "Unit",
            "layer": 12, "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}},
            {"type": "CombatComponent"}, {"type": "AIUnit"}]})"));
        unitDatabase->unitDefaultPrefab = w.world.templates().Get("units/test_default");
        // The key has to match the `summon` name set in Summoning().
        unitDatabase->map["skeleton"] = Fighter(60);
        GameEvents::OnUnitCreated.Add([this](Unit* unit) { created.push_back(unit); });
    }
    ~CombatScene() override {
        // Objects go first, while the members they may still reach exist.
        w.world.DestroySceneObjects();
        std::error_code ignored;
        // The error code form does not throw, so a directory that cannot be removed does not end
        // the run from a destructor.
        std::filesystem::remove_all(dir, ignored);
    }

    // A self-targeted summon with a range of 10. `limit` caps the summons living at one time, not
    // the total ever raised; times are in seconds.
    static std::shared_ptr<AbilityData> Summoning(SummonAbility::SummonType kind, int32_t limit, float cooldown,
                                                  float castTime = 0.0f) {
        auto data = std::make_shared<AbilityData>();
        data->type = AbilityData::Type::Summon;
        data->target = AbilityData::Target::Self;
        data->summon = "skeleton";
        data->SummonType = kind;
        data->limit = limit;
        data->cooldown = cooldown;
        data->castTime = castTime;
        data->range = 10.0f;
        return data;
    }

    // Casting to a reference throws if the unit's ability is of another kind, so a wrong setup
    // fails at once.
    SummonAbility& SummonOf(Unit* unit) { return dynamic_cast<SummonAbility&>(AbilityOf(unit)); }

    void Run(Unit* unit, int frames, float delta = 0.25f) {
        for (int i = 0; i < frames; ++i) unit->GameUpdate(delta);
    }
    // Every summon lives its own life in the battle; here they are ticked with their caster.
    void RunAll(Unit* caster, int frames, float delta = 0.25f) {
        for (int i = 0; i < frames; ++i) {
            caster->GameUpdate(delta);
            // Goes by index because an update may create a unit and grow the vector, which would
            // invalidate iterators. The caster moves first, so a new summon is already ticked in
            // the frame of its creation.
            for (size_t k = 0; k < created.size(); ++k) {
                if (Unit* unit = created[k].Get()) unit->GameUpdate(delta);
            }
        }
    }
    int Living() const {
        int count = 0;
        for (const auto& unit : created) count += unit && unit->IsAvailable() ? 1 : 0;
        return count;
    }

    std::filesystem::path dir;
    // Filled by the OnUnitCreated handler, in order of creation. The references can turn null,
    // which RunAll() checks.
    std::vector<Engine::Ref<Unit>> created;
};

TEST_F(CombatScene, ALimitOfThreeStopsAtThreeLivingAndStartsAgainAfterADeath) {
    Unit* caster = Place(1, {0, 0, 0});
    caster->Combat()->AddAbility("raise", Summoning(SummonAbility::SummonType::None, 3, 0.5f));
    // Twenty updates are 5 s, time for far more than three casts at a 0.5 s cooldown, so it is the
    // limit that stops at three. The summons are not ticked here, and their sickness does not run
    // out.
    Run(caster, 20);
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(SummonOf(caster).Summons().size(), 3u);
    for (const auto& unit : created) {
        EXPECT_EQ(unit->GetTeamId(), 1);
        EXPECT_FALSE(unit->CanBeResurrected()) << "marked by summon sickness";
        const Engine::Vector3 p = unit->transform().position();
        const float ring = std::sqrt(p.x * p.x + p.z * p.z);
        EXPECT_GE(ring, 2.0f);
        EXPECT_LE(ring, 4.0f);
    }
    // The dead summon leaves the list within the call, before any update. That frees a place, and
    // the next second fills it with a fourth unit.
    created[1]->ForceKill();
    EXPECT_EQ(SummonOf(caster).Summons().size(), 2u);
    Run(caster, 4);
    EXPECT_EQ(created.size(), 4u);
    EXPECT_EQ(SummonOf(caster).Summons().size(), 3u);
}

TEST_F(CombatScene, ASummonDiesOnceWhenItsSicknessEnds) {
    // Shortens the sickness to 2 s before the cast. With a 100 s cooldown no replacement is
    // summoned when the limit is free again.
    statusDatabase->effects[0].duration = 2.0f;
    Unit* caster = Place(1, {0, 0, 0});
    caster->Combat()->AddAbility("raise", Summoning(SummonAbility::SummonType::None, 1, 100.0f));
    std::vector<Unit*> deaths;
    GameEvents::OnUnitDied.Add([&deaths](Unit* unit) { deaths.push_back(unit); });
    RunAll(caster, 2);
    ASSERT_EQ(created.size(), 1u);
    Unit* summon = created[0].Get();
    RunAll(caster, 4);
    EXPECT_TRUE(summon->IsAvailable()) << "one second in";
    RunAll(caster, 8);
    EXPECT_FALSE(summon->IsAvailable());
    // Two more seconds after the death, so that a second death notice would be caught by the
    // count.
    RunAll(caster, 8);
    EXPECT_EQ(std::count(deaths.begin(), deaths.end(), summon), 1);
    EXPECT_TRUE(SummonOf(caster).Summons().empty());
}

TEST_F(CombatScene, AllSummonsDieWithTheCasterFromTheLast) {
    Unit* caster = Place(1, {0, 0, 0});
    caster->Combat()->AddAbility("raise", Summoning(SummonAbility::SummonType::None, 3, 0.25f));
    Run(caster, 8);
    ASSERT_EQ(created.size(), 3u);
    std::vector<Unit*> deaths;
    GameEvents::OnUnitDied.Add([&deaths](Unit* unit) { deaths.push_back(unit); });
    caster->ForceKill();
    // The summons die newest first, and their deaths are announced before the caster's own. Since
    // a death removes a unit from Summons(), going from the end leaves the places still to be
    // visited unchanged.
    EXPECT_EQ(deaths, (std::vector<Unit*>{created[2].Get(), created[1].Get(), created[0].Get(), caster}));
    EXPECT_TRUE(SummonOf(caster).Summons().empty());
}

TEST_F(CombatScene, NecromancyWaitsForABodyAndNeverRaisesOneTwice) {
    Unit* caster = Place(1, {0, 0, 0});
    caster->Combat()->AddAbility("raise", Summoning(SummonAbility::SummonType::Necromancy, 5, 0.5f, 0.5f));
    Unit* alive = Place(0, {3, 0, 0});
    // At distance 20 this body lies outside the range of 10; the nearer unit is in range but still
    // alive, so neither lets the cast start.
    Unit* farBody = Place(0, {20, 0, 0});
    farBody->ForceKill();
    Run(caster, 8);
    EXPECT_FALSE(SummonOf(caster).IsActive());
    EXPECT_TRUE(created.empty()) << "no body within range";

    alive->ForceKill();
    Run(caster, 3);
    ASSERT_EQ(created.size(), 1u);
    // Necromancy places the unit exactly where the body lay, not on the ring of 2 to 4 around the
    // caster. The new unit joins the caster's team, whatever side the body was on.
    EXPECT_EQ(created[0]->transform().position(), (Engine::Vector3{3, 0, 0}));
    EXPECT_EQ(created[0]->GetTeamId(), 1);
    EXPECT_FALSE(alive->gameObject().activeSelf()) << "the raised body is gone from the field";
    // Three seconds are enough for several more casts, and the limit of 5 is not reached: the lack
    // of a fresh body is what prevents them.
    Run(caster, 12);
    EXPECT_EQ(created.size(), 1u) << "a raised body is not found again";
}

TEST_F(CombatScene, ABodyThatLivesAgainIsForgotten) {
    Unit* caster = Place(1, {0, 0, 0});
    caster->Combat()->AddAbility("raise", Summoning(SummonAbility::SummonType::Necromancy, 5, 0.5f, 1.0f));
    Unit* player = Place(0, {3, 0, 0}, Fighter(), StrategyManager::Orders::Defend, 9);
    player->ForceKill();
    // One update starts the 1 s cast and fixes its target, leaving time to revive the player
    // before it completes.
    Run(caster, 1);
    ASSERT_TRUE(SummonOf(caster).IsActive());
    EXPECT_EQ(SummonOf(caster).ActiveSummonTarget(), player);

    // The player respawns while the cast runs: the cast ends without raising anyone.
    player->ModifyHealth(100.0f);
    Run(caster, 4);
    EXPECT_TRUE(created.empty());
    EXPECT_TRUE(player->gameObject().activeSelf());
    EXPECT_EQ(SummonOf(caster).ActiveSummonTarget(), nullptr);
    Run(caster, 8);
    EXPECT_FALSE(SummonOf(caster).IsActive()) << "no body, no start";
}

// Auras.

class Auras : public CombatScene {
protected:
    static std::shared_ptr<AbilityData> Aura(AbilityData::Target target, float cooldown) {
        auto data = std::make_shared<AbilityData>();
        data->type = AbilityData::Type::Aura;
        data->target = target;
        data->cooldown = cooldown;
        data->range = 5.0f;
        return data;
    }
};

TEST_F(Auras, ASelfAuraIsCastOncePerLifeOfItsCaster) {
    Unit* caster = Place(0, {0, 0, 0});
    caster->Combat()->AddAbility("aura", Aura(AbilityData::Target::Self, 1.0f));
    Run(caster, 20);
    auto& aura = dynamic_cast<AuraAbility&>(AbilityOf(caster));
    ASSERT_TRUE(aura.Effector());
    TickEffector* first = aura.Effector();
    EXPECT_EQ(first->Target(), caster);
    EXPECT_EQ(first->SourceAbility().get(), &aura);
    // An effector that ended by itself still counts.
    first->SelfDestruct();
    // Five seconds pass with a 1 s cooldown, yet nothing is cast. Effector() gives the live
    // effector, now null, while HasEffector() remembers that one was cast in this life.
    Run(caster, 20);
    EXPECT_FALSE(aura.Effector());
    EXPECT_TRUE(aura.HasEffector());

    // Death clears that memory; restoring health starts the new life in which the aura may be cast
    // again.
    caster->ForceKill();
    caster->ModifyHealth(100.0f);
    Run(caster, 2);
    EXPECT_TRUE(aura.Effector()) << "cast again in its new life";
}

TEST_F(Auras, AnEnemyAuraWithACooldownIsCastOncePerCooldownEachWithItsEffector) {
    Unit* caster = Place(0, {0, 0, 0});
    caster->Combat()->AddAbility("aura", Aura(AbilityData::Target::Enemy, 1.0f));
    Unit* enemy = Place(1, {0, 0, 2});
    // Gives the caster an enemy to aim at; the effector is expected on this unit.
    caster->Combat()->AddAggro(enemy, 1);
    auto& aura = dynamic_cast<AuraAbility&>(AbilityOf(caster));
    std::vector<TickEffector*> seen;
    // The cooldown takes four updates of 0.25 s and the fifth fires, so casts come at updates 1, 6
    // and 11. A changed pointer marks a new effector.
    for (int i = 0; i < 13; ++i) {
        caster->GameUpdate(0.25f);
        TickEffector* now = aura.Effector();
        if (now && (seen.empty() || seen.back() != now)) seen.push_back(now);
    }
    EXPECT_EQ(seen.size(), 3u) << "updates 1, 6 and 11: each fire restarts the 1 s cooldown";
    EXPECT_EQ(seen.back()->Target(), enemy);

    // Unlike an effector that ends by itself, Kill() also clears the record of the cast. The
    // second call finds no effector and has nothing to do.
    aura.Kill();
    EXPECT_FALSE(aura.HasEffector());
    EXPECT_FALSE(seen.back()->IsAlive()) << "removed";
    aura.Kill();
}

} // namespace
