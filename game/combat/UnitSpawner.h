#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

class AIUnit;

// A guard placed in a battle level: spawned at its post when the battle has loaded, it keeps the post
// whatever its team is ordered.
class UnitSpawner : public Engine::Component {
public:
    enum class Team : int32_t { PlayerTeam = 0, EnemyTeam = 1 };

    Team team = Team::EnemyTeam;
    std::string unitId;
    bool overrideUnitData = false;
    int32_t maxHealth = 100;
    float damage = 5.0f;
    float movementSpeed = 5.0f;
    float aggroOnRadius = 10.0f;
    float aggroOffRadius = 20.0f;

    static void RegisterFields(Engine::TypeBinding<UnitSpawner>& b);

    void OnEnable() override;
    void OnDisable() override;

    // Null when the unit could not be made.
    AIUnit* Spawn();
    static std::vector<std::string> GetSpawnableUnits();

private:
    int _loadedHandler = 0;
    bool _listening = false;
};
