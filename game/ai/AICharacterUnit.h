#pragma once

#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "game/ai/AIUnit.h"

class Character;
class CharacterBody;

// A fighting unit with a character body: team colour, size, movement, hurt, stun and death
// animations, and the corpse's removal. Ticked by the scene's update set while enabled.
class AICharacterUnit : public AIUnit {
public:
    // Real seconds from death to the corpse effect, and from it to the object switching off.
    static constexpr float CorpseDelay = 1.5f;
    static constexpr float DeactivateDelay = 0.1f;

    CharacterBody* Body() const;

    void OnEnable() override;
    void OnDisable() override;

    void Setup(std::shared_ptr<StrategyManager::Team> team, Engine::AssetRef<UnitData> data,
               StrategyManager::Orders orders) override;
    void GameUpdate(float deltaTime) override;
    void ModifyHealth(float value) override;
    Engine::Vector3 GetPosition(CharacterBody::Bone bodyPart) override;
    void OnStatusEffectGained(StatusEffect& status) override;
    void OnStatusEffectDeactivate(StatusEffect& status) override;
    void OnKilled() override;

protected:
    Engine::Ref<Character> _character;

private:
    Engine::Routine DisappearCorpse();
    bool _subscribed = false;
};
