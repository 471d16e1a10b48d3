#pragma once

#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/Object.h"
#include "game/base/resources/Resource.h"
#include "game/foundation/data/FarmData.h"

class AIFarmer;
class Building;
class FarmField;
class IFarmable;
class Storage;

// The farm logic of a building: farmers and storage capacity by level, free spots for its farmers
// and their harvest into its storage.
class Farm : public Engine::Component {
public:
    Resource::Type resourceType = Resource::Type::Unset;
    Engine::AssetRef<FarmData> data;
    Engine::Ref<Building> building;
    Engine::Ref<FarmField> field;
    // An animal storage on an animal farm.
    Engine::Ref<Storage> resourceStorage;
    Engine::Ref<Engine::Transform> farmerSpawnPoint;

    static void RegisterFields(Engine::TypeBinding<Farm>& b);

    // Called by the base manager for every farm.
    void Init();
    void UpdateFarmLevel();
    void AddToStorage(int32_t amount, Engine::Transform* visual);
    bool IsStorageFull() const;
    // The available ones that no farmer of this farm has as its target, in the given order.
    std::vector<IFarmable*> FilterOccupiedFarmables(const std::vector<IFarmable*>& farmables) const;
    Engine::Vector3 GetOffloadPos() const;
    Engine::Quaternion GetOffloadRot() const;

    FarmField* GetFarmField() const { return field.Get(); }
    Resource::Type GetResourceType() const { return resourceType; }
    Storage* GetStorage() const { return resourceStorage.Get(); }
    bool IsAnimalFarm() const { return _animalFarm; }
    const FarmLevelInfo& FarmInfo() const { return _farmInfo; }
    std::vector<AIFarmer*> Farmers() const;

    void OnDestroy() override;

private:
    void AddFarmer();

    FarmLevelInfo _farmInfo;
    std::vector<Engine::Ref<AIFarmer>> _farmers;
    bool _animalFarm = false;
    Engine::Ref<Building> _subscribed;
    int _levelUpHandler = 0;
};
