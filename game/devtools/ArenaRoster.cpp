/*
 * Runs a scripted battle from data. Start makes two opposing teams and the listed units;
 * GameUpdate then opens combat at `beginAt`, fires each strike once when its time comes and ticks
 * the units that the scene manager doesn't. Units created later join through the creation event.
 * `_units` only grows, so an index keeps meaning the same unit in strikes and log lines for the
 * whole battle.
 */
#include "game/devtools/ArenaRoster.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/World.h"
#include "game/combat/CombatInstance.h"
#include "game/combat/Unit.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/GameTime.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/DataFieldTraits.h"
#include "game/foundation/data/DataRecordReader.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/scenes/CoreSceneManager.h"

namespace Engine {

template <> struct FieldTraits<ArenaRoster::UnitEntry> {
    static void Read(const nlohmann::json& v, ArenaRoster::UnitEntry& out, LoadContext& ctx) {
        DataRecordReader(v, ctx)
            .Field("unitId", out.unitId, true)
            .Field("team", out.team)
            .Field("position", out.position)
            .Field("orders", out.orders)
            .Finish();
    }
};

template <> struct FieldTraits<ArenaRoster::Strike> {
    static void Read(const nlohmann::json& v, ArenaRoster::Strike& out, LoadContext& ctx) {
        DataRecordReader(v, ctx)
            .Field("at", out.at, true)
            .Field("unit", out.unit, true)
            .Field("statusId", out.statusId)
            .Field("effects", out.effects)
            .Finish();
    }
};

} // namespace Engine

namespace {

std::string Seconds(float seconds) {
    return Engine::FormatNumber(static_cast<double>(seconds), "F2");
}

// Null when any link of the resource chain is absent, so callers need a single check.
const UnitDatabase* UnitDb() {
    return The::Resources && The::Resources->database ? The::Resources->database->units.get() : nullptr;
}

} // namespace

void ArenaRoster::RegisterFields(Engine::TypeBinding<ArenaRoster>& b) {
    b.Field("unitTemplate", &ArenaRoster::unitTemplate);
    b.Field("beginAt", &ArenaRoster::beginAt);
    b.Field("units", &ArenaRoster::units);
    b.Field("strikes", &ArenaRoster::strikes);
}

void ArenaRoster::OnEnable() {
    if (The::CoreSceneManager) The::CoreSceneManager->SubscribeForUpdate(this);
    _createdHandler = GameEvents::OnUnitCreated.Add([this](Unit* unit) { OnUnitCreated(unit); });
    _diedHandler = GameEvents::OnUnitDied.Add([this](Unit* unit) { OnUnitDied(unit); });
}

void ArenaRoster::OnDisable() {
    if (The::CoreSceneManager) The::CoreSceneManager->UnsubscribeForUpdate(this);
    // Both handlers capture `this` and must be gone before the roster is.
    GameEvents::OnUnitCreated.Remove(_createdHandler);
    GameEvents::OnUnitDied.Remove(_diedHandler);
}

void ArenaRoster::Start() {
    // The combat flag is static and may still be set from an earlier battle; GameUpdate raises it
    // again at `beginAt`.
    CombatInstance::SetCombatInitiated(false);
    // Each id equals the team's index in `_teams`, which CreateRosterUnit relies on when it looks
    // a team up by number. Both teams must exist before they can be made enemies.
    for (int32_t id : {0, 1}) _teams.push_back(std::make_shared<StrategyManager::Team>(id, nullptr, nullptr));
    _teams[0]->SetEnemy(_teams[1]);
    _teams[1]->SetEnemy(_teams[0]);
    if (The::Strategy) {
        for (const auto& team : _teams) The::Strategy->AddTeam(team);
    }
    for (const UnitEntry& entry : units) {
        Unit* unit = CreateRosterUnit(entry);
        // An entry that fails takes no place, so later units move up: if the second of three
        // fails, the third gets index 1. Strike indices count the units made, not the entries
        // listed.
        if (unit) _units.emplace_back(unit);
    }
    // One flag per strike. GameUpdate also stops at the size of this list, so no strike can fire
    // before it is filled.
    _struck.assign(strikes.size(), false);
}

Unit* ArenaRoster::CreateRosterUnit(const UnitEntry& entry) {
    const UnitDatabase* database = UnitDb();
    if (!database || !unitTemplate) return nullptr;
    auto found = database->map.find(entry.unitId);
    if (found == database->map.end() || !found->second) {
        Engine::Log::Warning("Arena", "no unit data \"" + entry.unitId + "\"");
        return nullptr;
    }
    const Engine::AssetRef<UnitData>& data = found->second;
    Engine::GameObject* object =
        world().Instantiate(*unitTemplate, entry.position, Engine::Quaternion::identity());
    Unit* unit = object->GetComponent<Unit>();
    if (!unit) {
        // A template without a Unit is of no use here, and its instance would otherwise stay in
        // the world.
        world().Destroy(object);
        return nullptr;
    }
    // The unit's own prefab wins over the database default. The visual is attached under the unit
    // before Setup runs, so Setup already finds it in place.
    const Engine::TemplateRef visual = data->prefab ? data->prefab : database->GetDefaultPrefab();
    if (visual) world().Instantiate(*visual, &object->transform());
    std::shared_ptr<StrategyManager::Team> team =
        The::Strategy ? The::Strategy->GetTeam(entry.team) : nullptr;
    // The strategy manager's team comes first, then the roster's own. Without a strategy manager,
    // team 1 resolves to `_teams[1]`, while team 5 gets a fresh team with no enemy set, shared
    // with no other unit.
    if (!team && entry.team >= 0 && entry.team < static_cast<int32_t>(_teams.size()))
        team = _teams[static_cast<size_t>(entry.team)];
    if (!team) team = std::make_shared<StrategyManager::Team>(entry.team, nullptr, nullptr);
    unit->Setup(std::move(team), data, entry.orders);
    return unit;
}

void ArenaRoster::GameUpdate(float deltaTime) {
    const float now = GameTime::TimePassed();
    if (!_begun && now >= beginAt) {
        _begun = true;
        CombatInstance::SetCombatInitiated(true);
    }
    // Strikes don't wait for `beginAt`. Those falling due in the same update go in list order, not
    // by time: if 3.0 is listed before 1.0 and the clock jumps from 0.9 to 3.1, the 3.0 strike
    // lands first.
    for (size_t i = 0; i < strikes.size() && i < _struck.size(); ++i) {
        if (_struck[i] || now < strikes[i].at) continue;
        // Marked before it is applied, so a strike whose target is absent is spent and not tried
        // again.
        _struck[i] = true;
        ApplyStrike(strikes[i]);
    }
    // Units that tick themselves through the update set are left to it.
    CoreSceneManager* manager = The::CoreSceneManager.Get();
    // A unit's update may create another unit, and OnUnitCreated then appends to `_units`. An
    // index survives the reallocation where an iterator would not, and the newcomer is reached in
    // this same pass.
    for (size_t i = 0; i < _units.size(); ++i) {
        Unit* unit = _units[i].Get();
        // Ticking a subscribed unit here as well would run it at double speed.
        if (unit && (!manager || !manager->IsSubscribed(unit))) unit->GameUpdate(deltaTime);
    }
}

void ArenaRoster::ApplyStrike(const Strike& strike) {
    // The index comes from data, so one outside the roster is skipped without a message.
    if (strike.unit < 0 || strike.unit >= static_cast<int32_t>(_units.size())) return;
    Unit* target = _units[static_cast<size_t>(strike.unit)].Get();
    if (!target) return;
    if (!strike.statusId.empty() && The::Resources && The::Resources->database &&
        The::Resources->database->statusStatusEffects) {
        // The result is held in a local because the span below points at it and needs it alive for
        // the whole call.
        const Effect status = The::Resources->database->statusStatusEffects->Search(strike.statusId);
        target->ApplyEffects(std::span<const Effect>(&status, 1));
    }
    if (!strike.effects.empty()) target->ApplyEffects(strike.effects);
}

int32_t ArenaRoster::IndexOf(const Unit* unit) const {
    for (size_t i = 0; i < _units.size(); ++i) {
        // Entries whose object is gone are passed over but still count, which keeps the later
        // indices in place.
        if (_units[i].Get() == unit) return static_cast<int32_t>(i);
    }
    return -1;
}

void ArenaRoster::OnUnitCreated(Unit* unit) {
    // A unit already in the roster must not get a second entry, or it would be ticked twice per
    // update. Units added here can be struck too, by the index that the log line gives.
    if (!unit || IndexOf(unit) >= 0) return;
    _units.emplace_back(unit);
    Engine::Log::Info("Arena", std::to_string(_units.size() - 1) + " " + unit->UID() + " (team " +
                                   std::to_string(unit->GetTeamId()) + ") created at " +
                                   Seconds(GameTime::TimePassed()) + " s");
}

void ArenaRoster::OnUnitDied(Unit* unit) {
    const int32_t index = IndexOf(unit);
    // Deaths of units outside the roster are not logged.
    if (index < 0) return;
    Engine::Log::Info("Arena", std::to_string(index) + " " + unit->UID() + " (team " +
                                   std::to_string(unit->GetTeamId()) + ") died at " +
                                   Seconds(GameTime::TimePassed()) + " s");
}

void ArenaRoster::OnApplicationQuit() {
    for (size_t i = 0; i < _units.size(); ++i) {
        Unit* unit = _units[i].Get();
        if (!unit) continue;
        // The stats are rounded by the same function, so the line shows whole numbers like the
        // health. Units whose object is gone get no line, but the rest keep their roster index.
        const int32_t maxHealth = Unit::RoundToHealth(unit->GetFinalStatValue(EffectType::MaxHealth));
        const int32_t damage = Unit::RoundToHealth(unit->GetFinalStatValue(EffectType::Damage));
        const int32_t armor = Unit::RoundToHealth(unit->GetFinalStatValue(EffectType::Armor));
        Engine::Log::Info(
            "Arena", std::to_string(i) + " " + unit->UID() + " team " + std::to_string(unit->GetTeamId()) +
                         " health " + std::to_string(unit->Health()) + "/" + std::to_string(maxHealth) +
                         " damage " + std::to_string(damage) + " armor " + std::to_string(armor));
    }
}
