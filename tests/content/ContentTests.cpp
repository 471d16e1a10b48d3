/*
 * Loads the content folder through the asset and template stores and checks that its records fit
 * together. LoadAllData comes first: it reads each data file's type, picks the matching loader and
 * fills the fixture's maps, and the tests built on it stop when it reports a failure. From there
 * they go from single records to the references between them, and finally to levels and shots
 * built as objects. The record "game_resources" is the usual way in, as it leads to the databases.
 * Tests that build objects must first register the component types the templates use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/RegisterAnimationComponents.h"
#include "engine/nav/NavComponents.h"
#include "engine/nav/NavObstacle.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/JsonFile.h"
#include "engine/scene/Template.h"
#include "game/base/buildings/RegisterBuildingComponents.h"
#include "game/base/character/RegisterPlayerComponents.h"
#include "game/combat/CombatInitiator.h"
#include "game/combat/CombatLevelLayout.h"
#include "game/combat/Level.h"
#include "game/combat/LevelController.h"
#include "game/combat/Projectile.h"
#include "game/combat/RegisterBattleComponents.h"
#include "game/combat/RegisterCombatComponents.h"
#include "game/combat/StrategyManager.h"
#include "game/combat/TowerUnit.h"
#include "game/combat/UnitSpawner.h"
#include "game/foundation/core/PoolableVFX.h"
#include "game/foundation/core/RegisterFoundationComponents.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/AnimationClipList.h"
#include "game/foundation/data/BuildingUpgradeData.h"
#include "game/foundation/data/CombatUnitSpawnerData.h"
#include "game/foundation/data/FarmData.h"
#include "game/foundation/data/GameDataRegistration.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/MapObjectVariantData.h"
#include "game/foundation/data/ObjectiveData.h"
#include "game/foundation/data/ObjectiveListData.h"
#include "game/foundation/data/SpriteAtlas.h"
#include "game/presentation/RegisterPresentationComponents.h"
#include "game/presentation/sound/SoundGroup.h"
#include "game/presentation/sound/Sounds.h"
#include "tests/support/HeadlessWorld.h"

namespace {

// An unset or empty variable falls back to the working directory, so without it the tests have to
// be started from the folder that holds content. With /src the result is /src/content.
std::string ContentDir() {
    const char* source = std::getenv("BONEHOLD_SOURCE_DIR");
    return (source && *source ? std::filesystem::path(source) : std::filesystem::current_path()) / "content";
}

std::vector<std::string> TemplateIds(const std::string& contentDir) {
    std::vector<std::string> ids;
    const auto root = std::filesystem::path(contentDir) / "templates";
    // The directory iterator would throw on a missing folder; here it counts as a folder without
    // templates.
    if (!std::filesystem::exists(root)) return ids;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
            // An id is the path below the root, without extension and with forward slashes on
            // every platform: templates/ui/loading_canvas.json becomes ui/loading_canvas.
            ids.push_back(
                std::filesystem::relative(entry.path(), root).replace_extension("").generic_string());
        }
    }
    // Directory order is unspecified, so sorting keeps the failure list in the same order from run
    // to run.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Loads the whole content pack once and keeps every record by type.
class ContentTest : public ::testing::Test {
protected:
    // The content folder is set before anything is loaded. Just the data types and the data
    // components are registered here; a test that instantiates templates adds the other component
    // types itself.
    void SetUp() override {
        contentDir = ContentDir();
        hw.world.SetContentDirectory(contentDir);
        RegisterGameData(hw.world.assets());
        RegisterDataComponents(hw.registry());
    }

    // Makes a loader that fetches a record as T and files it under its id. T is deduced from the
    // map passed in, so the map's type decides how the record is read. The loader refers to the
    // map and does not copy it, which works because the maps are members of the fixture and the
    // loaders live no longer than LoadAllData.
    template <class T>
    std::function<void(const std::string&)> Keep(std::map<std::string, std::shared_ptr<const T>>& into) {
        // The right side of the assignment is evaluated first, so a record that fails to load
        // leaves no empty entry behind.
        return [this, &into](const std::string& id) { into[id] = hw.world.assets().Get<T>(id); };
    }

    // Every data file through the store; the failures, one line each.
    std::vector<std::string> LoadAllData() {
        // Maps the type named in a file to its loader. The five objective types share one map and
        // are therefore all fetched as ObjectiveAsset. A new type of data file needs a line here,
        // or each file of that type is reported as a failure.
        const std::map<std::string, std::function<void(const std::string&)>> loaders = {
            {"UnitData", Keep(units)},
            {"UnitDatabase", Keep(unitDatabases)},
            {"UnitGridData", Keep(grids)},
            {"AbilityData", Keep(abilities)},
            {"AbilityDatabase", Keep(abilityDatabases)},
            {"StatusEffectDatabase", Keep(statusDatabases)},
            {"PerkData", Keep(perks)},
            {"PerkDatabase", Keep(perkDatabases)},
            {"AnimalDatabase", Keep(animalDatabases)},
            {"BuildingUpgradeData", Keep(upgrades)},
            {"CombatUnitSpawnerData", Keep(spawners)},
            {"FarmData", Keep(farms)},
            {"GatherableData", Keep(gatherables)},
            {"ToolData", Keep(tools)},
            {"BuildingDatabase", Keep(buildingDatabases)},
            {"LevelDatabase", Keep(levelDatabases)},
            {"ObjectiveListData", Keep(objectiveLists)},
            {"BuildingObjectiveData", Keep(objectives)},
            {"CollectObjectiveData", Keep(objectives)},
            {"LevelObjectiveData", Keep(objectives)},
            {"ResourceObjectiveData", Keep(objectives)},
            {"SacrificeObjectiveData", Keep(objectives)},
            {"MapObjectVariantData", Keep(variants)},
            {"AnimationClipList", Keep(clipLists)},
            {"SpriteAtlas", Keep(atlases)},
            {"GameResourcesData", Keep(central)},
            {"SoundEffect", Keep(soundEffects)},
            {"SoundSettings3D", Keep(soundSettings)},
            {"SoundGroup", Keep(soundGroups)},
            {"Sounds", Keep(soundRegistries)},
        };
        std::vector<std::string> failures;
        for (const std::string& id : hw.world.assets().ListIds()) {
            // Each file has its own try block, so a bad record adds one line to the list and the
            // remaining files are still loaded.
            try {
                // The file is read here directly, because its type must be known before the store
                // can be asked for a record of the right C++ type.
                const auto file = Engine::ReadJsonFile(contentDir + "/data/" + id + ".json");
                // A file without a type gives an empty string, which matches no loader and is
                // reported below.
                const std::string type = file.value("type", "");
                auto loader = loaders.find(type);
                if (loader == loaders.end()) {
                    failures.push_back(id + ": no loader for type \"" + type + "\"");
                    continue;
                }
                loader->second(id);
            } catch (const std::exception& e) {
                failures.push_back(id + ": " + e.what());
            }
        }
        return failures;
    }

    TestSupport::HeadlessWorld hw;
    std::string contentDir;
    // The maps are keyed by asset id, the file's path below data without its extension. The ids
    // used inside the records, such as a unit's ToId(), are a separate matter.
    std::map<std::string, std::shared_ptr<const UnitData>> units;
    std::map<std::string, std::shared_ptr<const UnitDatabase>> unitDatabases;
    std::map<std::string, std::shared_ptr<const UnitGridData>> grids;
    std::map<std::string, std::shared_ptr<const AbilityData>> abilities;
    std::map<std::string, std::shared_ptr<const AbilityDatabase>> abilityDatabases;
    std::map<std::string, std::shared_ptr<const StatusEffectDatabase>> statusDatabases;
    std::map<std::string, std::shared_ptr<const PerkData>> perks;
    std::map<std::string, std::shared_ptr<const PerkDatabase>> perkDatabases;
    std::map<std::string, std::shared_ptr<const AnimalDatabase>> animalDatabases;
    std::map<std::string, std::shared_ptr<const BuildingUpgradeData>> upgrades;
    std::map<std::string, std::shared_ptr<const CombatUnitSpawnerData>> spawners;
    std::map<std::string, std::shared_ptr<const FarmData>> farms;
    std::map<std::string, std::shared_ptr<const GatherableData>> gatherables;
    std::map<std::string, std::shared_ptr<const ToolData>> tools;
    std::map<std::string, std::shared_ptr<const BuildingDatabase>> buildingDatabases;
    std::map<std::string, std::shared_ptr<const LevelDatabase>> levelDatabases;
    std::map<std::string, std::shared_ptr<const ObjectiveListData>> objectiveLists;
    std::map<std::string, std::shared_ptr<const ObjectiveAsset>> objectives;
    std::map<std::string, std::shared_ptr<const MapObjectVariantData>> variants;
    std::map<std::string, std::shared_ptr<const AnimationClipList>> clipLists;
    std::map<std::string, std::shared_ptr<const SpriteAtlas>> atlases;
    std::map<std::string, std::shared_ptr<const GameResourcesData>> central;
    std::map<std::string, std::shared_ptr<const SoundEffect>> soundEffects;
    std::map<std::string, std::shared_ptr<const SoundSettings3D>> soundSettings;
    std::map<std::string, std::shared_ptr<const SoundGroup>> soundGroups;
    std::map<std::string, std::shared_ptr<const Sounds>> soundRegistries;
};

TEST_F(ContentTest, EveryDataFileAndTemplateLoads) {
    // Comparing with an empty list, not testing for emptiness, makes a failure print the lines
    // that say what went wrong.
    EXPECT_EQ(LoadAllData(), std::vector<std::string>{});
    std::vector<std::string> failures;
    for (const std::string& id : TemplateIds(contentDir)) {
        try {
            // The template itself is not used; that it loads without throwing is the whole check.
            hw.world.templates().Get(id);
        } catch (const std::exception& e) {
            failures.push_back(id + ": " + e.what());
        }
    }
    EXPECT_EQ(failures, std::vector<std::string>{});
    // A missing or empty content folder would produce no failures either, so at least one unit has
    // to have been loaded.
    EXPECT_FALSE(units.empty());
}

TEST_F(ContentTest, CentralDataHoldsEveryDatabase) {
    ASSERT_EQ(LoadAllData(), std::vector<std::string>{});
    auto data = hw.world.assets().Get<GameResourcesData>("game_resources");
    // These pointers are followed below and in other tests, so a missing one stops the test here
    // with an assertion instead of a crash.
    ASSERT_TRUE(data->units && data->abilities && data->perks && data->animals && data->buildings &&
                data->statusStatusEffects && data->levels);
    ASSERT_TRUE(data->units->gridData && data->units->playerData);

    for (const char* id : {"pikeman", "skeleton", "archer", "alchemist", "shieldsman", "berserker"}) {
        SCOPED_TRACE(id);
        // The lookup returns a reference, so it is tried once on its own; an unknown id then ends
        // the test before the reference is bound.
        ASSERT_NO_THROW(data->units->GetUnitData(id));
        const UnitData& unit = data->units->GetUnitData(id);
        // The id a unit builds from its own fields must be the one it was found under, or saves
        // and lookups by id would part ways.
        EXPECT_EQ(unit.ToId(), id);
        EXPECT_NE(static_cast<int32_t>(unit.unitCategory), 0) << "effects apply by category";
        EXPECT_GT(unit.maxHealth, 0);
    }
    // Search returns an effect and not a pointer, so the uid of the result is compared to tell a
    // real hit.
    EXPECT_EQ(data->statusStatusEffects->Search("summon_sickness").uid, "summon_sickness");
    EXPECT_GE(data->levels->levelReferences.size(), 5u);
}

TEST_F(ContentTest, CrossReferencesResolve) {
    ASSERT_EQ(LoadAllData(), std::vector<std::string>{});
    auto data = hw.world.assets().Get<GameResourcesData>("game_resources");
    const auto& unitDb = *data->units;
    const auto& abilityDb = *data->abilities;
    const auto& statusDb = *data->statusStatusEffects;
    const auto& perkDb = *data->perks;
    auto hasUnit = [&](const std::string& id) { return unitDb.map.count(id) != 0; };
    auto hasAbility = [&](const std::string& id) { return abilityDb.map.count(id) != 0; };
    // The empty id is refused first: a result with an empty uid would otherwise equal it and pass
    // for a hit.
    auto hasStatus = [&](const std::string& id) { return !id.empty() && statusDb.Search(id).uid == id; };

    // The player's record is held apart from the unit map, so it is added by hand; its abilities
    // and effects would go unchecked otherwise.
    std::vector<const UnitData*> allUnits = {unitDb.playerData.get()};
    for (const auto& [id, unit] : unitDb.map) {
        // A map key that differs from the unit's own id would make the unit reachable under one
        // name and known under another.
        EXPECT_EQ(unit->ToId(), id) << "unit map key";
        allUnits.push_back(unit.get());
    }
    for (const UnitData* unit : allUnits) {
        for (const auto& ability : unit->abilities)
            EXPECT_TRUE(hasAbility(ability)) << unit->assetName << " " << ability;
        for (const auto& effect : unit->effects)
            EXPECT_TRUE(hasStatus(effect)) << unit->assetName << " " << effect;
    }
    for (const auto& [id, ability] : abilityDb.map) {
        // The summon field is checked for this one type; for the others it does not have to name a
        // unit.
        if (ability->type == AbilityData::Type::Summon) {
            EXPECT_TRUE(hasUnit(ability->summon)) << id;
        }
        for (const auto& wrap : ability->effects) {
            // Only an effect marked as a status effect refers to the status database by id, so the
            // rest are passed over.
            if (wrap.isStatusEffect) {
                EXPECT_TRUE(hasStatus(wrap.statusEffectId)) << id;
            }
        }
    }
    for (const auto& placement : unitDb.gridData->placements)
        EXPECT_TRUE(hasUnit(placement.unitId)) << placement.unitId;
    // This goes over every spawner file, not only those some record refers to.
    for (const auto& [id, spawner] : spawners) {
        EXPECT_TRUE(hasUnit(spawner->unitId)) << id;
        EXPECT_FALSE(spawner->unitsPerLevel.empty()) << id;
    }
    // The available perks are a list of ids into the map. The reverse is not required: the map may
    // hold perks that the list leaves out.
    for (const auto& id : perkDb.availablePerks) EXPECT_TRUE(perkDb.map.count(id)) << id;
    for (const auto& [id, perk] : perkDb.map) {
        for (const auto& requirement : perk->perkRequirements) {
            // These two kinds of requirement point at another perk, one by needing it and one by
            // being skipped for it. The other kinds are not checked for a perk id.
            if (requirement.type == PerkRequirement::Type::Perk ||
                requirement.type == PerkRequirement::Type::SkipIfPerk) {
                EXPECT_TRUE(perkDb.map.count(requirement.perkId)) << id;
            }
        }
        for (const auto& reward : perk->rewards) {
            if (reward.type == PerkReward::Type::Ability) {
                EXPECT_TRUE(hasAbility(reward.abilityId)) << id;
            }
        }
    }
    for (const auto& reference : data->levels->levelReferences) {
        // A level's id is also the id of its template, so a misspelt level shows up here without
        // being instantiated.
        EXPECT_NO_THROW(hw.world.templates().Get(reference.id)) << reference.id;
    }
}

TEST_F(ContentTest, CombatStatusesAndTheirVisualsExist) {
    ASSERT_EQ(LoadAllData(), std::vector<std::string>{});
    auto data = hw.world.assets().Get<GameResourcesData>("game_resources");
    const StatusEffectDatabase& statuses = *data->statusStatusEffects;
    for (const auto& [id, db] : statusDatabases) {
        // The check runs from visual to status: a visual must belong to a known status, while a
        // status may do without a visual.
        for (const auto& [statusId, visual] : db->statusEffectVfx) {
            EXPECT_EQ(db->Search(statusId).uid, statusId) << id << " has a visual for an unknown status";
            EXPECT_TRUE(visual) << statusId;
        }
    }
    // This covers every unit file, including one that is not entered in the unit database, which
    // the cross-reference test would pass over.
    for (const auto& [id, unit] : units) {
        for (const auto& effect : unit->effects)
            EXPECT_EQ(statuses.Search(effect).uid, effect) << id << " names a status the database lacks";
    }
    // Summoned units die when it ends: a sickness without duration would keep them for ever.
    const Effect sickness = statuses.Search("summon_sickness");
    EXPECT_EQ(sickness.uid, "summon_sickness");
    // Search can return an effect without a match, so the uid is compared first and the duration
    // is judged on its own.
    EXPECT_GT(sickness.duration, 0.0f);
    EXPECT_EQ(sickness.application, EffectApplication::ApplyAsStatus);
    EXPECT_TRUE(data->units->unitDefaultPrefab) << "units are made from the default unit template";
}

TEST_F(ContentTest, ResourcesHaveTheirLootVisualsIconsAndTools) {
    ASSERT_EQ(LoadAllData(), std::vector<std::string>{});
    auto data = hw.world.assets().Get<GameResourcesData>("game_resources");
    for (const auto& loot : data->loot) {
        EXPECT_NE(GameResourcesData::LootTypeOf(*loot), Resource::Type::Unset) << loot->id();
    }
    for (const auto& gatherable : data->gatherables) {
        // The resource is the link between four records: what drops, how it looks, which tool
        // gathers it and which icon stands for it. A gap in any of them fails under the traced
        // type.
        const Resource::Type type = gatherable->lootType;
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_NE(type, Resource::Type::Unset);
        EXPECT_NE(data->GetLoot(type), nullptr);
        EXPECT_NE(data->GetResourceVisual(type), nullptr);
        EXPECT_NE(data->GetToolData(gatherable->requiredToolType), nullptr);
        EXPECT_NE(GameResources::GetResourceIconName(type), "");
    }
    auto atlas = hw.world.assets().Get<SpriteAtlas>("sprite_atlases/resources_atlas");
    // The icon's name comes from two places, the data's table and GetResourceIconName. Both must
    // agree, and the sprite must exist in the atlas.
    for (const auto& [type, sprite] : data->iconSprites) {
        EXPECT_NE(std::find(atlas->sprites.begin(), atlas->sprites.end(), sprite), atlas->sprites.end())
            << sprite;
        EXPECT_EQ(GameResources::GetResourceIconName(type), sprite);
    }
    std::set<ToolType> toolTypes;
    // insert reports false in second when the type is already in the set, so the second of two
    // tools of one type fails.
    for (const auto& tool : data->tools)
        EXPECT_TRUE(toolTypes.insert(tool->toolType).second) << "one tool per type";
}

TEST_F(ContentTest, RecordsKeepTheRulesOfTheirKind) {
    ASSERT_EQ(LoadAllData(), std::vector<std::string>{});
    // Loops over every record of a kind pass when there are none; these rules bind the records
    // that exist and do not demand any.
    for (const auto& [id, upgrade] : upgrades) EXPECT_FALSE(upgrade->levelRequirements.empty()) << id;
    for (const auto& [id, farm] : farms) EXPECT_FALSE(farm->farmLevelInfos.empty()) << id;
    for (const auto& [id, gatherable] : gatherables) {
        // One is the least allowed for each of the three counts, so a field left at zero fails.
        EXPECT_GE(gatherable->totalHitCount, 1) << id;
        EXPECT_GE(gatherable->lootStacksPerHit, 1) << id;
        EXPECT_GE(gatherable->amountPerStack, 1) << id;
    }
    for (const auto& [id, db] : statusDatabases) {
        // The set is made anew for each database, so two databases may share a uid while one may
        // not repeat it.
        std::set<std::string> uids;
        for (const auto& effect : db->effects) {
            EXPECT_FALSE(effect.uid.empty()) << id;
            EXPECT_TRUE(uids.insert(effect.uid).second) << id << " repeats " << effect.uid;
        }
    }
    for (const auto& [id, db] : levelDatabases) {
        // Uniqueness holds within one level list; the same level may appear in another.
        std::set<std::string> seen;
        for (const auto& reference : db->levelReferences)
            EXPECT_TRUE(seen.insert(reference.id).second) << reference.id;
    }
    for (const auto& [id, list] : objectiveLists) {
        // For a list with nothing to report, the check's text is two line breaks, not an empty
        // string.
        EXPECT_EQ(list->ValidationCheck(), "\n\n") << id;
    }
}

TEST_F(ContentTest, EverySoundHasClipsAndAnOutputAndTheRegistryFillsEveryPlayedSound) {
    ASSERT_EQ(LoadAllData(), std::vector<std::string>{});
    for (const auto& [id, effect] : soundEffects) {
        EXPECT_FALSE(effect->clips.empty()) << id;
        // A list can be non-empty and still hold an unset clip, so each entry is tested too.
        for (const auto& clip : effect->clips) EXPECT_TRUE(clip) << id;
        EXPECT_TRUE(effect->mixerAttach) << id << " plays past the mixer";
    }
    // The one registry is read through begin() next, which would be invalid on an empty map; a
    // second registry would leave open which one counts.
    ASSERT_EQ(soundRegistries.size(), 1u);
    const Sounds& registry = *soundRegistries.begin()->second;
    EXPECT_TRUE(registry.mixer);
    // The registry fields no game code plays may stay empty.
    const std::set<std::string> unplayed = {"build", "convertSuccess", "toolStandDeactivate", "resourceIsConsumed",
                                            "followerFed", "followerNope", "defaultProjectileSpawn",
                                            "defaultProjectileImpact", "defaultProjectileHitTarget", "summonUnit",
                                            "attackModeUI", "defendMode", "defendModeUI", "buyUnit",
                                            "cardShineNewUnit", "warningEnemyIsNear", "collectKrakenGoldNew"};
    // Each field comes as a name and a pointer to member, so registry.*member reads it without
    // naming it here. A newly added field is therefore required to be filled unless its name is
    // put on the list above.
    for (const auto& [name, member] : Sounds::EffectFields()) {
        if (!unplayed.count(name)) {
            EXPECT_TRUE(registry.*member) << name;
        }
    }
    // The two voice fields are lists of variants, so their number is checked instead of a single
    // reference.
    EXPECT_EQ(registry.victoryVoice.size(), 2u);
    EXPECT_EQ(registry.defeatVoice.size(), 2u);
}

TEST_F(ContentTest, EveryLevelSetsUpBothTeamsAndEveryTower) {
    ASSERT_EQ(LoadAllData(), std::vector<std::string>{});
    Engine::ComponentRegistry& registry = hw.registry();
    // The component types have to be known before a level template that names them is instantiated
    // further down.
    Engine::RegisterPhysicsComponents(registry);
    Engine::RegisterNavComponents(registry);
    Engine::RegisterRenderComponents(registry);
    Engine::RegisterAnimationComponents(registry);
    RegisterPlayerComponents(registry);
    RegisterCombatComponents(registry);
    RegisterBuildingComponents(registry);
    RegisterBattleComponents(registry);
    RegisterPresentationComponents(registry);
    auto data = hw.world.assets().Get<GameResourcesData>("game_resources");
    ASSERT_TRUE(data->units->statusPrefab && data->units->unitVisualPrefab);
    // No scene is loaded in this test, so the object that gives access to the central data is made
    // by hand, filled, and published through The before the first level is built.
    auto* resources = hw.world.CreateGameObject("Resources")->AddComponent<GameResources>();
    resources->database = data;
    The::Resources = resources;

    for (const auto& reference : data->levels->levelReferences) {
        SCOPED_TRACE(reference.id);
        // Each level gets a new Battle object with its own strategy and controller, and The is
        // pointed at them before the level is instantiated. Teams and towers of the level before
        // can then not make up for ones missing in this level.
        Engine::GameObject* battle = hw.world.CreateGameObject("Battle");
        auto* strategy = battle->AddComponent<StrategyManager>();
        auto* controller = battle->AddComponent<LevelController>();
        The::Strategy = strategy;
        The::LevelController = controller;
        Engine::GameObject* root = nullptr;
        // The level becomes a child of the Battle object. If building it throws, the test ends
        // here, before root is used while still null.
        ASSERT_NO_THROW(root = hw.world.Instantiate(*hw.world.templates().Get(reference.id), &battle->transform()));
        Level* level = root->GetComponent<Level>();
        ASSERT_NE(level, nullptr);
        // Bounds without any extent would mean that the level has no usable area.
        EXPECT_GT(level->GetBounds().size().magnitude(), 0.0f);
        auto* layout = root->GetComponent<CombatLevelLayout>();
        ASSERT_NE(layout, nullptr);
        ASSERT_TRUE(layout->levelMiddle);
        // Ground is looked up by name below the level's middle, so renaming that object in a
        // template fails here.
        EXPECT_NE(layout->levelMiddle->Find("Ground"), nullptr);

        const auto initiators = root->GetComponentsInChildren<CombatInitiator>(true);
        ASSERT_EQ(initiators.size(), 1u) << "one begin-battle area";
        EXPECT_TRUE(initiators[0]->interactionArea);
        // Spawners name their unit by text, so a misspelt id would otherwise not show until the
        // level is played.
        for (UnitSpawner* guard : root->GetComponentsInChildren<UnitSpawner>(true))
            EXPECT_EQ(data->units->map.count(guard->unitId), 1u) << guard->gameObject().name;

        // Teams and towers are read after this call, since it is what hands the level to the
        // controller.
        controller->SetLevel(level);
        for (int32_t team : {0, 1}) {
            auto record = strategy->GetTeam(team);
            ASSERT_TRUE(record) << "team " << team;
            EXPECT_TRUE(record->unitArea) << "team " << team;
            EXPECT_TRUE(record->mainBuilding) << "team " << team;
        }
        // Collects the team numbers seen among the towers, for the comparison after the loop.
        std::set<int32_t> sides;
        for (const auto& ref : controller->Towers()) {
            TowerUnit* tower = ref.Get();
            ASSERT_NE(tower, nullptr);
            SCOPED_TRACE(tower->gameObject().name);
            EXPECT_TRUE(tower->team == 0 || tower->team == 1);
            sides.insert(tower->team);
            ASSERT_TRUE(tower->Data());
            EXPECT_TRUE(HasAnyFlag(tower->Data()->type, UnitType::Tower));
            EXPECT_TRUE(tower->IsAvailable()) << "initialised";
            // The tower must hold the very record the strategy keeps for its team number, not one
            // of its own.
            EXPECT_EQ(tower->Team(), strategy->GetTeam(tower->team));
            EXPECT_EQ(tower->gameObject().layer(), 11);
            EXPECT_NE(tower->GetComponent<Engine::NavObstacle>(), nullptr);
            // At least three stages are required, and the next line tests that none of them is
            // unset.
            EXPECT_GE(tower->visualStages.size(), 3u);
            for (const auto& stage : tower->visualStages) EXPECT_TRUE(stage);
            EXPECT_TRUE(tower->blikMat);
            // The list may be empty, but an entry in it must refer to an object.
            for (const auto& linked : tower->killOnThisDestroyed) EXPECT_TRUE(linked) << "kill list";
            for (const std::string& ability : tower->Data()->abilities)
                EXPECT_EQ(data->abilities->map.count(ability), 1u) << ability;
        }
        // Equality asks for two things at once: each side has at least one tower, and no tower has
        // another team number. Without any towers the set is empty and fails as well.
        EXPECT_EQ(sides, (std::set<int32_t>{0, 1})) << "towers on both sides";
        // The level goes before the next one is built. The Resources object is spared, because the
        // next round still needs the central data it publishes.
        hw.world.DestroySceneObjects({&resources->gameObject()});
        // Destroyed objects are flushed at once, as no frame is stepped here that could do it.
        hw.world.FlushDestroyed();
    }
    // The holds plain pointers to objects of this test's world, which would dangle once the
    // fixture is gone.
    The::ResetForTests();
}

TEST_F(ContentTest, ShotsCanFlyAndAurasTickOnTheirTarget) {
    ASSERT_EQ(LoadAllData(), std::vector<std::string>{});
    Engine::ComponentRegistry& registry = hw.registry();
    Engine::RegisterPhysicsComponents(registry);
    Engine::RegisterRenderComponents(registry);
    RegisterCombatComponents(registry);
    RegisterPresentationComponents(registry);
    RegisterFoundationComponents(registry);
    auto data = hw.world.assets().Get<GameResourcesData>("game_resources");
    // A visual is usable when its copies can go back to their pool.
    auto isPooledVisual = [&](const Engine::TemplateRef& visual) {
        // An unset visual gives false before anything is instantiated. Otherwise a copy is made
        // and left in the world until the clean-up at the end of the test.
        return visual && hw.world.Instantiate(*visual)->GetComponent<PoolableVFX>() != nullptr;
    };
    // The loop dereferences this default for abilities without a projectile of their own, so it
    // has to exist before the loop starts.
    ASSERT_TRUE(data->defaultProjectilePrefab);
    EXPECT_TRUE(isPooledVisual(data->defaultHitEffect));
    size_t shots = 0;
    size_t auras = 0;
    for (const auto& [id, ability] : data->abilities->map) {
        SCOPED_TRACE(id);
        if (ability->type == AbilityData::Type::Projectile) {
            ++shots;
            // The ability's own projectile comes first and the default stands in when it is unset,
            // so an ability without one is valid.
            const Engine::TemplateRef prefab =
                ability->projectilePrefab ? ability->projectilePrefab : data->defaultProjectilePrefab;
            Engine::GameObject* shot = hw.world.Instantiate(*prefab);
            auto* projectile = shot->GetComponent<Projectile>();
            ASSERT_NE(projectile, nullptr);
            EXPECT_NE(shot->GetComponent<Engine::Rigidbody>(), nullptr);
            // The hit effect follows the same pattern, with the projectile's own effect first and
            // the shared default second. Both must be poolable.
            EXPECT_TRUE(isPooledVisual(projectile->hitEffectPrefab ? projectile->hitEffectPrefab
                                                                   : data->defaultHitEffect));
        }
        if (ability->type == AbilityData::Type::Aura) {
            ++auras;
            EXPECT_TRUE(ability->impact == AbilityData::Impact::Target || ability->impact == AbilityData::Impact::AoE);
            // The tick time is the interval between two effects of an aura, so zero would leave no
            // interval at all.
            EXPECT_GT(ability->tickTime, 0.0f);
            // An aura falls back on the launch effect, not on the hit effect. That default is not
            // asserted beforehand: if it is missing too, the helper returns false and the check
            // fails without a crash.
            EXPECT_TRUE(isPooledVisual(ability->spellVfx ? ability->spellVfx : data->defaultLaunchEffect));
        }
    }
    // The checks above sit behind conditions on the type, so without these counts a database
    // lacking shots or auras would pass without a single check.
    EXPECT_GE(shots, 3u);
    EXPECT_GE(auras, 1u);
    // Removes all the copies made for the checks, this time without sparing any object.
    hw.world.DestroySceneObjects();
    hw.world.FlushDestroyed();
}

} // namespace
