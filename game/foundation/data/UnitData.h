#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/FieldTraits.h"
#include "engine/scene/Template.h"
#include "game/ai/UnitBehaviourTree.h"
#include "game/combat/CombatEnums.h"
#include "game/presentation/sound/SoundEffect.h"

// One kind of unit: its model, stats, abilities and recruiting terms.
struct UnitData {
    // The asset's own name (its file name); units carry it in lower case as their id.
    std::string assetName;

    Engine::TemplateRef prefab;
    std::string icon;
    std::string unitName;
    Race race = static_cast<Race>(0);
    UnitCategory unitCategory = static_cast<UnitCategory>(0);
    UnitType type = UnitType::None;
    UnitBehaviourTree::BehaviourType behaviourType = UnitBehaviourTree::BehaviourType::Unset;
    int32_t maxHealth = 100;
    float damage = 5.0f;
    float movementSpeed = 5.0f;
    float aggroOnRadius = 5.0f;
    float aggroOffRadius = 15.0f;
    Engine::AssetRef<SoundEffect> unitBoughtAddon;
    float sizeRadius = 0.65f;
    std::vector<std::string> abilities;
    std::vector<std::string> effects;
    int32_t recruitCost = 0;
    float recruitCooldown = 0.0f;

    std::string ToId() const;
};
