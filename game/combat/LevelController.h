#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/ai/UnitBehaviourTree.h"
#include "game/combat/CombatChecker.h"
#include "game/combat/StrategyManager.h"

class AIUnit;
class Level;
class TowerUnit;
class Unit;

// The battle's unit registry: creates the run-time units, keeps the living ones and the level's
// towers, and builds the two teams when a level is set.
class LevelController : public Engine::Component {
public:
    LevelController();
    ~LevelController() override;

    // A unit of the unit database made from the default unit template with its data's visual, on the
    // team record the scene gives it, set up and announced. Null (and logged) for an id the database
    // lacks, and null without the default template.
    AIUnit* CreateUnit(int32_t team, const std::string& unitId, Engine::Vector3 position,
                       StrategyManager::Orders orders, UnitBehaviourTree::BehaviourType behaviourOverride);
    void AddUnit(Unit* unit);
    // Leaves the list at the next GameUpdate.
    void KillUnit(Unit* unit);
    void GameUpdate(float deltaTime);
    void SetLevel(Level* level);
    Level* GetLevel() const { return _level.Get(); }
    void Init();

    std::vector<Unit*> GetPlayerUnits() const { return AvailableOf(0); }
    std::vector<Unit*> GetEnemyUnits() const { return AvailableOf(1); }
    const std::vector<Engine::Ref<Unit>>& Units() const { return _units; }
    const std::vector<Engine::Ref<TowerUnit>>& Towers() const { return _towers; }
    CombatChecker* State() const { return _state.get(); }

private:
    std::shared_ptr<StrategyManager::Team> TeamRecord(int32_t team) const;
    std::vector<Unit*> AvailableOf(int32_t team) const;

    std::vector<Engine::Ref<Unit>> _units;
    std::vector<Engine::Ref<Unit>> _unitsToRemove;
    std::vector<Engine::Ref<TowerUnit>> _towers;
    Engine::Ref<Level> _level;
    std::unique_ptr<CombatChecker> _state;
};
