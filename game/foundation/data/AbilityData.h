#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Template.h"
#include "game/combat/Effect.h"
#include "game/combat/SummonAbility.h"

// An effect as authored in an ability; only `effect` is applied.
struct EffectWrap {
    bool isStatusEffect = false;
    std::string statusEffectId;
    Effect effect;
};

// One ability: how it is aimed and delivered and what it applies.
struct AbilityData {
    enum class Target : int32_t { Enemy = 0, Self = 1, Friendly = 2 };
    enum class Type : int32_t { Melee = 0, Projectile = 1, Range = 2, Aura = 3, Summon = 4 };
    enum class Impact : int32_t { Target = 0, AoE = 1, Cone = 2 };

    std::string simplifiedName;
    Target target = Target::Enemy;
    Type type = Type::Melee;
    float range = 10.0f;
    Impact impact = Impact::Target;
    float aoeRadius = 3.0f;
    float coneAngle = 90.0f;
    float cooldown = 1.0f;
    float castTime = 0.0f;
    int32_t aggro = 0;
    bool interruptable = false;
    float duration = 0.0f;
    float tickTime = 0.0f;
    std::string summon;
    int32_t limit = 0;
    SummonAbility::SummonType SummonType = SummonAbility::SummonType::None;
    Target auraTarget = Target::Enemy;
    std::vector<EffectWrap> effects;
    // Projectile and pooled effect templates.
    Engine::TemplateRef projectilePrefab;
    Engine::TemplateRef spellVfx;

    // The wraps' effects in order; cached for the run, rebuilt while the cache is empty.
    const std::vector<Effect>& effectsForApplying() const;

private:
    mutable std::vector<Effect> _effectsForApplying;
};
