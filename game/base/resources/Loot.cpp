/*
 * Runs a pooled pickup from throw to claim. The static Spawn takes a copy from the pool, throws it
 * and queues what happens on arrival; FixedUpdate then adds gravity until Update starts the
 * flight, either because the target is near or because the autofly delay ran out. FlightStep moves
 * the copy towards its target and ends in Arrive, which fires the queued callbacks. OnEnable and
 * OnDisable reset the per-use state for the next spawn.
 */
#include "game/base/resources/Loot.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "game/base/resources/BaseLookups.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/core/PoolManager.h"
#include "game/presentation/sound/Sounds.h"
#include "game/ui/WorldText.h"

void Loot::RegisterFields(Engine::TypeBinding<Loot>& b) {
    b.Field("overrideProperties", &Loot::overrideProperties)
        .Field("unpickableTime", &Loot::unpickableTime)
        .Field("autoflyDelayMinMax", &Loot::autoflyDelayMinMax)
        .Field("flyDuration", &Loot::flyDuration)
        .Field("pickupEffect", &Loot::pickupEffect)
        .Field("lootPickupSound", &Loot::lootPickupSound)
        .Field("flySpeedCurve", &Loot::flySpeedCurve)
        .Field("lootType", &Loot::lootType);
}

Loot* Loot::Spawn(Resource::Type lootType, Engine::Vector3 pos, Engine::Transform* flyTarget, int amount,
                  bool claim, Engine::Vector3 throwForce, float defaultForceMultiplier) {
    const GameResourcesData* central = BaseLookups::CentralData();
    const Engine::TemplateRef prefab = central ? central->GetLoot(lootType) : nullptr;
    Loot* copy = prefab ? PoolManager::Spawn<Loot>(prefab) : nullptr;
    if (!copy) {
        Engine::Log::Warning("Loot", "No loot template for resource type " +
                                         std::to_string(static_cast<int>(lootType)) + "; loot skipped" +
                                         (claim ? ", its stack claimed directly." : "."));
        if (claim) Resource::Claim({lootType, amount}, 0, true);
        return nullptr;
    }
    copy->_amount = amount;
    copy->Spawn(pos, flyTarget, throwForce, defaultForceMultiplier);
    // A reused copy may still hold callbacks from its last use, which would claim that stack
    // again. Other subscribers therefore have to be added after this function returns.
    copy->onTargetReachedCallback.Clear();
    Engine::Ref<Loot> self(copy);
    copy->onTargetReachedCallback.Add(
        [prefab, self] { PoolManager::ReturnObjectToPool(prefab, self.Get(), 0.0f); });
    if (claim) {
        // Captured by value, because the copy may already be back in its pool, or in use again,
        // when the claim runs.
        const Resource stack = copy->GetLootElement();
        copy->onTargetReachedCallback.Add([stack] { Resource::Claim(stack, 0, true); });
    }
    return copy;
}

void Loot::Spawn(Engine::Vector3 pos, Engine::Transform* flyTarget, Engine::Vector3 throwForce,
                 float defaultForceMultiplier) {
    _flyTarget = flyTarget;
    _rb = GetComponent<Engine::Rigidbody>();
    gameObject().SetActive(true);
    transform().SetPosition(pos);
    transform().SetRotation(Engine::Quaternion::identity());
    transform().SetLocalScale(Engine::Vector3::one());
    if (_rb) {
        _rb->SetPosition(pos);
        _rb->SetRotation(Engine::Quaternion::identity());
    }
    if (!_rb) return;
    if (throwForce.sqrMagnitude() < 1e-10f) {
        const float g = Engine::Physics::gravity().y;
        const float r = Engine::Random::Range(0.3f, 0.5f);
        // Gravity's y is negative, so the leading minus makes this point up: r 0.4, gravity -10,
        // _gravityMultiplier 3 and a force multiplier of 1 give 12 units per second.
        _rb->AddForce(Engine::Vector3::up() * (-r * g * _gravityMultiplier * defaultForceMultiplier),
                      Engine::ForceMode::VelocityChange);
        const float s = Engine::Random::Range(0.1f, 0.4f);
        const Engine::Vector3 direction =
            Engine::Quaternion::AngleAxis(Engine::Random::Range(0.0f, 360.0f), Engine::Vector3::up()) *
            Engine::Vector3::forward();
        // The negative g flips the direction, which makes no difference to the spread as the angle
        // is drawn over the full turn.
        _rb->AddForce(direction * (s * g), Engine::ForceMode::VelocityChange);
    } else {
        _rb->AddForce(throwForce, Engine::ForceMode::VelocityChange);
    }
}

Engine::Vector3 Loot::Gravity() const {
    return Engine::Physics::gravity() * _gravityMultiplier;
}

void Loot::Awake() {
    // These public fields count only with the flag set; otherwise the private defaults stay in
    // force.
    if (overrideProperties) {
        _unpickableTime = unpickableTime;
        _autoflyDelayMinMax = autoflyDelayMinMax;
        _flyDuration = flyDuration;
    }
    // Drawn once per pooled copy, not per spawn.
    _autoflyDelay = Engine::Random::Range(_autoflyDelayMinMax.x, _autoflyDelayMinMax.y);
    _rb = GetComponent<Engine::Rigidbody>();
    _collider = GetComponentInChildren<Engine::Collider>(true);
}

void Loot::OnEnable() {
    _flying = false;
    _flyTimer = 0.0f;
    _lifetime = 0.0f;
    _pickupDelay = _unpickableTime;
    _autofly = true;
    _arrived = false;
}

void Loot::OnDisable() {
    // Undoes what StartFlying did to the body and collider, so the next use falls and collides
    // again.
    if (_rb) {
        _rb->SetVelocity(Engine::Vector3::zero());
        _rb->SetAngularVelocity(Engine::Vector3::zero());
        _rb->SetIsKinematic(false);
    }
    if (_collider) _collider->SetEnabled(true);
}

void Loot::FixedUpdate() {
    if (_flying || _arrived || !_rb) return;
    _rb->AddForce(Gravity());
}

void Loot::Update() {
    if (_arrived) return;
    _lifetime += Engine::Time::deltaTime();
    // With the default times autofly is due by 0.45 s, before the 0.9 s pickup delay, so this
    // near-target start matters mainly when the delays are overridden. The range is compared
    // squared: 5 units become 25.
    if (!_flying && _lifetime >= _pickupDelay && _flyTarget &&
        (_flyTarget->position() - transform().position()).sqrMagnitude() < SqrStartFlyRange()) {
        StartFlying();
    }
    FlightStep();
    if (_arrived) return;
    // Checked after FlightStep, so a flight started here makes its first move on the next frame.
    if (_autofly && !_flying && _lifetime >= _autoflyDelay) StartFlying();
}

void Loot::StartFlying() {
    _flying = true;
    onBeginFly.Invoke();
    _autoflyStartPos = transform().position();
    if (_rb) {
        // From here FlightStep places the transform itself; a kinematic body with its collider off
        // can't be pushed off the path.
        _rb->SetVelocity(Engine::Vector3::zero());
        _rb->SetAngularVelocity(Engine::Vector3::zero());
        _rb->SetIsKinematic(true);
    }
    if (_collider) _collider->SetEnabled(false);
    WorldText::Spawn("+" + std::to_string(_amount) + "{0}",
                     transform().position() + Engine::Vector3(0.0f, 2.0f, 0.0f), Engine::Color::white(), 5.0f,
                     GameResources::GetResourceIconName(lootType), false);
    if (const Sounds* sounds = BaseLookups::SoundRegistry())
        BaseLookups::Play3D(sounds->lootStartFly, _autoflyStartPos);
}

void Loot::FlightStep() {
    if (!_flying) return;
    // Tested before the division below, so a duration of 0 arrives at once instead of dividing by
    // zero.
    if (_flyTimer >= _flyDuration) {
        Arrive();
        return;
    }
    // A target gone mid-flight leaves the loot where it was heading last.
    if (_flyTarget) {
        // Interpolates from the fixed start to the target's current position, so the loot follows
        // a moving target: at t 0.5 it is halfway to wherever the target is now.
        const float t = std::clamp(flySpeedCurve.Evaluate(_flyTimer / _flyDuration), 0.0f, 1.0f);
        transform().SetPosition(_autoflyStartPos + (_flyTarget->position() - _autoflyStartPos) * t);
    }
    _flyTimer += Engine::Time::deltaTime();
}

void Loot::Arrive() {
    // Set before the callbacks run, and the position is read before them too, since they may send
    // the copy back to its pool.
    _arrived = true;
    const Engine::Vector3 at = transform().position();
    BaseLookups::Play3D(lootPickupSound, at);
    BaseLookups::SpawnEffect(pickupEffect, at, "the loot pickup effect");
    onTargetReachedCallback.Invoke();
}
