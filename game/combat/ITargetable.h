/*
 * The contract through which combat code handles whatever can be aimed at, without knowing its
 * concrete type. Callers ask where the target stands and whether it is available, then pass it
 * effects by span and read the outcome from the returned result.
 */
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Vector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/base/character/CharacterBody.h"
#include "game/combat/CombatEnums.h"
#include "game/combat/Effect.h"
#include "game/combat/EffectResult.h"
#include "game/combat/StrategyManager.h"

class Unit;

// Everything combat can aim at.
class ITargetable {
public:
    virtual ~ITargetable() = default;
    virtual StrategyManager::Territory CurrentTerritory() = 0;
    virtual Engine::Vector3 GetPosition(CharacterBody::Bone bodyPart) = 0;
    virtual float GetRadius() = 0;
    virtual Engine::Transform* GetTransform() = 0;
    virtual Engine::GameObject* GetGameObject() = 0;
    virtual bool IsAvailable() = 0;
    virtual bool CanBeResurrected() = 0;
    // The result's statusEffects points into the receiver, so read it while the receiver still
    // exists.
    virtual EffectResult ApplyEffects(std::span<const Effect> effects) = 0;
    virtual void ApplyAggro(ITargetable* from, int32_t amount) = 0;
    virtual int32_t GetTeamId() = 0;
    virtual void OnTargeted(Unit* unit) = 0;
    virtual int32_t GetPriority() = 0;
    virtual bool CanBeTargeted() = 0;
    virtual bool FitsCondition(ApplyCondition condition) = 0;
};
