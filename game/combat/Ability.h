#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "game/combat/Effect.h"
#include "game/foundation/core/IUpdatable.h"

namespace Engine {
class Collider;
}

// AbilityData names SummonAbility's kinds, so this header cannot include it.
struct AbilityData;
class CombatComponent;
class ITargetable;
class PoolableVFX;
class Projectile;
class Unit;

// The runtime form of one ability definition, owned by a unit's combat component. Ticked by the
// component, never subscribed. Shared so that shots and effectors in flight can tell whether it
// still exists.
class Ability : public IUpdatable, public std::enable_shared_from_this<Ability> {
public:
    // Shared buffer of the area, cone and dead-body searches.
    static std::array<Engine::Collider*, 20> results;

    Ability(std::string uid, Engine::AssetRef<AbilityData> data, CombatComponent* combat);
    ~Ability() override = default;

    const AbilityData* Data() const { return _data.get(); }
    float Range() const;
    float Cooldown() const { return _cooldownProgress; }
    float CastProgress() const { return _castProgress; }
    bool IsActive() const { return _active; }
    const std::string& UID() const { return _uid; }
    // The unit that casts it; empty once the owner is gone.
    Unit* Caster() const;
    CombatComponent* Combat() const;

    // Virtual operations, in slot order.
    virtual ITargetable* GetTarget(ITargetable* suggestedTarget);
    virtual ITargetable* FindTarget();
    virtual bool CanActivate(ITargetable* target, float sqrDistance);
    virtual void Kill();
    virtual void HandleCastType(ITargetable* target);
    void GameUpdate(float deltaTime) override;

    bool IsTargetValid(ITargetable* target);
    void Activate(ITargetable* target);
    void Complete();
    void PlayAbility(ITargetable* target);
    void Cancel();
    bool Interruptable() const;
    bool OnCooldown() const { return _cooldownProgress > 0.0f; }
    void GoOnCooldown();
    void ProgressCasting(float deltaTime);

    // The caster side of the damage pipeline: aggro, scaling, the hit and the feedback.
    void ApplyEffects(ITargetable* target);
    void ApplyEffects(std::span<ITargetable* const> targets);
    // In place: a Range value drawn, each DealDamage entry scaled by the caster's final Damage.
    void ModifyByCaster(std::vector<Effect>& effects) const;
    // In place: each damage effect takes the list's Damage modifiers for the same hit.
    static void ModifyEffects(std::vector<Effect>& effects);

    void EffectArea(Engine::Vector3 position);
    void EffectCone(Engine::Vector3 position);
    static bool IsPointInsideCone(Engine::Vector3 point, Engine::Vector3 coneOrigin,
                                  Engine::Vector3 coneDirection, float maxAngle);
    void OnProjectileHit(ITargetable* target, Projectile* projectile);

    // A pooled copy of the visual or shot, or null (warned once per template) when there is none.
    PoolableVFX* CreateVFX();
    Projectile* CreateProjectile();
    Engine::TemplateRef GetProjectilePrefab() const;
    Engine::TemplateRef GetSpellVFX() const;

    // Forgets which templates were already warned about.
    static void ResetForTests();

protected:
    // The spell visual placed at the target's bone of the visual's choice.
    void PlaceVFXAt(ITargetable* target);
    void PlaceVFXAt(Engine::Vector3 position);

    std::string _uid;
    Engine::AssetRef<AbilityData> _data;
    Engine::Ref<CombatComponent> _combat;
    float _cooldownProgress = 0.0f;
    float _castProgress = 0.0f;
    bool _active = false;
    Engine::Ref<ITargetable> _target;

private:
    // The scaled copy of the effect list, reused from hit to hit.
    std::vector<Effect> _scaledEffects;
};
