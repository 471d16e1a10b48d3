#pragma once

#include "engine/core/Vector.h"
#include "game/base/character/CharacterBody.h"

class StatusEffect;

// The holder of status effects: where their visuals sit, and what it is told about them.
class IStatusEffectReceiver {
public:
    virtual ~IStatusEffectReceiver() = default;
    virtual Engine::Vector3 GetPosition(CharacterBody::Bone bodyPart) = 0;
    virtual void OnStatusEffectGained(StatusEffect& status) = 0;
    virtual void OnStatusEffectDeactivate(StatusEffect& status) = 0;
    virtual void OnStatusEffectTick(StatusEffect& status) = 0;
};
