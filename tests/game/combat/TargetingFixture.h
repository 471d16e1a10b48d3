#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/SphereCollider.h"
#include "game/ai/AIUnit.h"
#include "game/combat/Ability.h"
#include "game/combat/CombatComponent.h"
#include "game/foundation/data/AbilityData.h"
#include "tests/game/combat/CombatFixture.h"

namespace CombatTesting {

// Units with colliders on the fighting layer, abilities made in code and a started battle.
class TargetingFixture : public CombatFixture {
protected:
    TargetingFixture() {
        Ability::ResetForTests();
        CombatInstance::combatInitiated = true;
    }
    ~TargetingFixture() override { Ability::ResetForTests(); }

    static std::shared_ptr<AbilityData> Melee(float range = 1.5f, float cooldown = 1.0f, float castTime = 0.0f,
                                              std::vector<Effect> effects = {Hit(10)}) {
        auto data = std::make_shared<AbilityData>();
        data->type = AbilityData::Type::Melee;
        data->range = range;
        data->cooldown = cooldown;
        data->castTime = castTime;
        for (Effect& effect : effects) data->effects.push_back({false, "", effect});
        return data;
    }

    // Unit data without damage of its own, so a hit does what its effect says.
    static std::shared_ptr<UnitData> Fighter(int32_t maxHealth = 100, float aggroOn = 5.0f, float aggroOff = 15.0f) {
        auto data = Data(maxHealth, 0.0f);
        data->aggroOnRadius = aggroOn;
        data->aggroOffRadius = aggroOff;
        data->sizeRadius = 0.5f;
        return data;
    }

    // A unit (or AIUnit) with a sphere collider on layer 12 at `position`.
    template <class T = Unit>
    T* Place(int32_t team, Engine::Vector3 position, std::shared_ptr<const UnitData> data = Fighter(),
             StrategyManager::Orders orders = StrategyManager::Orders::Attack, int layer = 12) {
        Engine::GameObject* object = w.world.CreateGameObject("Unit" + std::to_string(++_count));
        object->SetLayer(layer);
        object->transform().SetPosition(position);
        object->AddComponent<Engine::SphereCollider>()->radius = 0.5f;
        object->AddComponent<CombatComponent>();
        T* unit = object->AddComponent<T>();
        unit->Setup(TeamOf(team), std::move(data), orders);
        return unit;
    }

    static Ability& AbilityOf(Unit* unit, size_t index = 0) { return *unit->Combat()->Abilities().at(index); }

private:
    int _count = 0;
};

} // namespace CombatTesting
