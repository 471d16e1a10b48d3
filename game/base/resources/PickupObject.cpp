/*
 * Switches a world object between lying free and being carried. Pickup disables the collider and
 * sets the flag before onPickedUp fires, so listeners already see the object as not pickable;
 * Release undoes both.
 */
#include "game/base/resources/PickupObject.h"

#include "engine/physics/Collider.h"
#include "engine/time/Tweens.h"

void PickupObject::RegisterFields(Engine::TypeBinding<PickupObject>& b) {
    (void)b;
}

void PickupObject::OnConsume() {
    Engine::Tweens::Kill(&transform());
}

void PickupObject::Pickup() {
    ToggleCollider(false);
    _pickedUp = true;
    onPickedUp.Invoke();
}

void PickupObject::Release() {
    ToggleCollider(true);
    _pickedUp = false;
}

void PickupObject::ToggleCollider(bool value) {
    if (auto* collider = GetComponent<Engine::Collider>()) collider->SetEnabled(value);
}
