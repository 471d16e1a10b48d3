/*
 * Hosts an aura in the scene: Setup takes the visual from the pool and chooses the applier by the
 * ability's impact, GameUpdate steps that applier and moves the visual, and SelfDestruct gives the
 * visual back and removes the object. Updates come from the core scene manager while the component
 * is enabled. Setup has to come before the first of them, since an update without a target or
 * applier destroys the object.
 */
#include "game/combat/TickEffector.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/combat/Ability.h"
#include "game/combat/RadiusTickEffectApplier.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/PoolableVFX.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/AbilityData.h"
#include "game/foundation/scenes/CoreSceneManager.h"

void TickEffector::OnEnable() {
    if (The::CoreSceneManager) The::CoreSceneManager->SubscribeForUpdate(this);
}

void TickEffector::OnDisable() {
    if (The::CoreSceneManager) The::CoreSceneManager->UnsubscribeForUpdate(this);
}

void TickEffector::Setup(Ability* ability, ITargetable* target, Engine::TemplateRef vfx) {
    _ability = ability ? ability->weak_from_this() : std::weak_ptr<Ability>();
    _target = target;
    _prefab = std::move(vfx);
    PoolableVFX* visual = _prefab ? PoolManager::Spawn<PoolableVFX>(_prefab) : nullptr;
    if (visual) {
        visual->Init(_prefab);
        if (target) visual->transform().SetPosition(target->GetPosition(visual->applicationBone));
        _effectVisual = visual;
    }
    const AbilityData* data = ability ? ability->Data() : nullptr;
    if (data && data->impact == AbilityData::Impact::AoE) {
        _applier = std::make_unique<RadiusTickEffectApplier>(ability, target);
        // The visual is scaled evenly to the area, so a radius of 3 gives a scale of 3 on each
        // axis.
        if (visual) visual->transform().SetLocalScale(Engine::Vector3(1, 1, 1) * data->aoeRadius);
    } else {
        // A cone is logged but still works as an aura: it gets the same single-target applier as
        // an ability without data.
        if (data && data->impact == AbilityData::Impact::Cone)
            Engine::Log::Error("Combat", "An aura cannot have a cone impact; it acts on its target.");
        _applier = std::make_unique<TickEffectApplier>(ability, target);
    }
}

void TickEffector::GameUpdate(float deltaTime) {
    ITargetable* target = _target.Get();
    // A finished applier is noticed at the next update, before it could be stepped again.
    if (!target || !target->IsAvailable() || !_applier || _applier->IsDone()) {
        SelfDestruct();
        return;
    }
    _applier->GameUpdate(deltaTime);
    if (PoolableVFX* visual = _effectVisual.Get())
        visual->transform().SetPosition(target->GetPosition(CharacterBody::Bone::Root));
}

void TickEffector::SelfDestruct() {
    if (!IsAlive() || !gameObject().IsAlive()) return;
    // Returned before the object goes, and with the template it was spawned from. The reference is
    // then cleared, so the effector no longer points at a visual that belongs to the pool.
    if (PoolableVFX* visual = _effectVisual.Get()) PoolManager::Return<PoolableVFX>(_prefab, visual);
    _effectVisual = nullptr;
    // Updates are stopped before the object is switched off and destroyed, so the manager is not
    // left calling it.
    if (The::CoreSceneManager) The::CoreSceneManager->UnsubscribeForUpdate(this);
    gameObject().SetActive(false);
    world().Destroy(&gameObject());
}
