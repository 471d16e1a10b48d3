/*
 * Listens to the storage's empty-state event and starts or stops a particle effect in response.
 * The subscription lives from enable to disable, and a handler id of 0 stands for not subscribed.
 */
#include "game/base/storages/ResourceStorageEffects.h"

#include "game/base/storages/ResourceStorage.h"

void ResourceStorageEffects::RegisterFields(Engine::TypeBinding<ResourceStorageEffects>& b) {
    b.Field("effect", &ResourceStorageEffects::effect);
}

void ResourceStorageEffects::Awake() {
    _storage = GetComponent<ResourceStorage>();
}

void ResourceStorageEffects::OnEnable() {
    // Repeats the Awake lookup for the case where no storage was found by then.
    if (!_storage) _storage = GetComponent<ResourceStorage>();
    ResourceStorage* storage = _storage.Get();
    if (!storage || _handler != 0) return;
    _handler = storage->onStorageEmptyStateChanged.Add([this](bool empty) { OnEmptyStateChanged(empty); });
}

void ResourceStorageEffects::OnDisable() {
    // The handler captures `this`, so it must not stay in the event once this component is
    // disabled.
    if (ResourceStorage* storage = _storage.Get(); storage && _handler != 0)
        storage->onStorageEmptyStateChanged.Remove(_handler);
    _handler = 0;
}

void ResourceStorageEffects::OnEmptyStateChanged(bool empty) {
    Engine::ParticleSystem* system = effect.Get();
    if (!system) return;
    if (empty) {
        // Requests only an end to emission, instead of clearing particles already in the air.
        system->Stop(true, Engine::ParticleSystemStopBehavior::StopEmitting);
    } else {
        system->Play();
    }
}
