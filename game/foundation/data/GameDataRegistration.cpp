/*
 * Tells the asset store how each kind of game data is filled from JSON. RegisterGameData runs the
 * combat, base and central groups and then the sound data. Each registration pairs a type name
 * with a callback that receives a DataRecordReader, the record to fill and the LoadContext, and
 * nested records are read through FieldTraits. Some callbacks do more than copy members: units and
 * objectives take a name from their file, the unit grid is checked before LoadValues runs, and
 * objective lists refuse null entries. RegisterDataComponents is separate and registers
 * GameResources with the component registry.
 */
#include "game/foundation/data/GameDataRegistration.h"

#include <filesystem>
#include <string>

#include "engine/scene/AssetStore.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/foundation/data/AbilityDatabase.h"
#include "game/foundation/data/AnimalDatabase.h"
#include "game/foundation/data/AnimationClipList.h"
#include "game/foundation/data/BuildingDatabase.h"
#include "game/foundation/data/BuildingUpgradeData.h"
#include "game/foundation/data/CombatUnitSpawnerData.h"
#include "game/foundation/data/DataFieldTraits.h"
#include "game/foundation/data/DataRecordReader.h"
#include "game/foundation/data/RegisterRecord.h"
#include "game/foundation/data/FarmData.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GatherableData.h"
#include "game/foundation/data/LevelDatabase.h"
#include "game/foundation/data/MapObjectVariantData.h"
#include "game/foundation/data/ObjectiveData.h"
#include "game/foundation/data/ObjectiveListData.h"
#include "game/foundation/data/PerkDatabase.h"
#include "game/foundation/data/SpriteAtlas.h"
#include "game/foundation/data/StatusEffectDatabase.h"
#include "game/foundation/data/ToolData.h"
#include "game/foundation/data/UnitData.h"
#include "game/foundation/data/UnitDatabase.h"
#include "game/foundation/data/UnitGridData.h"
#include "game/presentation/sound/SoundDataRegistration.h"

namespace {

using Engine::LoadContext;
using Json = nlohmann::json;

// Drops the folders and only the last extension: objectives/build_farm.json gives "build_farm",
// while wolf.elite.json gives "wolf.elite". Files of the same name in different folders therefore
// get the same asset name.
std::string AssetNameOf(const LoadContext& ctx) {
    return std::filesystem::path(ctx.file()).stem().string();
}

// Fills the part that all objective kinds share, so that the callers of RegisterObjective name
// just their own members. The asset name comes from the file and not from a JSON member, so
// renaming the file renames the objective.
void ReadObjectiveBase(DataRecordReader& r, ObjectiveData& d, const LoadContext& ctx) {
    d.assetName = AssetNameOf(ctx);
    r.Field("objectiveId", d.objectiveId)
        .Field("descriptionOverride", d.descriptionOverride)
        .Field("icon", d.icon);
}

// Registers one objective kind. T has to derive from ObjectiveData, since it is passed to
// ReadObjectiveBase and stored in the asset, and readKind is called with the reader and the T.
// Each kind is registered as the same C++ type, ObjectiveAsset, under its own type name, which
// lets a list hold objectives of mixed kinds.
template <class T, class ReadKind>
void RegisterObjective(Engine::AssetStore& assets, const std::string& typeName, ReadKind readKind) {
    // readKind is captured by copy, so the callback does not depend on this function's parameter,
    // which is gone once registration returns.
    RegisterRecord<ObjectiveAsset>(assets, typeName,
                                   [readKind](DataRecordReader& r, ObjectiveAsset& a, LoadContext& ctx) {
                                       // Made anew on each call, so two assets do not end up
                                       // sharing and overwriting one objective.
                                       auto objective = std::make_shared<T>();
                                       // The shared members and the kind's own members go through
                                       // the same reader, so both sets of names count as known to
                                       // it.
                                       ReadObjectiveBase(r, *objective, ctx);
                                       readKind(r, *objective);
                                       // Assigned only after both reads, while the object was
                                       // still reachable as a T; from here on it is seen as
                                       // ObjectiveData. The shared_ptr keeps the deleter for T, so
                                       // the whole object is destroyed even through the base
                                       // pointer.
                                       a.data = objective;
                                   });
}

// Most callbacks here just map names to fields and ignore the context. UnitData needs it for the
// file name, and UnitGridData for its error messages.
void RegisterCombatData(Engine::AssetStore& assets) {
    RegisterRecord<UnitData>(assets, "UnitData", [](DataRecordReader& r, UnitData& d, LoadContext& ctx) {
        // Taken from the context, so a unit file copied under a new name gets its own assetName
        // without an edit to its content.
        d.assetName = AssetNameOf(ctx);
        // None of these members is mandatory: a unit without maxHealth loads with the default from
        // UnitData. Passing true as the third argument of Field is what makes a member required.
        r.Field("prefab", d.prefab)
            .Field("icon", d.icon)
            .Field("unitName", d.unitName)
            .Field("race", d.race)
            .Field("unitCategory", d.unitCategory)
            .Field("type", d.type)
            .Field("behaviourType", d.behaviourType)
            .Field("maxHealth", d.maxHealth)
            .Field("damage", d.damage)
            .Field("movementSpeed", d.movementSpeed)
            .Field("aggroOnRadius", d.aggroOnRadius)
            .Field("aggroOffRadius", d.aggroOffRadius)
            .Field("unitBoughtAddon", d.unitBoughtAddon)
            .Field("sizeRadius", d.sizeRadius)
            .Field("abilities", d.abilities)
            .Field("effects", d.effects)
            .Field("recruitCost", d.recruitCost)
            .Field("recruitCooldown", d.recruitCooldown);
    });
    RegisterRecord<UnitGridData>(
        assets, "UnitGridData", [](DataRecordReader& r, UnitGridData& d, LoadContext& ctx) {
            r.Field("gridSize", d.gridSize)
                .Field("spacing", d.spacing)
                .Field("placements", d.placements)
                .Field("oneDimensionalGrid", d.oneDimensionalGrid);
            // Has to come before the casts to size_t. Negative sizes would wrap there, and -2 by
            // -3 would even multiply to a plausible 6 cells.
            if (d.gridSize.x <= 0 || d.gridSize.y <= 0) ctx.Fail("gridSize must be positive");
            // Both sides are widened before the multiplication, so the product is not computed in
            // the narrower type of the grid size.
            const size_t cells = static_cast<size_t>(d.gridSize.x) * static_cast<size_t>(d.gridSize.y);
            // The flat list must cover the grid exactly: a gridSize of [3, 2] needs 6 cells, and 5
            // or 7 fail with both counts in the message.
            if (d.oneDimensionalGrid.size() != cells) {
                ctx.Fail("oneDimensionalGrid holds " + std::to_string(d.oneDimensionalGrid.size()) +
                         " cells, gridSize needs " + std::to_string(cells));
            }
            // Runs last because it works on the fields read above, and by now the size and the
            // cell count are known to agree.
            d.LoadValues();
        });
    RegisterRecord<UnitDatabase>(assets, "UnitDatabase",
                                 [](DataRecordReader& r, UnitDatabase& d, LoadContext&) {
                                     // Field is a template on the type of the member, so maps,
                                     // lists and pointers are all passed in the same way. What a
                                     // new member type needs is a FieldTraits specialisation, not
                                     // special handling in this callback.
                                     r.Field("map", d.map)
                                         .Field("playerData", d.playerData)
                                         .Field("gridData", d.gridData)
                                         .Field("unitDefaultPrefab", d.unitDefaultPrefab)
                                         .Field("unitVisualPrefab", d.unitVisualPrefab)
                                         .Field("statusPrefab", d.statusPrefab)
                                         .Field("statusMap", d.statusMap);
                                 });
    RegisterRecord<AbilityData>(assets, "AbilityData", [](DataRecordReader& r, AbilityData& d, LoadContext&) {
        // "SummonType" starts with a capital, unlike the other keys. JSON keys are matched by
        // exact spelling, so content has to write it that way; "summonType" would not fill the
        // field.
        r.Field("simplifiedName", d.simplifiedName)
            .Field("target", d.target)
            .Field("type", d.type)
            .Field("range", d.range)
            .Field("impact", d.impact)
            .Field("aoeRadius", d.aoeRadius)
            .Field("coneAngle", d.coneAngle)
            .Field("cooldown", d.cooldown)
            .Field("castTime", d.castTime)
            .Field("aggro", d.aggro)
            .Field("interruptable", d.interruptable)
            .Field("duration", d.duration)
            .Field("tickTime", d.tickTime)
            .Field("summon", d.summon)
            .Field("limit", d.limit)
            .Field("SummonType", d.SummonType)
            .Field("auraTarget", d.auraTarget)
            .Field("effects", d.effects)
            .Field("projectilePrefab", d.projectilePrefab)
            .Field("spellVfx", d.spellVfx);
    });
    RegisterRecord<AbilityDatabase>(
        assets, "AbilityDatabase",
        [](DataRecordReader& r, AbilityDatabase& d, LoadContext&) { r.Field("map", d.map); });
    RegisterRecord<StatusEffectDatabase>(
        assets, "StatusEffectDatabase", [](DataRecordReader& r, StatusEffectDatabase& d, LoadContext&) {
            r.Field("effects", d.effects).Field("statusEffectVfx", d.statusEffectVfx);
        });
    RegisterRecord<PerkData>(assets, "PerkData", [](DataRecordReader& r, PerkData& d, LoadContext&) {
        // The members of a single requirement or reward are named in DataFieldTraits.h, so an
        // addition to PerkRequirement or PerkReward belongs there and not in this list.
        r.Field("title", d.title)
            .Field("description", d.description)
            .Field("group", d.group)
            .Field("icon", d.icon)
            .Field("secondaryIcon", d.secondaryIcon)
            .Field("perkRequirements", d.perkRequirements)
            .Field("rewards", d.rewards);
    });
    RegisterRecord<PerkDatabase>(assets, "PerkDatabase",
                                 [](DataRecordReader& r, PerkDatabase& d, LoadContext&) {
                                     // The two members are read independently and neither is
                                     // derived from the other, so a perk added to one does not
                                     // appear in the other.
                                     r.Field("availablePerks", d.availablePerks).Field("map", d.map);
                                 });
    RegisterRecord<AnimalDatabase>(assets, "AnimalDatabase",
                                   [](DataRecordReader& r, AnimalDatabase& d, LoadContext&) {
                                       r.Field("animalPrefab", d.animalPrefab).Field("data", d.data);
                                   });
}

// Covers buildings, farms, gathering, tools, levels and objectives. The five objective kinds go
// through RegisterObjective, which adds their shared members; the others use RegisterRecord
// directly.
void RegisterBaseData(Engine::AssetStore& assets) {
    RegisterRecord<BuildingUpgradeData>(assets, "BuildingUpgradeData",
                                        [](DataRecordReader& r, BuildingUpgradeData& d, LoadContext&) {
                                            // Stored as authored. The cost multiplier and the
                                            // rounding are applied on each call of
                                            // GetResourceRequirement, so the loaded record stays
                                            // the same when the multiplier changes.
                                            r.Field("levelRequirements", d.levelRequirements);
                                        });
    RegisterRecord<CombatUnitSpawnerData>(assets, "CombatUnitSpawnerData",
                                          [](DataRecordReader& r, CombatUnitSpawnerData& d, LoadContext&) {
                                              // The first number of unitsPerLevel belongs to level
                                              // 1: [2, 4, 6] gives 6 for level 3 and for each
                                              // level above it. A missing spawnInterval stays at
                                              // 20.
                                              r.Field("unitId", d.unitId)
                                                  .Field("unitsPerLevel", d.unitsPerLevel)
                                                  .Field("spawnInterval", d.spawnInterval);
                                          });
    RegisterRecord<FarmData>(assets, "FarmData", [](DataRecordReader& r, FarmData& d, LoadContext&) {
        // This list starts at level 1 as well. Level 0 has no entry, because GetFarmLevelInfo
        // answers it with zeros.
        r.Field("farmLevelInfos", d.farmLevelInfos);
    });
    RegisterRecord<GatherableData>(assets, "GatherableData",
                                   [](DataRecordReader& r, GatherableData& d, LoadContext&) {
                                       r.Field("requiredToolType", d.requiredToolType)
                                           .Field("lootType", d.lootType)
                                           .Field("lootStacksPerHit", d.lootStacksPerHit)
                                           .Field("amountPerStack", d.amountPerStack)
                                           .Field("totalHitCount", d.totalHitCount)
                                           .Field("lootSpawnSound", d.lootSpawnSound)
                                           .Field("hitSound", d.hitSound)
                                           .Field("regrowSound", d.regrowSound);
                                   });
    RegisterRecord<ToolData>(assets, "ToolData", [](DataRecordReader& r, ToolData& d, LoadContext&) {
        r.Field("toolType", d.toolType)
            .Field("requiredLevel", d.requiredLevel)
            .Field("gatherInterval", d.gatherInterval)
            .Field("gatherArc", d.gatherArc)
            .Field("toolVisuals", d.toolVisuals);
    });
    RegisterRecord<BuildingDatabase>(assets, "BuildingDatabase",
                                     [](DataRecordReader& r, BuildingDatabase& d, LoadContext&) {
                                         // Three separate maps keyed by building type, so a new
                                         // kind needs its own entry in each map that should
                                         // describe it. They are not compared with one another
                                         // here.
                                         r.Field("buildingNames", d.buildingNames)
                                             .Field("buildingInfoIcon", d.buildingInfoIcon)
                                             .Field("buildingInfoId", d.buildingInfoId);
                                     });
    RegisterRecord<LevelDatabase>(assets, "LevelDatabase",
                                  [](DataRecordReader& r, LevelDatabase& d, LoadContext&) {
                                      r.Field("levelReferences", d.levelReferences);
                                  });
    RegisterRecord<ObjectiveListData>(
        assets, "ObjectiveListData", [](DataRecordReader& r, ObjectiveListData& d, LoadContext& ctx) {
            // Has to come before the loop, which inspects the entries that this call puts into the
            // list.
            r.Field("objectives", d.objectives);
            // An empty entry would run as no objective at all.
            LoadContext::Scope scope(ctx, "objectives");
            for (size_t i = 0; i < d.objectives.size(); ++i) {
                // Both scopes are open when Fail runs, so the context holds the member and the
                // position of the bad entry; a null in third place is reported under index 2.
                LoadContext::Scope item(ctx, i);
                // Null can get this far because reading an objective passes a null asset through
                // as a null pointer.
                if (!d.objectives[i]) ctx.Fail("expected an objective, found null");
            }
        });
    // By the time this callback runs, objectiveId, descriptionOverride and icon have been read, so
    // it adds just what is particular to building objectives. The four registrations after it
    // follow the same pattern.
    RegisterObjective<BuildingObjectiveData>(
        assets, "BuildingObjectiveData", [](DataRecordReader& r, BuildingObjectiveData& d) {
            r.Field("buildingType", d.buildingType).Field("buildingLevel", d.buildingLevel);
        });
    RegisterObjective<CollectObjectiveData>(
        assets, "CollectObjectiveData", [](DataRecordReader& r, CollectObjectiveData& d) {
            r.Field("ownerBuilding", d.ownerBuilding).Field("resource", d.resource);
        });
    RegisterObjective<LevelObjectiveData>(
        assets, "LevelObjectiveData",
        [](DataRecordReader& r, LevelObjectiveData& d) { r.Field("targetLevel", d.targetLevel); });
    RegisterObjective<ResourceObjectiveData>(
        assets, "ResourceObjectiveData", [](DataRecordReader& r, ResourceObjectiveData& d) {
            // The flag is merely recorded. The resource is kept as written, with no scaling at
            // load time, so code that uses the objective has to look at applyGlobalMultiplier
            // itself.
            r.Field("resource", d.resource).Field("applyGlobalMultiplier", d.applyGlobalMultiplier);
        });
    RegisterObjective<SacrificeObjectiveData>(
        assets, "SacrificeObjectiveData", [](DataRecordReader& r, SacrificeObjectiveData& d) {
            r.Field("sacrificerBuilding", d.sacrificerBuilding).Field("resource", d.resource);
        });
    RegisterRecord<MapObjectVariantData>(
        assets, "MapObjectVariantData",
        [](DataRecordReader& r, MapObjectVariantData& d, LoadContext&) { r.Field("variants", d.variants); });
    RegisterRecord<AnimationClipList>(
        assets, "AnimationClipList",
        [](DataRecordReader& r, AnimationClipList& d, LoadContext&) { r.Field("clips", d.clips); });
}

// Registers the sprite atlas and the one large record that brings together the databases, prefabs,
// effects and visuals used across the game.
void RegisterCentralData(Engine::AssetStore& assets) {
    RegisterRecord<SpriteAtlas>(assets, "SpriteAtlas", [](DataRecordReader& r, SpriteAtlas& d, LoadContext&) {
        r.Field("sprites", d.sprites);
    });
    RegisterRecord<GameResourcesData>(assets, "GameResourcesData",
                                      [](DataRecordReader& r, GameResourcesData& d, LoadContext&) {
                                          // The quoted names are the keys in the content and the
                                          // second arguments are the C++ fields. Nothing ties the
                                          // two together but this list, so a field can be renamed
                                          // in code while its string stays, whereas changing a
                                          // string means changing the content with it. The doubled
                                          // word in "statusStatusEffects" is part of the key. A
                                          // new shared prefab or effect needs a field in
                                          // GameResourcesData and a line here.
                                          r.Field("gatherables", d.gatherables)
                                              .Field("tools", d.tools)
                                              .Field("loot", d.loot)
                                              .Field("resourceVisualMap", d.resourceVisualMap)
                                              .Field("iconSprites", d.iconSprites)
                                              .Field("perkGroupBg", d.perkGroupBg)
                                              .Field("levels", d.levels)
                                              .Field("units", d.units)
                                              .Field("abilities", d.abilities)
                                              .Field("perks", d.perks)
                                              .Field("animals", d.animals)
                                              .Field("buildings", d.buildings)
                                              .Field("statusStatusEffects", d.statusStatusEffects)
                                              .Field("basePlayerCharacter", d.basePlayerCharacter)
                                              .Field("combatPlayerCharacter", d.combatPlayerCharacter)
                                              .Field("farmerPrefab", d.farmerPrefab)
                                              .Field("worshipperPrefab", d.worshipperPrefab)
                                              .Field("farmerVisuals", d.farmerVisuals)
                                              .Field("worshipperVisuals", d.worshipperVisuals)
                                              .Field("sacrificerProgress", d.sacrificerProgress)
                                              .Field("unitSpawnerProgress", d.unitSpawnerProgress)
                                              .Field("worldTextPrefab", d.worldTextPrefab)
                                              .Field("worldTextOverlayPrefab", d.worldTextOverlayPrefab)
                                              .Field("pathParticlePrefab", d.pathParticlePrefab)
                                              .Field("uiFloatingText", d.uiFloatingText)
                                              .Field("unitInfo", d.unitInfo)
                                              .Field("unitHealthBar", d.unitHealthBar)
                                              .Field("playerHealthBar", d.playerHealthBar)
                                              .Field("cauldronHealthBar", d.cauldronHealthBar)
                                              .Field("resourcePackAdPrefab", d.resourcePackAdPrefab)
                                              .Field("resourceRequirementBubble", d.resourceRequirementBubble)
                                              .Field("targetCircle", d.targetCircle)
                                              .Field("defaultProjectilePrefab", d.defaultProjectilePrefab)
                                              .Field("defaultHitEffect", d.defaultHitEffect)
                                              .Field("defaultLaunchEffect", d.defaultLaunchEffect)
                                              .Field("corpseDisappearEffect", d.corpseDisappearEffect)
                                              .Field("animalThrowInFX", d.animalThrowInFX)
                                              .Field("resourceLandWood", d.resourceLandWood)
                                              .Field("resourceLandStone", d.resourceLandStone)
                                              .Field("resourceLandGeneric", d.resourceLandGeneric)
                                              .Field("progressTileUnlockEffect", d.progressTileUnlockEffect)
                                              .Field("rewardCollectEffect", d.rewardCollectEffect)
                                              .Field("playerSpawnEffect", d.playerSpawnEffect)
                                              .Field("cauldronSplashEffect", d.cauldronSplashEffect)
                                              .Field("areaAuraEffect", d.areaAuraEffect)
                                              .Field("highlightArea", d.highlightArea)
                                              .Field("xpVisual", d.xpVisual);
                                      });
}

} // namespace

// Has to run before game data is first loaded, because the callbacks registered here are what
// fills the records. The three helpers above have internal linkage, so other source files reach
// them only through this function.
void RegisterGameData(Engine::AssetStore& assets) {
    RegisterCombatData(assets);
    RegisterBaseData(assets);
    RegisterCentralData(assets);
    // Sound records are registered next to the sound code; calling that from here lets one call
    // cover them as well.
    RegisterSoundData(assets);
}

// Separate from RegisterGameData because it fills a different registry: components rather than
// assets. A caller that needs both has to call both.
void RegisterDataComponents(Engine::ComponentRegistry& registry) {
    // The component is known by this string, which is independent of the C++ class name; renaming
    // the class does not change it.
    registry.Register<GameResources>("GameResources");
}
