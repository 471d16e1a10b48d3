#pragma once

#include <cstdint>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/base/storages/AnimalStorageHolder.h"
#include "game/base/storages/Storage.h"

class IPickable;

// A storage of real animal objects standing in the slots of its holder; collecting hands them onto
// the player's carried stack.
class AnimalStorage : public Storage {
public:
    Engine::Ref<AnimalStorageHolder> storageHolder;

    static void RegisterFields(Engine::TypeBinding<AnimalStorage>& b);

    void Load() override;
    bool TryToCollect(Engine::Transform* collector) override;
    Engine::Vector3 GetResourceTargetPos() const override;
    Engine::Quaternion GetResourceTargetRot() const override;
    void ClearStorage() override;

    void AddVisual(Engine::Transform* visual, bool instantPlacement);
    void RemoveVisual(int32_t amount);
    // The carried kind of this storage's animals; Invalid when its type is no animal.
    int AnimalKind() const;

private:
    void CreateStoredAnimal();
};
