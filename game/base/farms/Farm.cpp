/*
 * Keeps a farm's crew and storage in line with its building's level, and answers its farmers'
 * questions about free spots and where to unload. Init applies the current level and subscribes to
 * level-ups, each of which runs UpdateFarmLevel again. That reads the level's figures into
 * _farmInfo, sets the storage capacity and then adds the farmers still lacking.
 */
#include "game/base/farms/Farm.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "game/ai/AIFarmer.h"
#include "game/base/buildings/Building.h"
#include "game/base/farms/FarmField.h"
#include "game/base/farms/IFarmable.h"
#include "game/base/resources/BaseLookups.h"
#include "game/base/storages/AnimalStorage.h"
#include "game/base/storages/Storage.h"
#include "game/foundation/core/Utils.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"

void Farm::RegisterFields(Engine::TypeBinding<Farm>& b) {
    b.Field("resourceType", &Farm::resourceType)
        .Field("data", &Farm::data)
        .Field("building", &Farm::building)
        .Field("field", &Farm::field)
        .Field("resourceStorage", &Farm::resourceStorage)
        .Field("farmerSpawnPoint", &Farm::farmerSpawnPoint);
}

void Farm::Init() {
    if (!field || !building) return;
    UpdateFarmLevel();
    // Init may run again, perhaps with another building, so the old handler is removed first;
    // otherwise one level-up would update the farm twice.
    if (_subscribed) _subscribed->onLevelUp.Remove(_levelUpHandler);
    _subscribed = building;
    _levelUpHandler = building->onLevelUp.Add([this](int32_t) { UpdateFarmLevel(); });
    _animalFarm = GameUtils::IsAnimal(resourceType);
    if (Storage* storage = resourceStorage.Get()) storage->Init();
}

void Farm::OnDestroy() {
    // The handler captures this, so it must not outlive the farm. _subscribed is used rather than
    // building, since that field may have been changed after Init.
    if (Building* subscribed = _subscribed.Get()) subscribed->onLevelUp.Remove(_levelUpHandler);
    _subscribed.Reset();
}

void Farm::UpdateFarmLevel() {
    const int32_t level = building ? building->GetLevel() : 0;
    _farmInfo = data ? data->GetFarmLevelInfo(level) : FarmLevelInfo{};
    if (Storage* storage = resourceStorage.Get()) storage->SetCapacity(_farmInfo.storageCapacity);
    // Farmers are never sent away, even when a level asks for fewer; one that cannot be made is skipped.
    const size_t wanted = static_cast<size_t>(std::max(0, _farmInfo.farmerCount));
    // Failed attempts count too, so the loop ends even if no farmer can be made: with 2 alive and
    // 4 wanted it tries twice, whatever the outcome.
    for (size_t attempts = Farmers().size(); attempts < wanted; ++attempts) AddFarmer();
}

void Farm::AddFarmer() {
    const GameResourcesData* central = BaseLookups::CentralData();
    if (!central || !central->farmerPrefab) return;
    const Engine::Vector3 origin = farmerSpawnPoint ? farmerSpawnPoint->position() : transform().position();
    Engine::Vector3 offset = Utils::RandomPointInAnnulusVector3(1.0f, 1.1f);
    // Keeps the farmer at the height of the spawn point.
    offset.y = 0.0f;
    const Engine::Quaternion facing = Engine::Quaternion::LookRotation(Engine::Vector3::back());
    Engine::GameObject* object = world().Instantiate(*central->farmerPrefab, origin + offset, facing);
    AIFarmer* farmer = object->GetComponent<AIFarmer>();
    // Only a farmer that was set up joins the list; otherwise the new object is destroyed so it
    // does not stay in the world without a farm.
    if (!farmer || !farmer->Setup(this, _farmInfo.farmerStorageCapacity)) {
        world().Destroy(object);
        return;
    }
    _farmers.emplace_back(farmer);
}

std::vector<AIFarmer*> Farm::Farmers() const {
    std::vector<AIFarmer*> alive;
    // References to destroyed farmers stay in _farmers and are passed over here, so a lost farmer
    // is replaced at the next level update.
    for (const auto& farmer : _farmers)
        if (farmer) alive.push_back(farmer.Get());
    return alive;
}

void Farm::AddToStorage(int32_t amount, Engine::Transform* visual) {
    Storage* storage = resourceStorage.Get();
    if (!storage) return;
    storage->Add(amount);
    // The amount is already stored; the visual matters only to an animal farm whose storage really
    // is an AnimalStorage.
    if (!_animalFarm || !visual) return;
    if (auto* animals = dynamic_cast<AnimalStorage*>(storage)) animals->AddVisual(visual, false);
}

bool Farm::IsStorageFull() const {
    const Storage* storage = resourceStorage.Get();
    // A farm without storage counts as full, since AddToStorage would drop the harvest.
    return !storage || storage->IsFull();
}

std::vector<IFarmable*> Farm::FilterOccupiedFarmables(const std::vector<IFarmable*>& farmables) const {
    const std::vector<AIFarmer*> farmers = Farmers();
    std::vector<IFarmable*> free;
    for (IFarmable* farmable : farmables) {
        if (!farmable || !farmable->IsAvailable()) continue;
        // All living farmers are compared, including one that may be asking, so its own current
        // target is left out as well.
        const bool taken = std::any_of(farmers.begin(), farmers.end(),
                                       [farmable](AIFarmer* farmer) { return farmer->GetTarget() == farmable; });
        if (!taken) free.push_back(farmable);
    }
    return free;
}

Engine::Vector3 Farm::GetOffloadPos() const {
    const Storage* storage = resourceStorage.Get();
    return storage ? storage->GetResourceTargetPos() : transform().position();
}

Engine::Quaternion Farm::GetOffloadRot() const {
    const Storage* storage = resourceStorage.Get();
    return storage ? storage->GetResourceTargetRot() : Engine::Quaternion::identity();
}
