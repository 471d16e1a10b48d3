/*
 * Turns a building's level into followers: Init and Refresh both pass the current level to
 * CheckShouldSpawn, which spawns for each listed level reached and remembers the last one served,
 * so repeated refreshes add nobody twice. Each new follower is offered the worship place of the
 * surrounding area.
 */
#include "game/base/worship/WorshipperSpawner.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/ai/AIWorshipper.h"
#include "game/base/areas/BaseArea.h"
#include "game/base/buildings/Building.h"
#include "game/base/resources/BaseLookups.h"
#include "game/foundation/data/GameResourcesData.h"

void WorshipperSpawner::RegisterFields(Engine::TypeBinding<WorshipperSpawner>& b) {
    b.Field("spawnPoint", &WorshipperSpawner::spawnPoint)
        .Field("spawnAtBuildingLevels", &WorshipperSpawner::spawnAtBuildingLevels);
}

void WorshipperSpawner::Init(Building* owner) {
    BuildingComponent::Init(owner);
    CheckShouldSpawn(owner ? owner->GetLevel() : 0);
}

void WorshipperSpawner::Refresh() {
    if (building) CheckShouldSpawn(building->GetLevel());
}

void WorshipperSpawner::CheckShouldSpawn(int32_t level) {
    for (int32_t at : spawnAtBuildingLevels) {
        // With levels 1, 3 and 5, a first call at level 3 spawns for 1 and 3 and leaves the mark
        // at 3; a later call at 5 spawns once more.
        if (level < at || _prevSpawnAtLevel >= at) continue;
        Spawn();
        _prevSpawnAtLevel = at;
    }
}

void WorshipperSpawner::Spawn() {
    const GameResourcesData* central = BaseLookups::CentralData();
    if (!central || !central->worshipperPrefab) return;
    const Engine::Transform& at = spawnPoint ? *spawnPoint.Get() : transform();
    Engine::Transform* parent = building ? &building->transform() : &transform();
    Engine::GameObject* object = world().Instantiate(*central->worshipperPrefab, at.position(), at.rotation(), parent);
    BaseArea* area = GetComponentInParent<BaseArea>();
    WorshipPlace* place = area ? area->GetWorshipPlace() : nullptr;
    if (!place) Engine::Log::Warning("Worship", "Worshipper spawner " + name() + " lies in no area with a worship place.");
    AIWorshipper* worshipper = object->GetComponent<AIWorshipper>();
    // A follower that refuses the place, which may be null here, is not kept.
    if (!worshipper || !worshipper->Init(place)) world().Destroy(object);
}
