#pragma once

#include <cstdint>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

// The prepared unit visuals of a resource storage: children of `visualsHolder`, shown in fill order.
class ResourceStorageHolder : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> visualsHolder;

    static void RegisterFields(Engine::TypeBinding<ResourceStorageHolder>& b);

    void UpdateVisual(int32_t stored);
    // Where the next unit flying in lands; units already in flight are counted ahead.
    Engine::Vector3 GetNextPosition() const;
    Engine::Quaternion GetNextRotation() const;
    // Where a collected unit starts: the last shown visual.
    Engine::Vector3 GetLastPosition() const;
    Engine::Quaternion GetLastRotation() const;
    void SetReservedSpots(int32_t amount) { _reserved = amount; }
    int32_t ReservedSpots() const { return _reserved; }
    bool AllOccupied() const { return _allOccupied; }

private:
    Engine::Transform* NextTarget() const;
    Engine::Transform* LastShown() const;
    Engine::Transform* Holder() const;

    int32_t _reserved = 0;
    bool _allOccupied = false;
};
