#pragma once

#include <cstdint>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/Object.h"
#include "game/base/storages/ResourceStorageHolder.h"
#include "game/base/storages/Storage.h"
#include "game/presentation/sound/SoundEffect.h"

// A storage of counted units shown as a row of prepared visuals. Units promised to it and still
// flying in count as stored, so saving before they land loses none.
class ResourceStorage : public Storage {
public:
    Engine::Ref<ResourceStorageHolder> storageHolder;
    Engine::AssetRef<SoundEffect> collectSfx;

    static void RegisterFields(Engine::TypeBinding<ResourceStorage>& b);

    void Load() override;
    void Add(int32_t amount) override;
    bool CanAddToStorage() const override;
    void Remove(int32_t amount) override;
    int32_t GetStoredCount() const override { return storage + _incoming; }
    bool TryToCollect(Engine::Transform* collector) override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    Engine::Vector3 GetResourceTargetPos() const override;
    Engine::Quaternion GetResourceTargetRot() const override;
    void ClearStorage() override;

    void AddToIncoming(int32_t amount);
    int32_t Incoming() const { return _incoming; }

private:
    void UpdateVisuals();
    void SetIncoming(int32_t value);
    void StopPulse();

    int32_t _incoming = 0;
};
