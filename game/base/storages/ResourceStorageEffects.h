#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"

class ResourceStorage;

// Plays its effect while the resource storage on its object holds anything.
class ResourceStorageEffects : public Engine::Component {
public:
    Engine::Ref<Engine::ParticleSystem> effect;

    static void RegisterFields(Engine::TypeBinding<ResourceStorageEffects>& b);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnEmptyStateChanged(bool empty);

    Engine::Ref<ResourceStorage> _storage;
    int _handler = 0;
};
