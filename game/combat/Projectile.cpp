/*
 * Flies a pooled shot along one of five paths and ends it by a hit, by time or by distance. Setup
 * resets the state of the previous flight, FixedUpdate moves the body step by step, and
 * OnTriggerEnter passes an enemy hit to the ability. Impact adds sound and visual before the shot
 * goes back to the pool, while other endings return it quietly. The flying flag guards both
 * callbacks, so a parked shot neither moves nor hits.
 */
#include "game/combat/Projectile.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/combat/Ability.h"
#include "game/combat/Unit.h"
#include "game/foundation/core/Extensions.h"
#include "game/foundation/core/The.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/PoolableVFX.h"
#include "game/foundation/core/Utils.h"
#include "game/foundation/data/AbilityData.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/presentation/effects/TeamEffect.h"

namespace {

// Fly time of a shot launched (nearly) on top of its target.
constexpr float ShortestFlyTime = 0.15f;
// Arc height at zero distance, and the fallback when the ability has no range to scale by.
constexpr float LowestArc = 1.0f;
// A homing shot this close to its aim point has arrived.
constexpr float ArrivalDistance = 0.01f;

std::set<std::string>& WarnedVisuals() {
    static std::set<std::string> warned;
    return warned;
}

// Shot templates already reported as unable to fly.
std::set<std::string>& WarnedShots() {
    static std::set<std::string> warned;
    return warned;
}

void WarnVisualOnce(const Engine::TemplateRef& prefab) {
    // A missing template is filed under the empty string, so it too is reported just once.
    const std::string key = prefab ? prefab->id() : std::string();
    if (!WarnedVisuals().insert(key).second) return;
    if (prefab) {
        Engine::Log::Warning("Combat", "Cannot use hit visual template \"" + prefab->id() + "\"; skipped.");
    } else {
        Engine::Log::Warning("Combat", "No hit visual template; skipped.");
    }
}

} // namespace

void Projectile::RegisterFields(Engine::TypeBinding<Projectile>& b) {
    b.Field("trajectory", &Projectile::trajectory);
    b.Field("maxArcHeight", &Projectile::maxArcHeight);
    b.Field("horizontalCurve", &Projectile::horizontalCurve);
    b.Field("verticalCurve", &Projectile::verticalCurve);
    b.Field("rotateTowardsVelocity", &Projectile::rotateTowardsVelocity);
    b.Field("maxFlyTime", &Projectile::maxFlyTime);
    b.Field("hitEffectPrefab", &Projectile::hitEffectPrefab);
    b.Field("speed", &Projectile::speed);
    b.Field("maxTravelDistance", &Projectile::maxTravelDistance);
    b.Field("spawnSound", &Projectile::spawnSound);
    b.Field("onImpactSound", &Projectile::onImpactSound);
    b.Field("onOnTargetHitSound", &Projectile::onOnTargetHitSound);
}

void Projectile::ResetForTests() {
    WarnedVisuals().clear();
    WarnedShots().clear();
}

// Runs again for each reuse of a pooled shot, so everything that belongs to one flight is set
// anew. Only the component lookups are kept from the first call.
void Projectile::Setup(int32_t teamId, Unit* caster, ITargetable* target, Ability* ability) {
    if (!_initialized) {
        for (TeamEffect* effect : gameObject().GetComponentsInChildren<TeamEffect>(true))
            _teamEffects.emplace_back(effect);
        _rb = gameObject().GetComponent<Engine::Rigidbody>();
        _initialized = true;
    }
    for (const auto& effect : _teamEffects) {
        if (TeamEffect* e = effect.Get()) e->Setup(teamId);
    }
    _team = teamId;
    _target = target;
    _attacker = caster;
    // Held weakly, so a shot in the air does not keep its ability alive.
    _ability = ability ? ability->weak_from_this() : std::weak_ptr<Ability>();
    _prefab = ability ? ability->GetProjectilePrefab() : nullptr;
    // Taken once from the current pose: a straight shot keeps this heading even if its target
    // moves.
    _direction = transform().forward();
    _startPos = transform().position();
    _prevPosition = _startPos;
    _endPos = target ? target->GetPosition(CharacterBody::Bone::Spine) : _startPos;
    _lastAim = target ? target->GetPosition(CharacterBody::Bone::Root) + Engine::Vector3::up() : _endPos;
    _elapsedFlyTime = 0.0f;
    _startDistToTarget = Engine::Vector3::Distance(_startPos, _endPos);

    if (IsParabolic() || IsCurve()) {
        const float range = ability ? ability->Range() : 0.0f;
        // Both values shrink with the distance. With a range of 10 and a highest arc of 5, a
        // target 10 away gets an arc of 5, one 5 away gets 3, and one at the muzzle gets 1.
        _arcHeight = Extensions::MapClamped(_startDistToTarget, range, 0.0f, maxArcHeight, LowestArc);
        _flyTime = Extensions::MapClamped(_startDistToTarget, range, 0.0f, maxFlyTime, ShortestFlyTime);
        // A range of 0 maps 0 onto 0/0: such a shot would fly NaN positions and never come back.
        if (!std::isfinite(_arcHeight)) _arcHeight = LowestArc;
    } else {
        _arcHeight = 0.0f;
        _flyTime = maxFlyTime;
    }
    // The fly time divides the elapsed time in FixedUpdate, so it has to be finite and above zero.
    if (!std::isfinite(_flyTime) || _flyTime <= 0.0f) _flyTime = ShortestFlyTime;
    if (!_rb) {
        // Nothing could move it: parked at once rather than left idle in the world for ever.
        const std::string key = _prefab ? _prefab->id() : gameObject().name;
        if (WarnedShots().insert(key).second)
            Engine::Log::Warning("Combat", "Cannot use projectile template \"" + key + "\" without a rigid body; skipped.");
        ReturnToPool();
        return;
    }
    // Set last, so the callbacks ignore the shot until its state is complete.
    _flying = true;
}

void Projectile::OnSpawn() {
    gameObject().SetActive(true);
    if (spawnSound) spawnSound->Play3D(transform().position(), 1.0f);
}

void Projectile::OnReturn() {
    _flying = false;
    gameObject().SetActive(false);
}

bool Projectile::IsParabolic() const {
    return trajectory == Trajectory::Parabolic || trajectory == Trajectory::HomingParabolic;
}

bool Projectile::IsCurve() const { return trajectory == Trajectory::Curve; }

// The other trajectories take their pace from the fly time instead, HomingParabolic included.
bool Projectile::IsSpeedRelevant() const {
    return trajectory == Trajectory::Straight || trajectory == Trajectory::Homing;
}

// Works from the stored start and end points alone, so moving the end point bends the rest of the
// path without restarting it.
Engine::Vector3 Projectile::PathPoint(float t) const {
    if (trajectory == Trajectory::Curve) {
        const float h = horizontalCurve.Evaluate(t);
        const float v = verticalCurve.Evaluate(t);
        // During the impact grace t runs past 1; the clamp then holds the straight part at the end
        // point, while both curves still receive the raw t. Their offsets follow the world axes,
        // not the direction of flight.
        return _startPos + (_endPos - _startPos) * std::clamp(t, 0.0f, 1.0f) + Engine::Vector3::right() * h +
               Engine::Vector3::up() * v;
    }
    // The control point of a quadratic curve is not on the path: the middle of the flight rises by
    // only half the arc height, so a height of 4 lifts it by 2.
    const Engine::Vector3 control = (_startPos + _endPos) * 0.5f + Engine::Vector3::up() * _arcHeight;
    return Utils::GetQuadraticCoordinates(t, _startPos, control, _endPos);
}

// Refreshes the stored aim point while the target exists, so it is up to date when the target is
// destroyed. The aim is one unit above the root.
Engine::Vector3 Projectile::HomingAim() {
    // A dead target still has its object to fly to; a destroyed one leaves its last aim point.
    if (ITargetable* target = _target.Get())
        _lastAim = target->GetPosition(CharacterBody::Bone::Root) + Engine::Vector3::up();
    return _lastAim;
}

void Projectile::FixedUpdate() {
    if (!_flying) return;
    Engine::Rigidbody* rb = _rb.Get();
    if (!rb) return;
    _elapsedFlyTime += Engine::Time::fixedDeltaTime();
    // Tested before any movement and for every trajectory. Straight and homing shots use the full
    // maximum, so with the default of 10 s they impact after 10.25 s at the latest.
    if (_elapsedFlyTime >= _flyTime + ImpactGrace) {
        Impact();
        return;
    }

    const float t = _elapsedFlyTime / _flyTime;
    Engine::Vector3 next;
    switch (trajectory) {
    case Trajectory::Straight:
        // Speed is a distance per fixed step, not per second: 0.2 at 50 steps a second makes 10
        // units a second.
        next = rb->position() + _direction * speed;
        break;
    case Trajectory::Homing: {
        const Engine::Vector3 current = rb->position();
        const Engine::Vector3 aim = HomingAim();
        next = Engine::Vector3::MoveTowards(current, aim, speed);
        const Engine::Vector3 look = aim - current;
        // A zero vector has no direction to look along, so the shot keeps its rotation when it is
        // already at the aim point.
        if (look.sqrMagnitude() > 0.0f) rb->MoveRotation(Engine::Quaternion::LookRotation(look));
        rb->MovePosition(next);
        // Arriving without having touched a collider ends the flight with no impact sound, visual
        // or effect.
        if (Engine::Vector3::Distance(next, aim) < ArrivalDistance) {
            ReturnToPool();
            return;
        }
        break;
    }
    case Trajectory::HomingParabolic:
        // The end point follows the target at each step, so the arc still ends on a target that
        // moves.
        _endPos = HomingAim();
        next = PathPoint(t);
        break;
    case Trajectory::Parabolic:
    case Trajectory::Curve:
        next = PathPoint(t);
        break;
    }
    // The homing case has already moved the body, since it needs to do so before its arrival test.
    if (trajectory != Trajectory::Homing) rb->MovePosition(next);

    // Measured in a straight line from the start, not along the path flown.
    if (Engine::Vector3::Distance(rb->position(), _startPos) > maxTravelDistance) {
        ReturnToPool();
        return;
    }
    if (rotateTowardsVelocity) {
        const Engine::Vector3 moved = next - _prevPosition;
        // A tiny step gives no reliable heading, so the last rotation stays. The previous position
        // begins at the start point, which gives the first step a heading as well.
        if (moved.magnitude() >= 1e-5f) rb->MoveRotation(Engine::Quaternion::LookRotation(moved));
        _prevPosition = next;
    }
}

void Projectile::OnTriggerEnter(Engine::Collider& other) {
    if (!_flying || other.isTrigger) return;
    ITargetable* target = other.gameObject().GetComponent<ITargetable>();
    // An object that is not a target, such as scenery, stops the shot.
    if (!target) {
        Impact();
        return;
    }
    // Team mates and unavailable targets do not stop the shot; it flies on through them.
    if (!target->IsAvailable() || target->GetTeamId() == _team) return;
    // A shot whose ability is gone still lands, with nothing to apply.
    if (std::shared_ptr<Ability> ability = _ability.lock()) ability->OnProjectileHit(target, this);
    // Read before Impact, which hands the shot over to the pool.
    const Engine::Vector3 at = transform().position();
    Impact();
    if (onOnTargetHitSound) onOnTargetHitSound->Play3D(at, 1.0f);
}

void Projectile::Impact() {
    // Stops the flight first: a visual that cannot be made must not retry the impact every step.
    _flying = false;
    const Engine::Vector3 at = transform().position();
    if (onImpactSound) onImpactSound->Play3D(at, 1.0f);
    // The shot's own visual comes first and the database default second. If neither exists or the
    // spawn fails, a warning is logged and the shot still returns to the pool.
    Engine::TemplateRef visual = hitEffectPrefab;
    if (!visual && The::Resources && The::Resources->database)
        visual = The::Resources->database->defaultHitEffect;
    PoolableVFX* vfx = visual ? PoolManager::Spawn<PoolableVFX>(visual) : nullptr;
    if (vfx) {
        vfx->Init(visual);
        // A pooled visual may have last served another team, so its team effects are set again for
        // this shot.
        for (TeamEffect* effect : vfx->gameObject().GetComponentsInChildren<TeamEffect>(true)) effect->Setup(_team);
        vfx->transform().SetPosition(at);
    } else {
        WarnVisualOnce(visual);
    }
    ReturnToPool();
}

// Used by every ending. The flag is cleared here as well, because endings by arrival or distance
// do not go through Impact.
void Projectile::ReturnToPool() {
    _flying = false;
    PoolManager::Return<Projectile>(_prefab, this);
    // Not one of the pool's copies: it parks itself.
    if (IsAlive() && gameObject().activeSelf()) OnReturn();
}
