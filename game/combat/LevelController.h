#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "game/ai/UnitBehaviourTree.h"
#include "game/combat/StrategyManager.h"

class AIUnit;

// The battle's unit registry and level flow.
class LevelController : public Engine::Component {
public:
    // A unit of the unit database made from the default unit template with its data's visual, on the
    // team record the scene gives it, set up and announced. Null without the unit data or template.
    AIUnit* CreateUnit(int32_t team, const std::string& unitId, Engine::Vector3 position,
                       StrategyManager::Orders orders, UnitBehaviourTree::BehaviourType behaviourOverride);

private:
    std::shared_ptr<StrategyManager::Team> TeamRecord(int32_t team) const;
};
