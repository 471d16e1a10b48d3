/*
 * Filters receivers and does the arithmetic of one effect. CanEffect decides whether a unit's data
 * qualifies, while Evaluate and NumericOperation fold the value into a number by adding or
 * multiplying.
 */
#include "game/combat/Effect.h"

#include "engine/core/Random.h"
#include "game/foundation/data/UnitData.h"

#include <algorithm>

bool Effect::CanEffect(const UnitData& data) const {
    if (static_cast<int32_t>(specifiedRace) != 0 && !HasAnyFlag(specifiedRace, data.race)) return false;
    // A zero race and UnitType::None skip their tests, but the categories have no such exemption:
    // the receiver must share a flag.
    if (!HasAnyFlag(effectedCategories, data.unitCategory)) return false;
    if (specifiedUnit != UnitType::None && !HasAnyFlag(specifiedUnit, data.type)) return false;
    if (chance) return Engine::Random::value() <= effectChance;
    return true;
}

float Effect::Evaluate(EffectType effect, float originalValue) const {
    float result = originalValue;
    // There is no break, so a stat listed twice counts twice: multiplying by 1.5 turns 100 into
    // 225.
    for (EffectType stat : targetStats) {
        if (stat != effect) continue;
        if (operationType == StatOperation::Multiplicative) {
            result *= value;
        } else {
            result += value;
        }
    }
    return result;
}

float Effect::NumericOperation(float originalValue) const {
    return operationType == StatOperation::Multiplicative ? value * originalValue : value + originalValue;
}

// valueType and valueRange also keep their old contents here.
void Effect::Copy(const Effect& from) {
    uid = from.uid;
    targetStats = from.targetStats;
    operationType = from.operationType;
    value = from.value;
    duration = from.duration;
    application = from.application;
    tickTime = from.tickTime;
    stacking = from.stacking;
}

bool Effect::Lists(EffectType type) const {
    return std::find(targetStats.begin(), targetStats.end(), type) != targetStats.end();
}
