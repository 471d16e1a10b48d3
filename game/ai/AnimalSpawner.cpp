/*
 * Keeps a spawn point stocked with one animal. Init decides once whether the point is active and
 * tries the first spawn; Spawn instantiates the prefab under this transform and hands the animal
 * its data and a pointer back to the spawner. OnFarm and OnConsumed drop the reference and zero
 * the clock, after which GameUpdate, subscribed while the component is enabled, counts up to the
 * next Spawn.
 */
#include "game/ai/AnimalSpawner.h"

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/base/resources/BaseLookups.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/AnimalDatabase.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/publisher/HalvaneManager.h"

void AnimalSpawner::RegisterFields(Engine::TypeBinding<AnimalSpawner>& b) {
    b.Field("animalType", &AnimalSpawner::animalType).Field("roamRadius", &AnimalSpawner::roamRadius);
}

AnimalSpawner::AnimalSpawner() = default;
AnimalSpawner::~AnimalSpawner() = default;

void AnimalSpawner::OnEnable() {
    if (The::CoreSceneManager) The::CoreSceneManager->SubscribeForUpdate(this);
}

void AnimalSpawner::OnDisable() {
    if (The::CoreSceneManager) The::CoreSceneManager->UnsubscribeForUpdate(this);
}

void AnimalSpawner::Init() {
    if (_initialized) return;
    _initialized = true;
    // Fixed at the first Init: a scenario index that reaches the required level later does not
    // wake this spawner.
    _active = CanSpawn();
    Spawn();
}

bool AnimalSpawner::CanSpawn() const {
    if (world().scenes().activeSceneName() == GameUtils::BASE_SCENE) return true;
    return SaveController::General().scenarioIndex >=
           HalvaneSpace::HalvaneManager::remoteConfig.animals_available_from_level;
}

void AnimalSpawner::Spawn() {
    if (!_active) return;
    const GameResourcesData* central = BaseLookups::CentralData();
    const AnimalDatabase* database = central ? central->animals.get() : nullptr;
    // The database entry is copied on the first spawn and reused for later ones. A type missing
    // from the database leaves _data null, and GameUpdate does nothing while it is.
    if (!_data && database) {
        auto found = database->data.find(animalType);
        if (found != database->data.end()) _data = std::make_unique<AnimalData>(found->second);
    }
    if (!_data || !database || !database->animalPrefab) return;
    Engine::GameObject* object = world().Instantiate(*database->animalPrefab, transform().position(),
                                                     Engine::Quaternion::identity(), &transform());
    AIAnimal* animal = object->GetComponent<AIAnimal>();
    if (!animal) return;
    _animal = animal;
    animal->Init(*_data, animalType, this);
}

void AnimalSpawner::GameUpdate(float deltaTime) {
    if (_animal || !_data || !_active) return;
    _spawnProgress += deltaTime;
    // The factor scales the wait: a respawnTime of 10 with a factor of 0.5 spawns after 5 seconds.
    // Spawning does not reset the clock; that happens when the animal is taken.
    if (_spawnProgress >= _data->respawnTime * _respawnTimeFactor) Spawn();
}

bool AnimalSpawner::IsAvailable() {
    AIAnimal* animal = _animal.Get();
    return animal && !animal->IsPickedUp();
}

void AnimalSpawner::OnFarm(AIFarmer* farmer) {
    // The animal is told before the reference is cleared, since afterwards the spawner can no
    // longer reach it.
    if (AIAnimal* animal = _animal.Get()) animal->GetPickedUpByFarmer(farmer);
    _spawnProgress = 0.0f;
    _animal.Reset();
}

void AnimalSpawner::OnConsumed() {
    _animal.Reset();
    _spawnProgress = 0.0f;
}

Engine::Vector3 AnimalSpawner::GetPointerTarget() const {
    // With no animal present the pointer falls back to the spawn point itself.
    if (const AIAnimal* animal = _animal.Get()) return animal->transform().position();
    return transform().position();
}
