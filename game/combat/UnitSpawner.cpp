/*
 * Creates one guard at this object's position when the game-loaded event arrives. OnEnable and
 * OnDisable hold the subscription, with `_listening` keeping the two in balance. Spawn can also be
 * called directly, and each successful call makes another unit.
 */
#include "game/combat/UnitSpawner.h"

#include <memory>

#include "game/ai/AIUnit.h"
#include "game/combat/LevelController.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/The.h"

void UnitSpawner::RegisterFields(Engine::TypeBinding<UnitSpawner>& b) {
    b.Field("team", &UnitSpawner::team)
        .Field("unitId", &UnitSpawner::unitId)
        .Field("overrideUnitData", &UnitSpawner::overrideUnitData)
        .Field("maxHealth", &UnitSpawner::maxHealth)
        .Field("damage", &UnitSpawner::damage)
        .Field("movementSpeed", &UnitSpawner::movementSpeed)
        .Field("aggroOnRadius", &UnitSpawner::aggroOnRadius)
        .Field("aggroOffRadius", &UnitSpawner::aggroOffRadius);
}

void UnitSpawner::OnEnable() {
    // A second subscription would spawn two guards on one event and overwrite the only handle that
    // can remove the first.
    if (_listening) return;
    _listening = true;
    _loadedHandler = GameEvents::OnGameLoaded.Add([this] { Spawn(); });
}

void UnitSpawner::OnDisable() {
    if (!_listening) return;
    _listening = false;
    GameEvents::OnGameLoaded.Remove(_loadedHandler);
}

AIUnit* UnitSpawner::Spawn() {
    LevelController* controller = The::LevelController.Get();
    if (!controller) return nullptr;
    const Engine::Vector3 post = transform().position();
    AIUnit* unit = controller->CreateUnit(static_cast<int32_t>(team), unitId, post, StrategyManager::Orders::Defend,
                                          UnitBehaviourTree::BehaviourType::Guard);
    if (!unit) return nullptr;
    // Without the override, or when the unit has no data, the unit keeps what CreateUnit gave it.
    // Fields not set below keep the values of the shared data.
    if (overrideUnitData && unit->Data()) {
        // The data asset is shared by every unit of the kind: the guard gets its own copy.
        auto copy = std::make_shared<UnitData>(*unit->Data());
        copy->maxHealth = maxHealth;
        copy->damage = damage;
        copy->movementSpeed = movementSpeed;
        copy->aggroOnRadius = aggroOnRadius;
        copy->aggroOffRadius = aggroOffRadius;
        unit->OverrideUnitData(copy);
    }
    // Team orders are shut out so that the Defend order given at creation stands.
    unit->SetIgnoreTeamOrders(true);
    // The destination has to be set before the teleport, which takes no position of its own.
    unit->SetDestination(post, 0.1f, StrategyManager::Territory::Invalid);
    unit->TeleportToDestination();
    return unit;
}

std::vector<std::string> UnitSpawner::GetSpawnableUnits() {
    return {"pikeman", "skeleton", "archer", "alchemist", "shieldsman", "berserker"};
}
