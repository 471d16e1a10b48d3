/*
 * Keeps a list of status effects for each team, and works out what effects do to damage. AddEffect
 * first tries to merge a named effect into a status already in the team's list and appends a new
 * status otherwise. GameUpdate then ages the statuses and prunes the ended ones. Readers go
 * through ForEachStatus, which passes on the statuses whose order requirement and data both accept
 * the unit. The static damage functions work on their arguments alone and never touch the team
 * lists.
 */
#include "game/combat/UnitEffectsManager.h"

#include "game/combat/Unit.h"
#include "game/foundation/core/The.h"
#include "game/foundation/scenes/CoreSceneManager.h"

#include <algorithm>

void UnitEffectsManager::OnEnable() {
    if (The::CoreSceneManager) The::CoreSceneManager->SubscribeForUpdate(this);
}

void UnitEffectsManager::OnDisable() {
    if (The::CoreSceneManager) The::CoreSceneManager->UnsubscribeForUpdate(this);
}

std::unique_ptr<StatusEffect> UnitEffectsManager::ToStatusEffect(const Effect& effect,
                                                                 StatusEffectRequirement requirement) {
    return std::make_unique<StatusEffect>(nullptr, effect, requirement);
}

void UnitEffectsManager::AddEffect(int32_t team, const Effect& effect, StatusEffectRequirement requirement) {
    // The lookup creates an empty list on a team's first effect. From then on GetStatusList
    // returns true for that team, even after its last status is pruned. When stacking succeeds,
    // `requirement` is not passed on: the existing status takes only the new effect.
    StatusList& list = teamEffects[team];
    // A named effect that no status took is added like an unnamed one.
    if (!effect.uid.empty() && StackEffect(effect.uid, effect, list)) return;
    list.push_back(ToStatusEffect(effect, requirement));
}

bool UnitEffectsManager::ActsOn(const StatusEffect& status, const Unit& unit) {
    // Orders are checked before the data, so a status refused for the unit's orders never reaches
    // CanEffect.
    if (!RequirementCheck(status, unit)) return false;
    const UnitData* data = unit.Data();
    return data && status.Data().CanEffect(*data);
}

bool UnitEffectsManager::GetStatusList(int32_t team, const Unit& unit, std::vector<StatusEffect*>& out) {
    out.clear();
    // The pointers are borrowed from the team list. They survive later additions, since the list
    // holds each status by unique_ptr, but not the pruning at the end of GameUpdate, so fetch them
    // anew instead of storing them.
    return ForEachStatus(team, unit, [&out](StatusEffect& status) { out.push_back(&status); });
}

bool UnitEffectsManager::RequirementCheck(const StatusEffect& status, const Unit& unit) {
    switch (status.Requirement()) {
    case StatusEffectRequirement::DefendOrder:
        return unit.Orders() == StrategyManager::Orders::Defend;
    case StatusEffectRequirement::AttackOrder:
        return unit.Orders() == StrategyManager::Orders::Attack;
    case StatusEffectRequirement::None:
        return true;
    }
    return true;
}

void UnitEffectsManager::GameUpdate(float deltaTime) {
    for (auto& [team, list] : teamEffects) {
        // Pruning waits until the whole list has been ticked, because erasing here would shift the
        // statuses under the index. A status that ends in this pass can still be dropped in the
        // same update.
        for (size_t i = 0; i < list.size(); ++i) list[i]->GameUpdate(deltaTime);
        RemoveUnrevivable(list);
    }
}

void UnitEffectsManager::RemoveUnrevivable(StatusList& list) {
    // Stacking revives only Refresh and Upgrade statuses of a uid; "summon_sickness" stays as the
    // mark that keeps a body from being raised.
    std::erase_if(list, [](const std::unique_ptr<StatusEffect>& status) {
        if (status->Active()) return false;
        const Effect& data = status->Data();
        if (data.uid == "summon_sickness") return false;
        // StackEffect can't return an unnamed or Ignore status to use, so keeping it would only
        // grow the list. An ended Refresh or Upgrade status stays, and the next effect with its
        // uid restarts it instead of adding a second one.
        return data.uid.empty() || data.stacking == Stacking::Ignore;
    });
}

bool UnitEffectsManager::StackEffect(const std::string& uid, const Effect& newEffect, StatusList& list) {
    for (auto& status : list) {
        // The stacking rule of the status already in the list decides, not that of the new effect.
        // A match with another rule doesn't end the search, so a later status of the same uid may
        // still take the effect. Ended statuses count as matches too.
        const Effect& existing = status->Data();
        if (existing.uid != uid) continue;
        if (existing.stacking == Stacking::Refresh) {
            status->RefreshDuration();
            return true;
        }
        if (existing.stacking == Stacking::Upgrade) {
            // Only a strictly larger value replaces the effect: over an existing 5, a new 8
            // upgrades, while a 5 or a 3 just restarts the duration.
            if (existing.value < newEffect.value) {
                status->Upgrade(newEffect);
            } else {
                status->RefreshDuration();
            }
            return true;
        }
    }
    return false;
}

float UnitEffectsManager::ReceiveEffect(const Effect& effect, std::span<StatusEffect* const> statusEffects) {
    if (effect.Lists(EffectType::DealDamage)) return ModifyReceiveDamage(effect, statusEffects);
    return effect.value;
}

float UnitEffectsManager::ModifyReceiveDamage(const Effect& effect,
                                              std::span<StatusEffect* const> statusEffects) {
    // Armour is applied in list order to what is left of the hit, so the order matters. A hit of
    // 20 against additive 5 and then multiplicative 0.2 goes to 15 and then 12; with the two
    // swapped it goes to 16 and then 11.
    float damage = effect.value;
    for (StatusEffect* status : statusEffects) {
        if (!status->Active()) continue;
        const Effect& armour = status->Data();
        if (!armour.Lists(EffectType::Armor)) continue;
        // An additive armour absorbs its value; a multiplicative one that share of the hit.
        float absorbed =
            armour.operationType == StatOperation::Multiplicative ? damage * armour.value : armour.value;
        // Negative armour counts as none, so it can't add to the hit.
        if (absorbed < 0.0f) absorbed = 0.0f;
        damage -= absorbed;
        // Armour only stops a hit: one that absorbs more than the hit must not heal.
        if (damage < 0.0f) damage = 0.0f;
    }
    return damage;
}

void UnitEffectsManager::ModifyEffect(Effect& effect, std::span<const Effect> effects) {
    if (effect.Lists(EffectType::DealDamage)) ModifyDealDamage(effect, effects);
}

void UnitEffectsManager::ModifyDealDamage(Effect& effect, std::span<const Effect> effects) {
    for (const Effect& modifier : effects) {
        if (modifier.targetStats.empty()) continue;
        // Modifiers chain on the running value in their given order: 10 with +5 and then x2 gives
        // 30, the other way round 25. A modifier that lists Damage twice is applied twice.
        for (EffectType stat : modifier.targetStats) {
            if (stat != EffectType::Damage) continue;
            effect.value = EvaluateEffectValue(effect.value, modifier.value, modifier.operationType);
        }
    }
}

float UnitEffectsManager::EvaluateEffectValue(float original, float modifier, StatOperation operation) {
    // A multiplicative modifier is the whole factor, so 1.2 adds a fifth. This differs from
    // armour, where the value is the share taken away.
    return operation == StatOperation::Multiplicative ? original * modifier : original + modifier;
}
