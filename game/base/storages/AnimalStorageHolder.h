#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

// The slots where a storage's animals stand: a grid in its bounds or the children of marker objects.
class AnimalStorageHolder : public Engine::Component {
public:
    enum class Type : int32_t { FromStart = 0, FromEnd = 1 };

    struct AnimalStorageSlot {
        Engine::Vector3 position;
        Engine::Quaternion rotation;
        Engine::Ref<Engine::Transform> storedTr;
    };

    Type retrieveOrder = Type::FromEnd;
    Engine::Vector3Int storageGridResolution{1, 1, 1};
    bool randomizeRotations = false;
    Engine::Bounds storageBounds{Engine::Vector3(), Engine::Vector3(2.0f, 2.0f, 2.0f)};
    Engine::Ref<Engine::Transform> customTransformsHolder;

    static void RegisterFields(Engine::TypeBinding<AnimalStorageHolder>& b);

    void Awake() override;

    void CalculateSlots();
    void AddVisual(Engine::Transform* visual, bool instantPlacement);
    // The animal that would leave first; taken out of its slot and off the holder with removal.
    Engine::Transform* GetStoredVisual(bool removeFromStorage);
    Engine::Vector3 GetNextPosition();
    Engine::Quaternion GetNextRotation();
    Engine::Bounds GetBounds() const { return storageBounds; }
    const std::vector<AnimalStorageSlot>& Slots() const { return _storageSlots; }

private:
    AnimalStorageSlot* FirstEmptySlot();

    std::vector<AnimalStorageSlot> _storageSlots;
};
