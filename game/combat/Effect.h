#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "game/combat/CombatEnums.h"

struct UnitData;

// One damage, heal, buff or rule, always copied by value. A value-initialised Effect has every
// field zero or empty, which is what a failed status-effect search yields.
struct Effect {
    std::string uid;
    std::vector<EffectType> targetStats;
    StatOperation operationType = StatOperation::Additive;
    EffectApplication application = EffectApplication::Instant;
    ValueType valueType = ValueType::Single;
    float value = 0.0f;
    Engine::Vector2 valueRange;
    float duration = 0.0f;
    float tickTime = 0.0f;
    UnitCategory effectedCategories = static_cast<UnitCategory>(0);
    Race specifiedRace = static_cast<Race>(0);
    UnitType specifiedUnit = UnitType::None;
    bool chance = false;
    float effectChance = 0.0f;
    Stacking stacking = Stacking::Ignore;

    // The receiver's filters, then the chance: every call with chance set draws anew.
    bool CanEffect(const UnitData& data) const;
    float Evaluate(EffectType effect, float originalValue) const;
    float NumericOperation(float originalValue) const;
    // Takes what a status needs from `from`; the filters and the chance stay as they are.
    void Copy(const Effect& from);
    bool Lists(EffectType type) const;
};
