/*
 * Drives a unit's fighting: each GameUpdate settles on a target, then advances the abilities and
 * starts those that can be cast at it. A target comes from an outside suggestion, from the aggro
 * list, or from a search around the unit, in that order. Abilities call back through PlayAbility
 * and ApplyFeedbackResult, which pass the news on to the unit. The squared distance to the target
 * is shared state, refreshed by the range checks and SetTarget and read when abilities are tried.
 */
#include "game/combat/CombatComponent.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/ai/AIUnit.h"
#include "game/combat/Ability.h"
#include "game/combat/AuraAbility.h"
#include "game/combat/CombatInstance.h"
#include "game/combat/SummonAbility.h"
#include "game/combat/Unit.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"

std::array<Engine::Collider*, 20> CombatComponent::targets{};

CombatComponent::CombatComponent() = default;
CombatComponent::~CombatComponent() = default;

void CombatComponent::Setup(Unit* unit) {
    _unit = unit;
    const UnitData* data = unit ? unit->Data() : nullptr;
    if (!data) return;
    // Without a database each id below is reported as unknown and the unit ends up with no
    // abilities.
    const AbilityDatabase* database = The::Resources && The::Resources->database
                                          ? The::Resources->database->abilities.get()
                                          : nullptr;
    for (const std::string& id : data->abilities) {
        Engine::AssetRef<AbilityData> ability;
        if (database) {
            auto found = database->map.find(id);
            if (found != database->map.end()) ability = found->second;
        }
        if (!ability) {
            // One bad id in authored data should not leave the unit without its other abilities.
            Engine::Log::Error("Combat", "unit \"" + unit->UID() + "\" names unknown ability \"" + id +
                                             "\"; skipped");
            continue;
        }
        AddAbility(id, std::move(ability));
    }
}

void CombatComponent::AddAbility(const std::string& abilityId, Engine::AssetRef<AbilityData> data) {
    if (!data) return;
    // Read before the branches, because each of them moves the data into the new ability.
    const AbilityData::Type type = data->type;
    if (type == AbilityData::Type::Aura) {
        _abilities.push_back(std::make_shared<AuraAbility>(abilityId, std::move(data), this));
    } else if (type == AbilityData::Type::Summon) {
        _abilities.push_back(std::make_shared<SummonAbility>(abilityId, std::move(data), this));
    } else {
        _abilities.push_back(std::make_shared<Ability>(abilityId, std::move(data), this));
    }
}

// Only queued: the call may come from a cast while UseAbilities walks the list. The ability goes
// at the end of that walk and can still act until then.
void CombatComponent::RemoveAbility(const std::string& id) {
    _abilitiesToRemove.push_back(id);
}

void CombatComponent::PlayAbility(Ability* ability, ITargetable* target) {
    if (Unit* unit = _unit.Get()) unit->Attack(ability, target);
}

Unit* CombatComponent::GetUnit() const {
    return _unit.Get();
}

void CombatComponent::GameUpdate(float deltaTime) {
    if (!_unit) return;
    // Taken before the target search, so that CheckIfEngaged can compare both sides of it.
    // Swapping one live target for another within an update is no change, and the aggro list
    // survives it.
    const bool wasEngaged = HasTarget();
    LookForTarget();
    CheckIfEngaged(wasEngaged);
    UseAbilities(deltaTime);
    if (_targetLookingTimer > 0.0f) _targetLookingTimer -= deltaTime;
}

bool CombatComponent::HasTarget() const {
    ITargetable* target = _target.Get();
    return target && target->IsAvailable();
}

bool CombatComponent::IsInAttackRange() {
    return HasTarget() && InAttackRange();
}

// Uses the longest range among the abilities, so being in range does not mean that each ability
// reaches. The range helper also receives the shared squared distance to fill in.
bool CombatComponent::InAttackRange() {
    ITargetable* target = _target.Get();
    Unit* unit = _unit.Get();
    if (!target || !unit) return false;
    return GameUtils::IsInRangeWithRadius(unit, target, GetAbilityRange(), _sqrDistanceToTarget);
}

bool CombatComponent::InDeAggroRange() {
    ITargetable* target = _target.Get();
    if (!target) return false;
    const Engine::Vector3 a = target->GetPosition(CharacterBody::Bone::Root);
    const Engine::Vector3 b = transform().position();
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    _sqrDistanceToTarget = dx * dx + dy * dy + dz * dz;
    const float radius = GetDeAggroRadius();
    // Squares are compared to spare a root: an offset of (3, 0, 4) gives 25, which is inside a
    // radius of 6 because 25 <= 36.
    return _sqrDistanceToTarget <= radius * radius;
}

float CombatComponent::GetAbilityRange() const {
    // Starts at the lowest float so that any real range replaces it; with no abilities that value
    // is returned, not zero.
    float range = std::numeric_limits<float>::lowest();
    for (const auto& ability : _abilities) range = std::max(range, ability->Range());
    return range;
}

float CombatComponent::GetAggroRadius() const {
    const Unit* unit = _unit.Get();
    return unit && unit->Data() ? unit->Data()->aggroOnRadius : 0.0f;
}

float CombatComponent::GetDeAggroRadius() const {
    const Unit* unit = _unit.Get();
    return unit && unit->Data() ? unit->Data()->aggroOffRadius : 0.0f;
}

Engine::Vector3 CombatComponent::GetTargetPosition() const {
    ITargetable* target = _target.Get();
    return target ? target->GetPosition(CharacterBody::Bone::Root) : Engine::Vector3();
}

void CombatComponent::AddAggro(ITargetable* attacker, int32_t amount) {
    Unit* unit = _unit.Get();
    // Hits from the unit's own team build no aggro, so friendly effects cannot turn it against an
    // ally.
    if (!attacker || !unit || attacker->GetTeamId() == unit->GetTeamId()) return;
    for (AggroEntry& entry : _aggro) {
        if (entry.first.Get() == attacker) {
            // Amounts add up per attacker: 10 and then 5 leave one entry of 15.
            entry.second += static_cast<float>(amount);
            return;
        }
    }
    _aggro.emplace_back(Engine::Ref<ITargetable>(attacker), static_cast<float>(amount));
}

void CombatComponent::ApplyFeedbackResult(Ability* ability, const EffectResult& result) {
    if (Unit* unit = _unit.Get()) unit->ApplyFeedbackResult(ability, result);
}

void CombatComponent::OnKilled() {
    _aggro.clear();
    _target = nullptr;
    // Kill rather than Cancel, since an aura must also end its effector.
    for (const auto& ability : _abilities) ability->Kill();
}

void CombatComponent::OnUnitMove() {
    for (const auto& ability : _abilities) {
        if (ability->IsActive() && ability->Interruptable()) ability->Cancel();
    }
}

bool CombatComponent::CanTarget(ITargetable* target) {
    if (!CombatInstance::combatInitiated) return false;
    Unit* unit = _unit.Get();
    if (!unit || !target) return false;
    const bool otherTeam = target->GetTeamId() != unit->GetTeamId();
    // For team 0 without Attack orders, an AI unit picks nobody, while anything else may pick any
    // other team without asking CanBeTargeted here.
    if (unit->GetTeamId() == 0 && unit->Orders() != StrategyManager::Orders::Attack) {
        // The player's own unit and buildings keep Defend orders yet still fight back.
        if (dynamic_cast<AIUnit*>(unit)) return false;
        return otherTeam;
    }
    return otherTeam && target->CanBeTargeted();
}

void CombatComponent::SetTarget(ITargetable* target) {
    _target = target;
    Unit* unit = _unit.Get();
    if (!target || !unit) return;
    const Engine::Vector3 a = unit->GetPosition(CharacterBody::Bone::Root);
    const Engine::Vector3 b = target->GetPosition(CharacterBody::Bone::Root);
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    // Computed at once so that UseAbilities has the distance to the new target within the same
    // update.
    _sqrDistanceToTarget = dx * dx + dy * dy + dz * dz;
    target->OnTargeted(unit);
}

void CombatComponent::ResetTarget() {
    ITargetable* target = _target.Get();
    // The dropped target loses its aggro too; otherwise FindAggroTarget could choose it again
    // straight away.
    std::erase_if(_aggro, [target](const AggroEntry& entry) { return entry.first.Get() == target; });
    _target = nullptr;
}

// A unit that may deaggro by itself holds on until the target leaves the wider or narrower
// aggroOffRadius; others let go as soon as it is beyond attack range.
bool CombatComponent::CanDeaggro() {
    Unit* unit = _unit.Get();
    if (unit && unit->CanAutoDeaggro()) return !InDeAggroRange();
    return !InAttackRange();
}

bool CombatComponent::IsHighestAggro() const {
    const AggroEntry* top = nullptr;
    for (const AggroEntry& entry : _aggro) {
        ITargetable* who = entry.first.Get();
        if (!who || !who->IsAvailable()) continue;
        if (!top || entry.second > top->second) top = &entry;
    }
    // An empty list keeps the current target. If the target has 10 and another attacker reaches
    // 12, the answer is false; it is also false for a target found by sight once someone else has
    // an entry. On a tie the earlier entry counts as the top.
    return !top || top->first.Get() == _target.Get();
}

// Each step runs only if the one before left no target, so attackers are preferred to bystanders.
void CombatComponent::LookForTarget() {
    CheckIfTargetStillAvailable();
    if (!_target) FindAggroTarget();
    if (!_target) FindNewTarget();
}

void CombatComponent::CheckIfTargetStillAvailable() {
    ITargetable* suggested = SuggestedTarget.Get();
    if (suggested && suggested->IsAvailable()) {
        SetTarget(suggested);
        // Older grudges are cleared before the suggestion gets its own amount, or a stronger rival
        // could unseat it in the checks just below. A suggestion that is not yet available stays
        // stored for a later update.
        _aggro.clear();
        AddAggro(suggested, SUGGESTED_TARGET_AGGRO);
        SuggestedTarget = nullptr;
    }
    ITargetable* target = _target.Get();
    if (!target) return;
    // A fresh suggestion must pass these tests as well. CanDeaggro also refreshes the shared
    // distance, so a target that is kept has a current one when abilities are tried.
    if (!target->IsAvailable() || !target->CanBeTargeted() || CanDeaggro() || !IsHighestAggro())
        ResetTarget();
}

void CombatComponent::FindAggroTarget() {
    // Dead and vanished attackers go first, so the top entry chosen below always has a target to
    // hand to SetTarget.
    std::erase_if(_aggro, [](const AggroEntry& entry) {
        ITargetable* who = entry.first.Get();
        return !who || !who->IsAvailable();
    });
    const AggroEntry* top = nullptr;
    for (const AggroEntry& entry : _aggro) {
        if (!top || entry.second > top->second) top = &entry;
    }
    if (top) SetTarget(top->first.Get());
}

void CombatComponent::FindNewTarget() {
    if (_targetLookingTimer > 0.0f) return;
    Unit* unit = _unit.Get();
    if (!unit) return;
    const Engine::Vector3 origin = unit->GetPosition(CharacterBody::Bone::Root);
    const int count = Engine::Physics::OverlapSphereNonAlloc(origin, GetAggroRadius(), targets.data(),
                                                             static_cast<int>(targets.size()),
                                                             GameUtils::GetDefaultTargetLayer());
    // Returning here leaves the timer alone, so an empty search is repeated on the next update.
    if (count <= 0) return;
    ITargetable* candidate = nullptr;
    int32_t bestPriority = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        Engine::Collider* collider = targets[static_cast<size_t>(i)];
        ITargetable* target = collider ? collider->gameObject().GetComponent<ITargetable>() : nullptr;
        if (!target || !target->IsAvailable() || !CanTarget(target)) continue;
        const int32_t priority = target->GetPriority();
        if (priority < bestPriority) continue;
        const Engine::Vector3 p = target->GetPosition(CharacterBody::Bone::Root);
        const float dx = p.x - origin.x, dy = p.y - origin.y, dz = p.z - origin.z;
        const float distance = dx * dx + dy * dy + dz * dz;
        // Priority beats distance, and distance only breaks ties. Given priority 1 at squared
        // distance 9, then 2 at 25, then 2 at 16, the third wins. Since the best priority starts
        // at 0, negative ones are never chosen.
        if (priority > bestPriority || distance < bestDistance) {
            candidate = target;
            bestPriority = priority;
            bestDistance = distance;
        }
    }
    if (candidate) SetTarget(candidate);
    // The random wait keeps units that started together from all searching in the same frame.
    _targetLookingTimer = Engine::Random::Range(0.5f, 1.0f);
}

void CombatComponent::CheckIfEngaged(bool wasEngaged) {
    const bool engaged = HasTarget();
    if (engaged != wasEngaged) ToggleEngaged(engaged);
}

void CombatComponent::ToggleEngaged(bool engaged) {
    // Once the fight is over old attackers are forgotten; entering a fight needs no step here.
    if (!engaged) _aggro.clear();
}

void CombatComponent::UseAbilities(float deltaTime) {
    Unit* unit = _unit.Get();
    // By index: a cast may add abilities to the list.
    for (size_t i = 0; i < _abilities.size(); ++i) {
        // The pointer survives growth of the list, which moves the shared pointers but not the
        // abilities they own.
        Ability* ability = _abilities[i].get();
        // Runs even when the unit may not use abilities, so cooldowns go on and casts already
        // begun can finish.
        ability->GameUpdate(deltaTime);
        if (!unit || !unit->CanUseAbilities()) continue;
        // Read again for each ability, because the cast just completed may have removed the
        // target.
        ITargetable* target = _target.Get();
        if (ability->CanActivate(target, _sqrDistanceToTarget)) ability->Activate(target);
    }
    // Erasing inside the loop would shift the indexes and skip an ability.
    RemoveNoLongerUsableAbilities();
}

void CombatComponent::RemoveNoLongerUsableAbilities() {
    if (_abilitiesToRemove.empty()) return;
    for (const std::string& id : _abilitiesToRemove) {
        // Each queued id removes the first match only. The ability is killed before it is erased,
        // so that whatever it left in the scene can be ended while it still exists.
        auto found = std::find_if(_abilities.begin(), _abilities.end(),
                                  [&id](const std::shared_ptr<Ability>& a) { return a->UID() == id; });
        if (found == _abilities.end()) continue;
        (*found)->Kill();
        _abilities.erase(found);
    }
    _abilitiesToRemove.clear();
}
