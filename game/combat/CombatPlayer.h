#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/base/character/Player.h"

class PlayerCharacterUnit;
class Unit;

// The battle scene's player: its character fights as a unit of team 0, and a tap on an enemy
// suggests that enemy as its target.
class CombatPlayer : public Player {
public:
    // The swept tap ray and the layers it may hit (the units' and buildings' target layers).
    static constexpr float TapRadius = 0.5f;
    static constexpr float TapDistance = 100.0f;
    static constexpr int TapLayerMask = 6656;

    void OnEnable() override;
    void OnDisable() override;

    void SetCharacter(const Engine::TemplateRef& character) override;
    // Brings the hidden character back at the level's spawn point.
    void Respawn() override;
    void GameUpdate(float deltaTime) override;
    void HandleControlsInput(Engine::Vector2 input) override;

    void OnScreenTapHandler(Engine::Vector2 screenPos);
    void SetSuggestedTarget(Unit* unit);

    PlayerCharacterUnit* GetUnit() const { return _unit.Get(); }

private:
    void SetupUnit();

    Engine::Ref<PlayerCharacterUnit> _unit;
    int _tapHandler = 0;
};
