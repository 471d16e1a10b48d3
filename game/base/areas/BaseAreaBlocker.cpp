/*
 * Handles the two halves of a barrier separately: the collider is only ever switched on here,
 * while the lock object follows the given flag.
 */
#include "game/base/areas/BaseAreaBlocker.h"

#include "engine/physics/Collider.h"

void BaseAreaBlocker::RegisterFields(Engine::TypeBinding<BaseAreaBlocker>& b) {
    b.Field("lockObject", &BaseAreaBlocker::lockObject);
}

void BaseAreaBlocker::EnableCollider() {
    if (auto* collider = GetComponentInChildren<Engine::Collider>(false)) collider->SetEnabled(true);
}

void BaseAreaBlocker::ToggleLock(bool value) {
    if (lockObject) lockObject->SetActive(value);
}
