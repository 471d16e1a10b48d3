#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "game/base/character/CharacterBody.h"
#include "game/foundation/core/IPoolable.h"

// A pooled visual effect that parks itself when its particles stop.
class PoolableVFX : public Engine::Component,
                    public IPoolable,
                    public Engine::IParticleSystemStoppedReceiver {
public:
    // The body bone at which users place the effect.
    CharacterBody::Bone applicationBone = CharacterBody::Bone::Root;

    static void RegisterFields(Engine::TypeBinding<PoolableVFX>& b);

    // Set by the spawner: the template the effect returns to.
    void Init(Engine::TemplateRef prefab) { _prefab = std::move(prefab); }

    void OnSpawn() override;
    void OnReturn() override;
    void OnParticleSystemStopped() override;

private:
    Engine::TemplateRef _prefab;
};
