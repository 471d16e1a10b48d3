#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "game/combat/Effect.h"
#include "game/combat/StrategyManager.h"
#include "game/foundation/core/IUpdatable.h"

class Unit;

// A test battle's cast: places the units, strikes them on a timetable without a caster, ticks the
// units nothing else ticks and logs deaths, arrivals and the final state.
class ArenaRoster : public Engine::Component, public IUpdatable {
public:
    struct UnitEntry {
        std::string unitId;
        int32_t team = 0;
        Engine::Vector3 position;
        StrategyManager::Orders orders = StrategyManager::Orders::Defend;
    };
    struct Strike {
        float at = 0.0f;
        int32_t unit = 0;
        // A status of the status-effect database, applied before `effects`.
        std::string statusId;
        std::vector<Effect> effects;
    };

    Engine::TemplateRef unitTemplate;
    // Game time at which the battle counts as begun.
    float beginAt = 0.0f;
    std::vector<UnitEntry> units;
    std::vector<Strike> strikes;

    static void RegisterFields(Engine::TypeBinding<ArenaRoster>& b);

    void GameUpdate(float deltaTime) override;
    // The roster's units in index order; an entry reads empty once its object is gone.
    const std::vector<Engine::Ref<Unit>>& Units() const { return _units; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnApplicationQuit() override;

private:
    Unit* CreateRosterUnit(const UnitEntry& entry);
    void ApplyStrike(const Strike& strike);
    int32_t IndexOf(const Unit* unit) const;
    void OnUnitCreated(Unit* unit);
    void OnUnitDied(Unit* unit);

    std::vector<Engine::Ref<Unit>> _units;
    std::vector<std::shared_ptr<StrategyManager::Team>> _teams;
    std::vector<bool> _struck;
    bool _begun = false;
    int _createdHandler = 0;
    int _diedHandler = 0;
};
