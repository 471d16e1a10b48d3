#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/time/AnimationCurve.h"
#include "game/combat/ITargetable.h"
#include "game/foundation/core/IPoolable.h"
#include "game/presentation/sound/SoundEffect.h"

namespace Engine {
class Collider;
class Rigidbody;
}

class Ability;
class TeamEffect;
class Unit;

// A pooled shot flying from a caster to its target, moved once per fixed step through its kinematic
// body; a hit on an enemy goes back to its ability, which applies the effects.
class Projectile : public Engine::Component, public IPoolable {
public:
    enum class Trajectory : int32_t { Straight = 0, Homing = 1, Parabolic = 2, Curve = 3, HomingParabolic = 4 };

    // Seconds a shot keeps flying after its fly time before it impacts anyway.
    static constexpr float ImpactGrace = 0.25f;

    Trajectory trajectory = Trajectory::Straight;
    float maxArcHeight = 5.0f;
    Engine::AnimationCurve horizontalCurve;
    Engine::AnimationCurve verticalCurve;
    bool rotateTowardsVelocity = false;
    float maxFlyTime = 10.0f;
    Engine::TemplateRef hitEffectPrefab;
    float speed = 0.2f;
    float maxTravelDistance = 100.0f;
    Engine::AssetRef<SoundEffect> spawnSound;
    Engine::AssetRef<SoundEffect> onImpactSound;
    Engine::AssetRef<SoundEffect> onOnTargetHitSound;

    static void RegisterFields(Engine::TypeBinding<Projectile>& b);

    // Called right after the ability has placed and turned the shot.
    void Setup(int32_t teamId, Unit* caster, ITargetable* target, Ability* ability);

    void OnSpawn() override;
    void OnReturn() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    // Which authored fields matter for the chosen trajectory (editor queries).
    bool IsParabolic() const;
    bool IsCurve() const;
    bool IsSpeedRelevant() const;

    int32_t TeamId() const { return _team; }
    Unit* Caster() const { return _attacker.Get(); }
    ITargetable* Target() const { return _target.Get(); }
    ITargetable* OriginalTarget() const { return _target.Get(); }
    // Empty once the ability that fired it is gone.
    std::shared_ptr<Ability> SourceAbility() const { return _ability.lock(); }
    float FlyTime() const { return _flyTime; }
    float ArcHeight() const { return _arcHeight; }
    float ElapsedFlyTime() const { return _elapsedFlyTime; }
    bool IsFlying() const { return _flying; }
    // Where the path stands at normalised time t of an arc or curve.
    Engine::Vector3 PathPoint(float t) const;

    // Forgets which hit visuals were already warned about.
    static void ResetForTests();

private:
    Engine::Vector3 HomingAim();
    void Impact();
    void ReturnToPool();

    int32_t _team = 0;
    float _flyTime = 0.0f;
    float _elapsedFlyTime = 0.0f;
    float _arcHeight = 0.0f;
    float _startDistToTarget = 0.0f;
    Engine::Vector3 _direction;
    Engine::Vector3 _startPos;
    Engine::Vector3 _endPos;
    Engine::Vector3 _prevPosition;
    // Where a homing shot aims when its target's object is gone.
    Engine::Vector3 _lastAim;
    Engine::Ref<Engine::Rigidbody> _rb;
    std::weak_ptr<Ability> _ability;
    Engine::Ref<Unit> _attacker;
    Engine::Ref<ITargetable> _target;
    // The template the shot returns to, kept so a shot outliving its ability still parks.
    Engine::TemplateRef _prefab;
    std::vector<Engine::Ref<TeamEffect>> _teamEffects;
    bool _initialized = false;
    bool _flying = false;
};
