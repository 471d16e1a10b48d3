#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/nav/StraightPathAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/ai/AIFighter.h"
#include "game/ai/UnitBehaviourTree.h"
#include "game/combat/Ability.h"
#include "game/combat/CombatComponent.h"
#include "game/combat/MainBuildingUnit.h"
#include "game/foundation/data/AbilityData.h"
#include "tests/game/combat/LevelFixture.h"

namespace AITesting {

// A straight-walking agent that counts how often its destination changes.
class CountingAgent : public Engine::StraightPathAgent {
public:
    void SetDestination(Engine::Vector3 destination) override {
        if (!hasPath() || destination.x != this->destination().x || destination.y != this->destination().y ||
            destination.z != this->destination().z)
            ++destinationChanges;
        Engine::StraightPathAgent::SetDestination(destination);
    }
    int destinationChanges = 0;
};

// Fighters on counting straight agents with capsules on layer 12, ticked by hand at 60 frames a second.
class AIFixture : public CombatTesting::LevelFixture {
protected:
    static constexpr float Dt = 1.0f / 60.0f;

    AIFixture() { Ability::ResetForTests(); }
    ~AIFixture() override { Ability::ResetForTests(); }

    static std::shared_ptr<AbilityData> Melee(float range) {
        auto data = std::make_shared<AbilityData>();
        data->type = AbilityData::Type::Melee;
        data->range = range;
        data->cooldown = 1.0f;
        data->effects.push_back({false, "", CombatTesting::Hit(10)});
        return data;
    }

    static std::shared_ptr<UnitData> FighterData(int32_t maxHealth = 100, float aggroOn = 5.0f, float speed = 3.0f) {
        auto data = Data(maxHealth, 0.0f);
        data->aggroOnRadius = aggroOn;
        data->aggroOffRadius = 50.0f;
        data->sizeRadius = 0.5f;
        data->movementSpeed = speed;
        return data;
    }

    // A fighter at `position` on the team record, set up with its tree.
    AIFighter* Make(int32_t team, Engine::Vector3 position, StrategyManager::Orders orders,
                    std::shared_ptr<const UnitData> data = FighterData(),
                    UnitBehaviourTree::BehaviourType type = UnitBehaviourTree::BehaviourType::Fighter) {
        Engine::GameObject* object = w.world.CreateGameObject("Fighter" + std::to_string(fighters.size()));
        object->SetLayer(12);
        object->transform().SetPosition(position);
        object->AddComponent<Engine::CapsuleCollider>();
        object->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        object->AddComponent<CombatComponent>();
        object->AddComponent<CountingAgent>();
        AIFighter* unit = object->AddComponent<AIFighter>();
        unit->Setup(TeamOf(team), std::move(data), orders);
        unit->SetupUnitBehaviour(type);
        fighters.push_back(unit);
        return unit;
    }

    static CountingAgent* AgentOf(AIUnit* unit) { return dynamic_cast<CountingAgent*>(unit->PathFinder()); }

    // One frame: the unit's update (as the update set runs it), then the world's frame (agents walk).
    void Tick(AIUnit* unit, int ticks = 1, float dt = Dt) {
        for (int i = 0; i < ticks; ++i) {
            unit->GameUpdate(dt);
            w.Step(1);
        }
    }
    void TickAll(int ticks = 1, float dt = Dt) {
        for (int i = 0; i < ticks; ++i) {
            for (AIFighter* fighter : fighters) fighter->GameUpdate(dt);
            w.Step(1);
        }
    }

    // Gives team `team` a main building at `position` and links it to team `other`.
    MainBuildingUnit* GiveMainBuilding(int32_t team, Engine::Vector3 position) {
        auto* building = MakeTower<MainBuildingUnit>(team, 500, 1, nullptr, position);
        TeamOf(team)->mainBuilding = building;
        return building;
    }
    void Link(int32_t a, int32_t b) {
        TeamOf(a)->SetEnemy(TeamOf(b));
        TeamOf(b)->SetEnemy(TeamOf(a));
    }

    std::vector<AIFighter*> fighters;
};

} // namespace AITesting
