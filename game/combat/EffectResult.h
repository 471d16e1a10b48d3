#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/Object.h"

class Unit;
class StatusEffect;

// What one application of effects did to its receiver.
struct EffectResult {
    // Health removed by the hit, in total.
    int32_t damageTaken = 0;
    // Empty when nothing was hit (the receiver was already dead).
    Engine::Ref<Unit> receiver;
    // The receiver's own status list; null with no receiver.
    const std::vector<std::unique_ptr<StatusEffect>>* statusEffects = nullptr;
};
