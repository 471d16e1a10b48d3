/*
 * Gathers the game's databases, shared templates and lookup tables in one record, which the
 * GameResources component carries in its database field. Code reaches it through The::Resources
 * and either reads a field directly, as GameUtils does for building names, or uses the const
 * lookups at the end. Those lookups work on the loot, tools and resourceVisualMap fields and on
 * the three health bar templates. References may be empty, so readers test them before use.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/FieldTraits.h"
#include "engine/scene/Template.h"
#include "game/base/character/CharacterTools.h"
#include "game/base/resources/Resource.h"
#include "game/foundation/data/AbilityDatabase.h"
#include "game/foundation/data/AnimalDatabase.h"
#include "game/foundation/data/BuildingDatabase.h"
#include "game/foundation/data/GatherableData.h"
#include "game/foundation/data/LevelDatabase.h"
#include "game/foundation/data/PerkDatabase.h"
#include "game/foundation/data/StatusEffectDatabase.h"
#include "game/foundation/data/ToolData.h"
#include "game/foundation/data/UnitDatabase.h"

// A forward declaration is enough for the pointer parameter; the source file includes the unit
// classes it casts to.
class Unit;

// The central data asset: the databases and the shared templates.
struct GameResourcesData {
    // Each entry's requiredToolType can be passed to GetToolData to find the matching tool.
    std::vector<Engine::AssetRef<GatherableData>> gatherables;
    // Empty entries are skipped by GetToolData. If two tools share a toolType, the earlier one is
    // used.
    std::vector<Engine::AssetRef<ToolData>> tools;
    // Loot templates; each root carries a "Loot" component naming its lootType.
    std::vector<Engine::TemplateRef> loot;
    // A type without an entry gets an empty visual from GetResourceVisual, with no default in its
    // place.
    std::map<Resource::Type, Engine::TemplateRef> resourceVisualMap;
    // GameResources::GetResourceIconName does not read this map; it builds its own from the sprite
    // atlas.
    std::map<Resource::Type, std::string> iconSprites;
    std::map<PerkData::Group, std::string> perkGroupBg;
    Engine::AssetRef<LevelDatabase> levels;
    Engine::AssetRef<UnitDatabase> units;
    Engine::AssetRef<AbilityDatabase> abilities;
    Engine::AssetRef<PerkDatabase> perks;
    Engine::AssetRef<AnimalDatabase> animals;
    // Its buildingNames take precedence in GameUtils::GetBuildingNameByType, which derives a name
    // from the building type when this is empty or has no entry.
    Engine::AssetRef<BuildingDatabase> buildings;
    Engine::AssetRef<StatusEffectDatabase> statusStatusEffects;

    Engine::TemplateRef basePlayerCharacter;
    Engine::TemplateRef combatPlayerCharacter;
    Engine::TemplateRef farmerPrefab;
    Engine::TemplateRef worshipperPrefab;
    std::vector<Engine::TemplateRef> farmerVisuals;
    std::vector<Engine::TemplateRef> worshipperVisuals;
    Engine::TemplateRef sacrificerProgress;
    Engine::TemplateRef unitSpawnerProgress;
    Engine::TemplateRef worldTextPrefab;
    Engine::TemplateRef worldTextOverlayPrefab;
    Engine::TemplateRef pathParticlePrefab;
    Engine::TemplateRef uiFloatingText;
    Engine::TemplateRef unitInfo;
    // The fallback bar, for units that are neither a PlayerCharacterUnit nor a MainBuildingUnit.
    Engine::TemplateRef unitHealthBar;
    Engine::TemplateRef playerHealthBar;
    // Chosen by the class MainBuildingUnit, not by a building type.
    Engine::TemplateRef cauldronHealthBar;
    Engine::TemplateRef resourcePackAdPrefab;
    Engine::TemplateRef resourceRequirementBubble;
    Engine::TemplateRef targetCircle;
    Engine::TemplateRef defaultProjectilePrefab;
    Engine::TemplateRef defaultHitEffect;
    Engine::TemplateRef defaultLaunchEffect;
    Engine::TemplateRef corpseDisappearEffect;
    Engine::TemplateRef animalThrowInFX;
    Engine::TemplateRef resourceLandWood;
    Engine::TemplateRef resourceLandStone;
    Engine::TemplateRef resourceLandGeneric;
    Engine::TemplateRef progressTileUnlockEffect;
    Engine::TemplateRef rewardCollectEffect;
    Engine::TemplateRef playerSpawnEffect;
    Engine::TemplateRef cauldronSplashEffect;
    Engine::TemplateRef areaAuraEffect;
    Engine::TemplateRef highlightArea;
    Engine::TemplateRef xpVisual;

    // Empty when nothing matches.
    Engine::TemplateRef GetLoot(Resource::Type lootType) const;
    Engine::TemplateRef GetResourceVisual(Resource::Type lootType) const;
    // The pointer does not own the tool; the tools list holds the reference, so callers must not
    // delete it.
    const ToolData* GetToolData(ToolType toolType) const;
    // The bar template for a unit's kind; the unit bar also for an empty unit.
    Engine::TemplateRef GetHealthBarByType(const Unit* unit) const;

    // The lootType of a loot template's "Loot" component; Unset when it has none.
    static Resource::Type LootTypeOf(const Engine::Template& lootTemplate);
};
