#pragma once

#include <memory>

#include "engine/core/Vector.h"
#include "engine/scene/Object.h"
#include "game/combat/Unit.h"

namespace Engine {
class CharacterMotor;
}

class Character;
class CharacterBody;
class TargetCircle;

// The player's character as a fighter of team 0: speed from its stats, a ring under its target, its
// own attack, hurt and death animations, and death that loses the battle or waits to respawn.
class PlayerCharacterUnit : public Unit {
public:
    static const int cast_direction;
    static const int attack_toggle;
    static inline const char* const DefeatReason =
        "YOUR ARMY WAS DEFEATED.\nTRY UPGRADING UNITS IN YOUR BASE.";

    void Setup(std::shared_ptr<StrategyManager::Team> team, Engine::AssetRef<UnitData> data,
               StrategyManager::Orders orders) override;
    void GameUpdate(float deltaTime) override;
    void Attack(Ability* ability, ITargetable* target) override;
    void ModifyHealth(float value) override;
    bool CanUseAbilities() override;
    bool CanAutoDeaggro() override { return false; }
    bool CanBeTargeted() override;
    Engine::Vector3 GetPosition(CharacterBody::Bone bodyPart) override;
    void OnKilled() override;

    void ShowTarget(ITargetable* target);
    void RotatePlayer(Engine::Vector3 towards);
    void AnimateShootDirection(ITargetable* target);
    void OnAttackOrderChange(StrategyManager::Orders order);
    void Respawn(Engine::Vector3 position);
    bool CanMove() const;
    void DebugRestoreHealth();

    CharacterBody* Body() const;
    TargetCircle* Circle() const { return _targetCircle.Get(); }

private:
    void EndBattleOrWait();

    Engine::Ref<Engine::CharacterMotor> _movement;
    Engine::Ref<Character> _character;
    Engine::Ref<TargetCircle> _targetCircle;
};
