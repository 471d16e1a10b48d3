#include "game/combat/Ability.h"

#include "engine/core/Random.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/ITargetable.h"
#include "game/combat/Unit.h"
#include "game/combat/UnitEffectsManager.h"

Ability::Ability(std::string uid, Engine::AssetRef<AbilityData> data, CombatComponent* combat)
    : _uid(std::move(uid)), _data(std::move(data)), _combat(combat) {}

Unit* Ability::Caster() const {
    return _combat ? _combat->GetUnit() : nullptr;
}

void Ability::GameUpdate(float deltaTime) {
    // Filled in by its own issue.
    (void)deltaTime;
}

void Ability::ApplyEffects(ITargetable* target) {
    if (!target || !target->IsAvailable() || !_data) return;
    Unit* caster = Caster();
    target->ApplyAggro(caster, _data->aggro);
    const std::vector<Effect>& effects = _data->effectsForApplying();
    // Element-wise copy keeps the buffers' storage from the last hit.
    _scaledEffects.resize(effects.size());
    for (size_t i = 0; i < effects.size(); ++i) _scaledEffects[i] = effects[i];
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
        if (effect.valueType == ValueType::Range)
            effect.value = Engine::Random::Range(effect.valueRange.x, effect.valueRange.y);
        for (EffectType stat : effect.targetStats) {
            if (stat != EffectType::DealDamage) continue;
            const float damage = caster ? caster->GetFinalStatValue(EffectType::Damage) : 0.0f;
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
