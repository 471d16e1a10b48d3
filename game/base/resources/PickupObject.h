#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/base/resources/IPickable.h"
#include "game/base/resources/IStorable.h"

// Base of the world objects a character can carry.
class PickupObject : public Engine::Component, public IPickable, public IStorable {
public:
    // The kind every plain pickup object shares; animals use their animal type instead.
    static constexpr Kind PlainKind = -1;

    Engine::Event<> onPickedUp;

    static void RegisterFields(Engine::TypeBinding<PickupObject>& b);

    void OnConsume() override;
    bool IsPickedUp() override { return _pickedUp; }
    void Pickup() override;
    void Release() override;
    bool IsPickable() override { return !_pickedUp; }
    void Reparent() override {}
    Kind GetPickableType() override { return PlainKind; }
    void OnStore() override {}

    void ToggleCollider(bool value);
    Engine::Transform* GetTransform() override { return &transform(); }

private:
    bool _pickedUp = false;
};
