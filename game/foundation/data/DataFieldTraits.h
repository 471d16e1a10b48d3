/*
 * Teaches the scene loader's field reading to fill the structs nested in game data, by
 * specialising FieldTraits for each. Most Read functions wrap the JSON object in a
 * DataRecordReader, pair each accepted member name with the field it fills, and end with Finish,
 * which fails on a name that was not listed. A member left out of the JSON keeps the struct's
 * default. Records nest through the same mechanism: a building's level requirement relies on the
 * Resource and UnlockCondition specialisations for its list elements.
 */
#pragma once

// How the value records of the game data are read from JSON. Include this wherever such a record
// is a field (data assets and scene components alike).

#include <memory>
#include <string>

#include "engine/scene/FieldTraits.h"
#include "game/base/resources/Resource.h"
#include "game/base/buildings/UnlockCondition.h"
#include "game/combat/Effect.h"
#include "game/foundation/data/AbilityData.h"
#include "game/foundation/data/AnimalDatabase.h"
#include "game/foundation/data/AssetReference.h"
#include "game/foundation/data/BuildingUpgradeData.h"
#include "game/foundation/data/DataRecordReader.h"
#include "game/foundation/data/FarmData.h"
#include "game/foundation/data/ObjectiveData.h"
#include "game/foundation/data/PerkData.h"
#include "game/foundation/data/ToolData.h"
#include "game/foundation/data/UnitGridData.h"

namespace Engine {

template <> struct FieldTraits<Resource> {
    static void Read(const nlohmann::json& v, Resource& out, LoadContext& ctx) {
        // Field returns the reader, so the names gather in one chain before Finish compares them
        // with the object's keys. Calling Finish earlier would reject members still to come.
        DataRecordReader(v, ctx).Field("type", out.type).Field("amount", out.amount).Finish();
    }
};

// No member is marked as required, so a condition may give just some of them. A misspelt one still
// fails: "vaule" is not among the names that Finish knows.
template <> struct FieldTraits<UnlockCondition> {
    static void Read(const nlohmann::json& v, UnlockCondition& out, LoadContext& ctx) {
        DataRecordReader(v, ctx)
            .Field("type", out.type)
            .Field("building", out.building)
            .Field("value", out.value)
            .Field("objectiveId", out.objectiveId)
            .Finish();
    }
};

template <> struct FieldTraits<BuildingLevelRequirement> {
    static void Read(const nlohmann::json& v, BuildingLevelRequirement& out, LoadContext& ctx) {
        DataRecordReader(v, ctx)
            .Field("resourceRequirements", out.resourceRequirements)
            .Field("upgradeUnlockConditions", out.upgradeUnlockConditions)
            .Finish();
    }
};

// Starting from a default FarmLevelInfo, { "farmerCount": 2 } gives 2 farmers and leaves both
// capacities at 0.
template <> struct FieldTraits<FarmLevelInfo> {
    static void Read(const nlohmann::json& v, FarmLevelInfo& out, LoadContext& ctx) {
        DataRecordReader(v, ctx)
            .Field("farmerCount", out.farmerCount)
            .Field("storageCapacity", out.storageCapacity)
            .Field("farmerStorageCapacity", out.farmerStorageCapacity)
            .Finish();
    }
};

template <> struct FieldTraits<ToolVisual> {
    static void Read(const nlohmann::json& v, ToolVisual& out, LoadContext& ctx) {
        DataRecordReader(v, ctx).Field("prefab", out.prefab).Field("icon", out.icon).Finish();
    }
};

// A new field of Effect that content should be able to set has to be named here too; until then
// Finish refuses a record that mentions it.
template <> struct FieldTraits<Effect> {
    static void Read(const nlohmann::json& v, Effect& out, LoadContext& ctx) {
        DataRecordReader(v, ctx)
            .Field("uid", out.uid)
            .Field("targetStats", out.targetStats)
            .Field("operationType", out.operationType)
            .Field("application", out.application)
            .Field("valueType", out.valueType)
            .Field("value", out.value)
            .Field("valueRange", out.valueRange)
            .Field("duration", out.duration)
            .Field("tickTime", out.tickTime)
            .Field("effectedCategories", out.effectedCategories)
            .Field("specifiedRace", out.specifiedRace)
            .Field("specifiedUnit", out.specifiedUnit)
            .Field("chance", out.chance)
            .Field("effectChance", out.effectChance)
            .Field("stacking", out.stacking)
            .Finish();
    }
};

// The flag does not steer the reading: the id and the inline effect are both read when present,
// whatever isStatusEffect says. Choosing between them is left to the code that uses the record.
template <> struct FieldTraits<EffectWrap> {
    static void Read(const nlohmann::json& v, EffectWrap& out, LoadContext& ctx) {
        DataRecordReader(v, ctx)
            .Field("isStatusEffect", out.isStatusEffect)
            .Field("statusEffectId", out.statusEffectId)
            .Field("effect", out.effect)
            .Finish();
    }
};

// As with EffectWrap, the type does not decide which of the other members are accepted, so a
// record may carry members that its type has no use for.
template <> struct FieldTraits<PerkRequirement> {
    static void Read(const nlohmann::json& v, PerkRequirement& out, LoadContext& ctx) {
        DataRecordReader(v, ctx)
            .Field("type", out.type)
            .Field("playerLevel", out.playerLevel)
            .Field("perkId", out.perkId)
            .Field("researchId", out.researchId)
            .Finish();
    }
};

template <> struct FieldTraits<PerkReward> {
    static void Read(const nlohmann::json& v, PerkReward& out, LoadContext& ctx) {
        DataRecordReader(v, ctx)
            .Field("type", out.type)
            .Field("abilityId", out.abilityId)
            .Field("remove", out.remove)
            .Field("passive", out.passive)
            .Finish();
    }
};

template <> struct FieldTraits<UnitGridData::GridPlacement> {
    static void Read(const nlohmann::json& v, UnitGridData::GridPlacement& out, LoadContext& ctx) {
        DataRecordReader(v, ctx).Field("unitId", out.unitId).Field("order", out.order).Finish();
    }
};

// Written as [x, y] rather than as an object, so it bypasses DataRecordReader and checks its shape
// itself.
template <> struct FieldTraits<Vector2Int> {
    static void Read(const nlohmann::json& v, Vector2Int& out, LoadContext& ctx) {
        // An exact size is asked for, so [3] and [3, 2, 1] are both refused instead of being
        // partly read. The two index reads below depend on this check.
        if (!v.is_array() || v.size() != 2) ctx.Fail("expected an array of 2 whole numbers");
        ReadField(v[0], out.x, ctx);
        ReadField(v[1], out.y, ctx);
    }
};

template <> struct FieldTraits<AnimalData> {
    static void Read(const nlohmann::json& v, AnimalData& out, LoadContext& ctx) {
        DataRecordReader(v, ctx)
            .Field("icon", out.icon)
            .Field("speak", out.speak)
            .Field("resources", out.resources)
            .Field("respawnTime", out.respawnTime)
            .Field("timeToIdle", out.timeToIdle)
            .Field("scaredVoice", out.scaredVoice)
            .Field("pickedVoice", out.pickedVoice)
            .Field("onStoreFX", out.onStoreFX)
            .Field("visualPrefab", out.visualPrefab)
            .Finish();
    }
};

// A reference is loaded later, through Assets<T>: written as its id, e.g. "levels/level_01".
template <> struct FieldTraits<AssetReference> {
    static void Read(const nlohmann::json& v, AssetReference& out, LoadContext& ctx) {
        // The type is tested first because get<std::string>() on any other JSON type throws the
        // library's own error instead of going through ctx.Fail. Only the form of the id is
        // checked here, not whether an asset exists under it.
        if (!v.is_string() || v.get<std::string>().empty()) ctx.Fail("expected an asset reference id");
        out.id = v.get<std::string>();
    }
};

// An objective of any kind: { "asset": "objectives/build_farm" }.
template <> struct FieldTraits<std::shared_ptr<const ObjectiveData>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<const ObjectiveData>& out, LoadContext& ctx) {
        std::shared_ptr<const ObjectiveAsset> asset;
        // ObjectiveAsset is the loadable wrapper. Reading goes through the wrapper's own pointer
        // traits, and only the objective inside is handed on.
        FieldTraits<std::shared_ptr<const ObjectiveAsset>>::Read(v, asset, ctx);
        // A null asset gives a null objective here instead of an error; the ObjectiveListData
        // reader is the one that refuses such entries.
        out = asset ? asset->data : nullptr;
    }
};

} // namespace Engine
