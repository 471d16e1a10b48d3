/*
 * Switches the effect's object on at spawn and off at return, and gives the effect back to its
 * template's pool when the particles stop.
 */
#include "game/foundation/core/PoolableVFX.h"

#include "engine/scene/GameObject.h"
#include "game/foundation/core/PoolManager.h"

void PoolableVFX::RegisterFields(Engine::TypeBinding<PoolableVFX>& b) {
    b.Field("applicationBone", &PoolableVFX::applicationBone);
}

void PoolableVFX::OnSpawn() {
    gameObject().SetActive(true);
}

void PoolableVFX::OnReturn() {
    gameObject().SetActive(false);
}

void PoolableVFX::OnParticleSystemStopped() {
    // Until Init has set a template there is no pool to return to.
    if (_prefab) PoolManager::Return<PoolableVFX>(_prefab, this);
}
