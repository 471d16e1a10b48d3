/*
 * Turns unit data into live stats and carries damage, healing, statuses and death for a combat
 * participant. Setup has to run before effects can land, because health starts at 0 and
 * ApplyEffects refuses a unit without health or data. A hit enters at ApplyEffects, is split by
 * stat in ApplyEntry and ends in ModifyHealth or in a stored status; the returned result then
 * feeds the caster's ApplyFeedbackResult. Ticking statuses re-enter the same path as instant
 * effects. The pair _health and _dead makes OnKilled run once per life.
 */
#include "game/combat/Unit.h"

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/World.h"
#include "game/combat/Ability.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/LevelController.h"
#include "game/combat/UnitEffectsManager.h"
#include "game/foundation/core/GameEvents.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/presentation/sound/Sounds.h"
#include "game/ui/UIUnitHealthBar.h"
#include "game/ui/UIWorld.h"
#include "game/ui/WorldText.h"

#include <cmath>
#include <limits>

namespace {

// Does no range check of its own; callers test KnownStat first.
size_t StatIndex(EffectType type) {
    return static_cast<size_t>(type);
}

// The bound matches the 12 slots of _generalStats. For a type outside it, writes are dropped and
// reads give 0.
bool KnownStat(EffectType type) {
    return static_cast<int32_t>(type) >= 0 && static_cast<int32_t>(type) < 12;
}

const std::string kSummonSickness = "summon_sickness";

} // namespace

Unit::Unit() {
    // Health bars may bind late; raising never has to test for listeners.
    onHealthChanged.Add([](float) {});
}

void Unit::RegisterFields(Engine::TypeBinding<Unit>& b) {
    b.Field("attackPoint", &Unit::attackPoint);
}

int32_t Unit::RoundToHealth(float value) {
    // Casting NaN to an integer is undefined, so it counts as no change.
    if (std::isnan(value)) return 0;
    const double rounded = std::nearbyint(static_cast<double>(value));
    // The limits are compared as doubles because float can't hold 2147483647: it would round up to
    // 2147483648, which overflows the cast. A value of 3e9 saturates here.
    if (rounded >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

CombatComponent* Unit::Combat() const {
    return _combat.Get();
}

void Unit::Awake() {
    _combat = GetComponent<CombatComponent>();
    // Looked up once; CanBeTargeted answers from this flag and doesn't notice colliders added or
    // removed later.
    _hasCollider = GetComponentInChildren<Engine::Collider>(true) != nullptr;
}

Engine::Vector3 Unit::GetHealthBarPosition() {
    // The base GetPosition ignores the bone, so without an override this is one unit above the
    // pivot.
    return GetPosition(CharacterBody::Bone::Head) + Engine::Vector3::up();
}

void Unit::Setup(std::shared_ptr<StrategyManager::Team> team, Engine::AssetRef<UnitData> data,
                 StrategyManager::Orders orders) {
    // Read before data is moved into _data below.
    _uid = data ? data->ToId() : std::string();
    teamInfo = std::move(team);
    _data = std::move(data);
    _orders = orders;
    // Team, data and orders are in place by now, but stats and health are not: they are filled by
    // the next call.
    if (_combat) _combat->Setup(this);
    UpdateStatValues();
    _ignoreTeamOrders = _data && HasAnyFlag(_data->type, UnitType::Tower);
}

// Also refills health to the maximum, so calling it on a wounded unit heals it. Without data,
// nothing changes.
void Unit::UpdateStatValues() {
    if (!_data) return;
    SetStatValue(EffectType::Speed, _data->movementSpeed);
    SetStatValue(EffectType::MaxHealth, static_cast<float>(_data->maxHealth));
    SetStatValue(EffectType::Damage, _data->damage);
    SetStatValue(EffectType::Armor, 0.0f);
    _health = std::max(0, RoundToHealth(GetFinalStatValue(EffectType::MaxHealth)));
    // Follows health directly, so a unit whose maximum is 0 starts out dead without OnKilled being
    // run.
    _dead = _health <= 0;
    // Health is set first: a status raising the maximum leaves the unit at the base maximum.
    const StatusEffectDatabase* database = The::Resources && The::Resources->database
                                               ? The::Resources->database->statusStatusEffects.get()
                                               : nullptr;
    if (!database) return;
    for (const std::string& id : _data->effects) {
        const Effect effect = database->Search(id);
        if (effect.application == EffectApplication::ApplyAsStatus) ApplyStatusEffect(effect);
    }
}

// Health restarts at the new maximum, while UID() keeps the id given in Setup.
void Unit::OverrideUnitData(Engine::AssetRef<UnitData> data) {
    _data = std::move(data);
    UpdateStatValues();
}

void Unit::SetStatValue(EffectType type, float value) {
    if (KnownStat(type)) _generalStats[StatIndex(type)] = value;
}

float Unit::GetOriginalStatValue(EffectType type) const {
    return KnownStat(type) ? _generalStats[StatIndex(type)] : 0.0f;
}

void Unit::ModifyStatValue(EffectType type, float additive) {
    if (KnownStat(type)) _generalStats[StatIndex(type)] += additive;
}

// Chains the statuses: each one receives the value left by the one before, the unit's own first
// and the team's after. Order therefore matters: from a base of 100, adding 20 and then
// multiplying by 1.5 gives 180, the reverse gives 170.
float Unit::GetFinalStatValue(EffectType type) {
    float value = GetOriginalStatValue(type);
    for (const auto& status : _statusEffects) {
        if (status->Active() && status->Lists(type)) value = status->Data().Evaluate(type, value);
    }
    if (UnitEffectsManager* manager = The::UnitEffects.Get()) {
        manager->ForEachStatus(GetTeamId(), *this, [&value, type](StatusEffect& status) {
            if (status.Active() && status.Lists(type)) value = status.Data().Evaluate(type, value);
        });
    }
    return value;
}

// Unlike GetFinalStatValue, this doesn't filter out inactive statuses. The pointers are borrowed,
// so removing a status leaves its entry dangling.
std::span<StatusEffect* const> Unit::GetAllEffects() {
    _allEffects.clear();
    for (const auto& status : _statusEffects) _allEffects.push_back(status.get());
    if (UnitEffectsManager* manager = The::UnitEffects.Get())
        manager->ForEachStatus(GetTeamId(), *this,
                               [this](StatusEffect& status) { _allEffects.push_back(&status); });
    return _allEffects;
}

// Leaves the unit without a bar when the resources, the UI world or a matching template is absent.
// Each successful call instantiates another bar, so call it once per unit.
void Unit::SetupHealthBar() {
    if (!The::Resources || !The::Resources->database || !The::UIWorld) return;
    Engine::TemplateRef bar = The::Resources->database->GetHealthBarByType(this);
    if (!bar) return;
    Engine::GameObject* copy = world().Instantiate(*bar, &The::UIWorld->transform());
    _uiHealthBar = copy->GetComponent<UIUnitHealthBar>();
    if (_uiHealthBar) _uiHealthBar->SetupHealthBar(this);
}

void Unit::ModifyHealth(float value) {
    const int32_t change = RoundToHealth(value);
    const int32_t maxHealth = RoundToHealth(GetFinalStatValue(EffectType::MaxHealth));
    // Summed in 64 bits, since a saturated change added to the current health could overflow 32
    // bits. With 80 of 100 health, +50 ends at 100 and -200 ends at 0.
    int64_t next = static_cast<int64_t>(_health) + change;
    if (next > maxHealth) next = maxHealth;
    if (next < 0) next = 0;
    const int32_t health = static_cast<int32_t>(next);
    if (health != _health) {
        _health = health;
        // Raised only when the whole number changed, and before the death check, which reads
        // _health again and so sees what a listener did to it.
        onHealthChanged.Invoke(static_cast<float>(_health));
    }
    // Healing brings a unit back (the player's respawn heals from 0); death runs once per life.
    if (_health > 0) {
        _dead = false;
    } else if (!_dead) {
        // Set before OnKilled so that a listener changing health again can't start a second death.
        _dead = true;
        OnKilled();
    }
}

// Bypasses ModifyHealth, so onHealthChanged isn't raised; the death is announced through OnKilled
// alone.
void Unit::ForceKill() {
    if (_health <= 0) return;
    _health = 0;
    _dead = true;
    OnKilled();
}

// Catches a unit whose health was brought to 0 by a direct write, as OnStatusEffectDeactivate can
// do, where no death handling ran.
void Unit::CheckState() {
    if (_health > 0 || _dead) return;
    _dead = true;
    OnKilled();
}

// Callers set health to 0 first, so listeners already see the unit as unavailable; UnitArea relies
// on this to leave it out of the new formation.
void Unit::OnKilled() {
    if (onKilled.HasListeners()) onKilled.Invoke(this);
    if (_combat) _combat->OnKilled();
    GameEvents::OnUnitDied.Invoke(this);
    PlaySound(true);
}

void Unit::PlaySound(bool death) {
    if (!The::Sounds) return;
    const Engine::AssetRef<SoundEffect>& sound = death ? The::Sounds->unitDead : The::Sounds->unitTakeDamage;
    if (sound) sound->Play3D(transform().position(), 1.0f);
}

void Unit::DisplayDamageNumbers(int32_t damageTaken) {
    // The random sideways shift keeps the numbers of quick successive hits from covering each
    // other.
    const Engine::Vector3 position = GetPosition(CharacterBody::Bone::Root) + Engine::Vector3::up() * 2.5f +
                                     Engine::Vector3::right() * Engine::Random::Range(-0.5f, 0.5f);
    WorldText::Spawn(std::to_string(damageTaken), position, Engine::Color::white(), 5.0f, std::string(),
                     false);
}

void Unit::Attack(Ability* ability, ITargetable* target) {
    (void)ability;
    (void)target;
}

Engine::Vector3 Unit::GetPosition(CharacterBody::Bone bodyPart) {
    (void)bodyPart;
    return transform().position();
}

float Unit::GetRadius() {
    return _data ? _data->sizeRadius : 0.0f;
}

Engine::Vector3 Unit::GetAttackPosition() {
    if (attackPoint) return attackPoint->position();
    return transform().position() + Engine::Vector3::up() + transform().forward();
}

bool Unit::CanUseAbilities() {
    return !HasActiveEffect(EffectType::Stun);
}

void Unit::OnTargeted(Unit* unit) {
    (void)unit;
}

int32_t Unit::GetPriority() {
    return 1;
}

bool Unit::CanBeTargeted() {
    return _hasCollider;
}

bool Unit::CanAutoDeaggro() {
    return true;
}

StrategyManager::Territory Unit::CurrentTerritory() {
    return _currentTerritory.empty() ? StrategyManager::Territory::Invalid : _currentTerritory.front();
}

void Unit::ApplyAggro(ITargetable* from, int32_t amount) {
    if (_combat) _combat->AddAggro(from, amount);
}

bool Unit::FitsCondition(ApplyCondition condition) {
    // A unit without a combat component counts as not engaged.
    const bool hasTarget = _combat && _combat->HasTarget();
    switch (condition) {
    case ApplyCondition::None:
        return IsAvailable();
    case ApplyCondition::DefendingNonEngaged:
        return !hasTarget;
    case ApplyCondition::DefendingNonEngagedNonFullHealth:
        // Compared with the rounded maximum because health is a whole number: with a maximum of
        // 100.4, a unit at 100 is at full health.
        return !hasTarget && _health < RoundToHealth(GetFinalStatValue(EffectType::MaxHealth));
    }
    return false;
}

void Unit::SetOrders(StrategyManager::Orders order, bool invokeDisplay) {
    _orders = order;
    // The order is stored either way; the flag only controls the display. Anything other than
    // Attack is shown as Defence.
    if (!invokeDisplay || !onStatusChanged.HasListeners()) return;
    onStatusChanged.Invoke(order == StrategyManager::Orders::Attack ? UnitStatusDisplay::Status::Attack
                                                                    : UnitStatusDisplay::Status::Defence);
}

// Switches the whole team to attack, not just this unit. A unit that ignores team orders doesn't
// rally the others either.
void Unit::CheckCallTeamOnAttacked() {
    if (_ignoreTeamOrders) return;
    if (The::Strategy) The::Strategy->SetOrders(GetTeamId(), StrategyManager::Orders::Attack);
}

void Unit::GameUpdate(float deltaTime) {
    // Statuses stop advancing while the unit is dead.
    if (_health <= 0) return;
    if (_combat) _combat->GameUpdate(deltaTime);
    bool anyEnded = false;
    // Indexing stays valid if an update appends a status and the vector reallocates. Removal waits
    // until after the loop so that no entry shifts and gets skipped.
    for (size_t i = 0; i < _statusEffects.size(); ++i) {
        _statusEffects[i]->GameUpdate(deltaTime);
        anyEnded = anyEnded || !_statusEffects[i]->Active();
    }
    if (anyEnded) UnitEffectsManager::RemoveUnrevivable(_statusEffects);
    // Team 0 never rallies itself this way; for other teams a defender that has found a target
    // does it.
    if (GetTeamId() != 0 && _combat && _combat->HasTarget() && _orders == StrategyManager::Orders::Defend)
        CheckCallTeamOnAttacked();
}

// The damage pipeline, receiver side.

EffectResult Unit::ApplyEffects(std::span<const Effect> effects) {
    EffectResult result;
    // A dead or unconfigured unit returns the default result, with no receiver set.
    if (!IsAvailable() || !_data) return result;
    int32_t damageTotal = 0;
    for (const Effect& effect : effects) {
        for (EffectType stat : effect.targetStats) {
            if (!effect.CanEffect(*_data)) continue;
            ApplyEntry(effect, stat, damageTotal);
        }
    }
    // Numbers and sound come once per call: two effects dealing 30 and 20 show a single 50.
    if (damageTotal > 0) {
        DisplayDamageNumbers(damageTotal);
        PlaySound(false);
    }
    result.damageTaken = damageTotal;
    result.receiver = this;
    // Points at the live list, not a copy, so it must not outlive the unit.
    result.statusEffects = &_statusEffects;
    return result;
}

void Unit::ApplyEntry(const Effect& effect, EffectType stat, int32_t& damageTotal) {
    const bool asStatus = effect.application == EffectApplication::ApplyAsStatus;
    switch (stat) {
    case EffectType::DealDamage: {
        // The damage comes later: each tick returns through OnStatusEffectTick as an instant
        // effect and takes the branch below.
        if (asStatus) {
            ApplyStatusEffect(effect);
            return;
        }
        float value = UnitEffectsManager::ReceiveEffect(effect, GetAllEffects());
        // Overkill is cut off, so a hit of 50 on 30 health counts as 30, both in the number shown
        // and in the caster's lifesteal.
        if (value > static_cast<float>(_health)) value = static_cast<float>(_health);
        const int32_t damage = RoundToHealth(value);
        ModifyHealth(static_cast<float>(-damage));
        damageTotal += damage;
        return;
    }
    case EffectType::Heal: {
        if (asStatus) {
            ApplyStatusEffect(effect);
            return;
        }
        const float value = UnitEffectsManager::ReceiveEffect(effect, GetAllEffects());
        ModifyHealth(static_cast<float>(RoundToHealth(value)));
        return;
    }
    case EffectType::MaxHealth: {
        // The status goes first, because ModifyHealth clamps to the current maximum and would
        // swallow the gain. With a base of 100 and a factor of 1.2, the maximum becomes 120 and a
        // unit at 80 rises by 20 to 100.
        ApplyStatusEffect(effect);
        const float baseMax = GetOriginalStatValue(EffectType::MaxHealth);
        ModifyHealth(effect.NumericOperation(baseMax) - baseMax);
        return;
    }
    default:
        // Other stats exist only as statuses; an instant effect on them is dropped by
        // ApplyStatusEffect.
        ApplyStatusEffect(effect);
        return;
    }
}

void Unit::ApplyStatusEffect(const Effect& effect) {
    if (!IsAvailable() || effect.application == EffectApplication::Instant) return;
    // A non-empty uid is first offered to the statuses already held, and true means one absorbed
    // it. Effects without a uid each get their own entry.
    if (!effect.uid.empty() && UnitEffectsManager::StackEffect(effect.uid, effect, _statusEffects)) return;
    _statusEffects.push_back(std::make_unique<StatusEffect>(this, effect, StatusEffectRequirement::None));
}

// The caster side after a hit.

void Unit::ApplyFeedbackResult(Ability* ability, const EffectResult& result) {
    // A caster that died while its hit was on the way stays dead: no lifesteal on a corpse.
    if (!IsAvailable()) return;
    // Size and availability are read again on each pass, since feedback changes health and can run
    // listeners.
    for (size_t i = 0; i < _statusEffects.size() && IsAvailable(); ++i) {
        if (_statusEffects[i]->Active()) ApplyEffectFromFeedback(result, _statusEffects[i]->Data());
    }
    if (!ability || !ability->Data()) return;
    for (const Effect& effect : ability->Data()->effectsForApplying()) {
        if (!IsAvailable()) return;
        ApplyEffectFromFeedback(result, effect);
    }
}

void Unit::ApplyEffectFromFeedback(const EffectResult& result, const Effect& effect) {
    const float damage = static_cast<float>(result.damageTaken);
    const bool additive = effect.operationType == StatOperation::Additive;
    // Only a hit that reached a receiver can have killed it.
    Unit* receiver = result.receiver.Get();
    // The damage test keeps a target that was already dead from counting as a kill.
    const bool killedIt = receiver && !receiver->IsAvailable() && result.damageTaken > 0;
    for (EffectType stat : effect.targetStats) {
        switch (stat) {
        case EffectType::LifeStealDmg:
            // Uses the health really removed: 40 damage with a factor of 0.25 heals 10.
            ModifyHealth(additive ? effect.value + damage : effect.value * damage);
            break;
        case EffectType::LifeStealMaxHp: {
            const float maxHealth = GetFinalStatValue(EffectType::MaxHealth);
            ModifyHealth(additive ? maxHealth + effect.value : maxHealth * effect.value);
            break;
        }
        case EffectType::HealOnKill:
            if (killedIt) ModifyHealth(effect.value);
            break;
        case EffectType::ConvertOnKill:
            // The effect's own unit filter is checked against the victim, so some victims can be
            // excluded from conversion.
            if (killedIt && receiver->CanBeResurrected() && receiver->Data() &&
                effect.CanEffect(*receiver->Data()) && The::LevelController) {
                // Creates a fresh unit of the victim's kind where it fell, on the caster's team
                // and with the caster's orders; the victim itself is left as it is.
                The::LevelController->CreateUnit(GetTeamId(), receiver->UID(),
                                                 receiver->transform().position(), _orders,
                                                 UnitBehaviourTree::BehaviourType::Unset);
            }
            break;
        default:
            break;
        }
    }
}

// Looks only at the unit's own statuses, so a team-wide stun doesn't reach CanUseAbilities.
bool Unit::HasActiveEffect(EffectType type) const {
    for (const auto& status : _statusEffects) {
        if (status->Active() && status->Lists(type)) return true;
    }
    return false;
}

bool Unit::CanBeResurrected() {
    for (const auto& status : _statusEffects) {
        // Active() isn't tested: an ended status still in the list blocks resurrection too.
        if (status->Data().uid == kSummonSickness) return false;
    }
    return true;
}

void Unit::OnStatusEffectGained(StatusEffect& status) {
    (void)status;
}

void Unit::OnStatusEffectDeactivate(StatusEffect& status) {
    for (EffectType stat : status.Data().targetStats) {
        if (stat == EffectType::SummonSickness) {
            // The end of this status is the end of the unit's life.
            ForceKill();
        } else if (stat == EffectType::MaxHealth) {
            // Relies on the status being inactive by now, or its bonus would still count. When the
            // maximum falls from 120 to 100, health of 110 drops to 100 and health of 90 stays.
            const float maxHealth = GetFinalStatValue(EffectType::MaxHealth);
            if (maxHealth < static_cast<float>(_health)) _health = std::max(0, RoundToHealth(maxHealth));
        }
    }
}

void Unit::OnStatusEffectTick(StatusEffect& status) {
    // One buffer for every tick: the copy reuses its storage.
    _tickEffect = status.Data();
    // Left as a status, ApplyEntry would store the effect again instead of dealing its damage or
    // healing.
    _tickEffect.application = EffectApplication::Instant;
    ApplyEffects(std::span<const Effect>(&_tickEffect, 1));
}

// Destroys the ended statuses, so it must not run while _statusEffects is being walked.
void Unit::RemoveInactiveStatusEffects() {
    std::erase_if(_statusEffects,
                  [](const std::unique_ptr<StatusEffect>& status) { return !status->Active(); });
}
