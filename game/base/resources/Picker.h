#pragma once

#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "game/base/character/CharacterComponent.h"
#include "game/base/resources/IPickable.h"

// The character component that picks up objects of one kind after a second in range and carries
// them in a stack of columns; while it carries anything it claims every physics step.
class Picker : public CharacterComponent {
public:
    static constexpr float PickDuration = 1.0f;

    // True when the first object is picked up, false when carrying stops.
    Engine::Event<bool> onCarryStateChanged;
    Engine::Ref<Engine::Transform> pickableHolder;

    static void RegisterFields(Engine::TypeBinding<Picker>& b);

    bool IsCarrying() const { return !_carrying.empty(); }
    const std::vector<Engine::Ref<IPickable>>& Carrying() const { return _carrying; }
    std::optional<IPickable::Kind> GetCarriedType() const { return _carriedType; }
    bool IsFull() const { return static_cast<int>(_carrying.size()) >= _capacity; }
    bool CanDoAction() override { return !IsFull(); }
    bool CanPick() const { return !IsCarrying() && _targetPickable; }
    bool CanDrop() const;
    IPickable* GetLastPickable() const { return _carrying.empty() ? nullptr : _carrying.back().Get(); }
    float PickProgress() const { return _pickProgress; }

    int GetInteractionLayer() override { return 1024; }
    int GetOrderIndex() override { return 0; }
    bool DoAction(std::span<Engine::Collider* const> objectsNonAlloc) override;

    void Pickup(IPickable* pickable);
    void Drop();
    bool TryToStorePickable(Engine::Vector3 target, bool destroyVisual);
    void ConsumeSingle(Engine::Vector3 target, bool destroyOnComplete);
    void Release();

private:
    void AdvanceProgress();
    Engine::Transform* StackParent() const;
    void CenterStack(Engine::Transform& parent) const;
    void SetHoldPose(bool on);
    // Takes the top object off the stack for a jump to a storage; null when none.
    IPickable* TakeTop();
    void StopCarrying();

    Engine::Ref<IPickable> _targetPickable;
    std::vector<Engine::Ref<IPickable>> _carrying;
    Engine::Ref<Engine::Transform> _pickableTransform;
    float _pickProgress = 0.0f;
    int _capacity = 6;
    int _maxHeight = 3;
    std::optional<IPickable::Kind> _carriedType;
};
