/*
 * Runs one ability through its cycle: Activate fixes the target, GameUpdate counts the cast,
 * Complete plays the result and starts the cooldown, and the base CanActivate refuses a new start
 * until cast and cooldown are over. The result goes through HandleCastType, which picks a direct
 * hit, a shot or a melee strike from the ability's data. Hits end in ApplyEffects, which scales a
 * copy of the authored effects before giving them to the target. With no data, range and times
 * read as zero and HandleCastType does nothing.
 */
#include "game/combat/Ability.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/ITargetable.h"
#include "game/combat/Projectile.h"
#include "game/combat/Unit.h"
#include "game/combat/UnitEffectsManager.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/PoolableVFX.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/AbilityData.h"
#include "game/foundation/data/GameUtils.h"

std::array<Engine::Collider*, 20> Ability::results{};

namespace {

// Every available target of another team whose collider reaches within `radius` of `position`.
template <typename Visit>
void ForEachEnemyAround(std::array<Engine::Collider*, 20>& buffer, Engine::Vector3 position, float radius,
                        int32_t team, Visit visit) {
    // The search writes at most as many colliders as the buffer holds, so in a crowd of 30 only 20
    // are looked at.
    const int count = Engine::Physics::OverlapSphereNonAlloc(position, radius, buffer.data(),
                                                             static_cast<int>(buffer.size()),
                                                             GameUtils::GetDefaultTargetLayer());
    for (int i = 0; i < count; ++i) {
        Engine::Collider* collider = buffer[static_cast<size_t>(i)];
        ITargetable* target = collider ? collider->gameObject().GetComponent<ITargetable>() : nullptr;
        if (!target || !target->IsAvailable() || target->GetTeamId() == team) continue;
        visit(target);
    }
}

// Templates already reported as missing or unusable; the empty name stands for "none at all".
std::set<std::string>& WarnedTemplates() {
    static std::set<std::string> warned;
    return warned;
}

void WarnOnce(const Engine::TemplateRef& prefab, const std::string& what) {
    // The kind is part of the key, so one template can be reported once as a visual and once as a
    // projectile.
    const std::string key = what + ":" + (prefab ? prefab->id() : std::string());
    if (!WarnedTemplates().insert(key).second) return;
    if (prefab) {
        Engine::Log::Warning("Combat", "Cannot use " + what + " template \"" + prefab->id() +
                                           "\"; skipped.");
    } else {
        Engine::Log::Warning("Combat", "No " + what + " template; skipped.");
    }
}

const GameResourcesData* Central() {
    return The::Resources ? The::Resources->database.get() : nullptr;
}

} // namespace

Ability::Ability(std::string uid, Engine::AssetRef<AbilityData> data, CombatComponent* combat)
    : _uid(std::move(uid)), _data(std::move(data)), _combat(combat) {}

Unit* Ability::Caster() const {
    return _combat ? _combat->GetUnit() : nullptr;
}

float Ability::Range() const {
    return _data ? _data->range : 0.0f;
}

bool Ability::Interruptable() const {
    return _data && _data->interruptable;
}

CombatComponent* Ability::Combat() const {
    return _combat.Get();
}

void Ability::ResetForTests() {
    WarnedTemplates().clear();
}

// Only Enemy abilities keep the suggestion; for the others FindTarget decides, which in this class
// means the caster itself.
ITargetable* Ability::GetTarget(ITargetable* suggestedTarget) {
    if (_data && _data->target == AbilityData::Target::Enemy) return suggestedTarget;
    return FindTarget();
}

ITargetable* Ability::FindTarget() {
    return Caster();
}

bool Ability::CanActivate(ITargetable* target, float sqrDistance) {
    (void)sqrDistance;
    if (_active || OnCooldown()) return false;
    // Range is measured afresh against the passed target, before GetTarget may replace it in
    // Activate.
    return IsTargetValid(target);
}

bool Ability::IsTargetValid(ITargetable* target) {
    Unit* caster = Caster();
    if (!target || !caster) return false;
    float sqrDistance = 0.0f;
    return GameUtils::IsInRangeWithRadius(caster, target, Range(), sqrDistance);
}

void Ability::Activate(ITargetable* target) {
    _target = GetTarget(target);
    _active = true;
}

void Ability::GameUpdate(float deltaTime) {
    if (_cooldownProgress > 0.0f) _cooldownProgress -= deltaTime;
    if (!_active) return;
    ProgressCasting(deltaTime);
    // With a cast time of 0.5 and steps of 0.2, progress runs 0.2, 0.4, 0.6 and the cast completes
    // on the third update. A cast time of zero completes on the first update after Activate.
    if (_castProgress >= (_data ? _data->castTime : 0.0f)) Complete();
}

void Ability::ProgressCasting(float deltaTime) {
    if (_castProgress < (_data ? _data->castTime : 0.0f)) _castProgress += deltaTime;
}

void Ability::Complete() {
    // The target may have vanished during the cast, in which case null is passed on and the cast
    // types below do nothing with it. The cooldown counts from this moment, not from Activate.
    PlayAbility(_target.Get());
    _active = false;
    GoOnCooldown();
}

void Ability::PlayAbility(ITargetable* target) {
    if (_combat) _combat->PlayAbility(this, target);
    HandleCastType(target);
}

void Ability::GoOnCooldown() {
    _castProgress = 0.0f;
    _cooldownProgress = _data ? _data->cooldown : 0.0f;
}

// The cooldown is left alone, so an interrupted cast costs nothing but the time already spent on
// it.
void Ability::Cancel() {
    _active = false;
    _castProgress = 0.0f;
}

void Ability::Kill() {
    _active = false;
    _castProgress = 0.0f;
}

void Ability::HandleCastType(ITargetable* target) {
    if (!_data) return;
    switch (_data->type) {
    case AbilityData::Type::Range:
        if (!target) return;
        if (_data->impact == AbilityData::Impact::AoE) {
            EffectArea(target->GetPosition(CharacterBody::Bone::Root));
        } else {
            ApplyEffects(target);
        }
        // Falls back to the central launch effect when the ability has no visual of its own; the
        // melee branch shows a visual only if the ability names one.
        PlaceVFXAt(target);
        return;
    case AbilityData::Type::Projectile: {
        Unit* caster = Caster();
        if (!caster || !target) return;
        Projectile* projectile = CreateProjectile();
        if (!projectile) return;
        Engine::Transform& t = projectile->transform();
        t.SetPosition(caster->GetAttackPosition());
        // The start is taken at height 0, below the attack point. For a shot at height 1.5 and a
        // target root at height 0, the direction is therefore level instead of dipping.
        const Engine::Vector3 from(t.position().x, 0.0f, t.position().z);
        const Engine::Vector3 direction = target->GetPosition(CharacterBody::Bone::Root) - from;
        // A zero vector gives no direction to look in, so the shot then keeps the rotation it has.
        if (direction.sqrMagnitude() > 0.0f) t.SetRotation(Engine::Quaternion::LookRotation(direction));
        projectile->Setup(caster->GetTeamId(), caster, target, this);
        return;
    }
    case AbilityData::Type::Melee: {
        Unit* caster = Caster();
        ITargetable* stored = _target.Get();
        if (!caster || !target || !target->IsAvailable() || !stored) return;
        float sqrDistance = 0.0f;
        // Range is checked again at the end of the cast, because the target may have walked away
        // since CanActivate; the strike is then lost, though the cooldown still starts.
        if (!GameUtils::IsInRangeWithRadius(caster, stored, Range(), sqrDistance)) return;
        const Engine::Vector3 at = target->GetPosition(CharacterBody::Bone::Root);
        switch (_data->impact) {
        case AbilityData::Impact::Cone:
            EffectCone(at);
            break;
        case AbilityData::Impact::AoE:
            EffectArea(at);
            break;
        case AbilityData::Impact::Target:
            ApplyEffects(target);
            break;
        }
        if (_data->spellVfx) PlaceVFXAt(target);
        return;
    }
    // AuraAbility deals with Aura in its own override and never gets here with that type.
    case AbilityData::Type::Aura:
    case AbilityData::Type::Summon:
        return;
    }
}

void Ability::PlaceVFXAt(ITargetable* target) {
    PoolableVFX* vfx = CreateVFX();
    if (vfx && target) vfx->transform().SetPosition(target->GetPosition(vfx->applicationBone));
}

void Ability::PlaceVFXAt(Engine::Vector3 position) {
    if (PoolableVFX* vfx = CreateVFX()) vfx->transform().SetPosition(position);
}

void Ability::ApplyEffects(ITargetable* target) {
    if (!target || !target->IsAvailable() || !_data) return;
    Unit* caster = Caster();
    // Aggro is reported before the effects land and does not depend on how much they do.
    target->ApplyAggro(caster, _data->aggro);
    const std::vector<Effect>& effects = _data->effectsForApplying();
    // Element-wise copy keeps the buffers' storage from the last hit.
    _scaledEffects.resize(effects.size());
    for (size_t i = 0; i < effects.size(); ++i) _scaledEffects[i] = effects[i];
    // Must run before ModifyEffects, which then works on values already drawn and scaled. Both
    // change the copy, so the ability's data stays the same for the next hit.
    ModifyByCaster(_scaledEffects);
    ModifyEffects(_scaledEffects);
    const EffectResult result = target->ApplyEffects(_scaledEffects);
    if (_combat) _combat->ApplyFeedbackResult(this, result);
}

void Ability::ApplyEffects(std::span<ITargetable* const> targets) {
    for (ITargetable* target : targets) ApplyEffects(target);
}

void Ability::ModifyByCaster(std::vector<Effect>& effects) const {
    Unit* caster = Caster();
    for (Effect& effect : effects) {
        // Drawn before the scaling below, so the random number is what gets scaled, and drawn anew
        // for each target of an area hit.
        if (effect.valueType == ValueType::Range)
            effect.value = Engine::Random::Range(effect.valueRange.x, effect.valueRange.y);
        for (EffectType stat : effect.targetStats) {
            if (stat != EffectType::DealDamage) continue;
            const float damage = caster ? caster->GetFinalStatValue(EffectType::Damage) : 0.0f;
            // With a final Damage of 20, an additive value of 5 becomes 25, while a value of 1.5
            // under another operation becomes 30. Without a caster the damage is 0, which leaves
            // an additive value as it is and turns the other kind into 0.
            if (effect.operationType == StatOperation::Additive) {
                effect.value += damage;
            } else {
                effect.value *= damage;
            }
        }
    }
}

void Ability::ModifyEffects(std::vector<Effect>& effects) {
    for (Effect& effect : effects) UnitEffectsManager::ModifyEffect(effect, effects);
}

void Ability::EffectArea(Engine::Vector3 position) {
    Unit* caster = Caster();
    if (!caster || !_data) return;
    ForEachEnemyAround(results, position, _data->aoeRadius, caster->GetTeamId(),
                       [this](ITargetable* target) { ApplyEffects(target); });
}

// The sphere is centred on the given position but the cone opens from the caster, so a target must
// lie both within aoeRadius of that position and within the angle seen from the caster. A
// coneAngle of 90 allows 45 degrees to either side.
void Ability::EffectCone(Engine::Vector3 position) {
    Unit* caster = Caster();
    if (!caster || !_data) return;
    const Engine::Vector3 origin = caster->GetPosition(CharacterBody::Bone::Root);
    const Engine::Vector3 direction = position - origin;
    const float halfAngle = _data->coneAngle / 2.0f;
    ForEachEnemyAround(results, position, _data->aoeRadius, caster->GetTeamId(), [&](ITargetable* target) {
        if (IsPointInsideCone(target->GetPosition(CharacterBody::Bone::Root), origin, direction, halfAngle))
            ApplyEffects(target);
    });
}

bool Ability::IsPointInsideCone(Engine::Vector3 point, Engine::Vector3 coneOrigin,
                                Engine::Vector3 coneDirection, float maxAngle) {
    const Engine::Vector3 a = point - coneOrigin;
    const float n = a.magnitude() * coneDirection.magnitude();
    // With a point at the origin or a cone without direction there is no angle to measure and the
    // division would fail; it counts as inside any cone wider than zero.
    if (n < 1e-15f) return maxAngle > 0.0f;
    const float dot = a.x * coneDirection.x + a.y * coneDirection.y + a.z * coneDirection.z;
    // Rounding can push the quotient slightly past 1, where acos gives NaN and the comparison
    // fails for a point straight ahead; the clamp prevents that. For direction (1, 0, 0) and
    // offset (1, 0, 1) the quotient is about 0.707, so the angle is 45 degrees: inside for a
    // maxAngle of 50, outside for 40.
    const float angle = std::acos(std::clamp(dot / n, -1.0f, 1.0f)) * 57.29578f;
    return angle < maxAngle;
}

void Ability::OnProjectileHit(ITargetable* target, Projectile* projectile) {
    if (!_data) return;
    if (_data->impact == AbilityData::Impact::AoE) {
        // The blast is centred on the shot rather than the target, so it works even when the
        // target is null.
        if (projectile) EffectArea(projectile->transform().position());
        return;
    }
    ApplyEffects(target);
}

// The ability's own template wins over the central default; null means that neither exists.
Engine::TemplateRef Ability::GetProjectilePrefab() const {
    if (_data && _data->projectilePrefab) return _data->projectilePrefab;
    const GameResourcesData* central = Central();
    return central ? central->defaultProjectilePrefab : nullptr;
}

Engine::TemplateRef Ability::GetSpellVFX() const {
    if (_data && _data->spellVfx) return _data->spellVfx;
    const GameResourcesData* central = Central();
    return central ? central->defaultLaunchEffect : nullptr;
}

PoolableVFX* Ability::CreateVFX() {
    Engine::TemplateRef prefab = GetSpellVFX();
    PoolableVFX* vfx = prefab ? PoolManager::Spawn<PoolableVFX>(prefab) : nullptr;
    if (!vfx) {
        WarnOnce(prefab, "spell visual");
        return nullptr;
    }
    // The template is moved away only here, after the warning above has had its chance to read its
    // id.
    vfx->Init(std::move(prefab));
    return vfx;
}

Projectile* Ability::CreateProjectile() {
    const Engine::TemplateRef prefab = GetProjectilePrefab();
    Projectile* projectile = prefab ? PoolManager::Spawn<Projectile>(prefab) : nullptr;
    if (!projectile) WarnOnce(prefab, "projectile");
    return projectile;
}
