#pragma once

#include <limits>

#include "engine/core/Vector.h"
#include "engine/physics/CharacterMotor.h"
#include "game/base/character/Character.h"
#include "game/foundation/core/IUpdatable.h"

// The player's avatar: turns joystick vectors into camera-relative movement and eases to a stop.
class PlayerCharacter final : public Character, public IUpdatable {
public:
    // Per second; how fast the last input fades once input stops.
    float slowdownRatio = 4.0f;

    void Setup() override;
    void GameUpdate(float deltaTime) override;

    bool CanMove() const;
    void HandleInput(Engine::Vector2 input);
    void Move(Engine::Vector2 input);
    void AnimateMovement(Engine::Vector2 input);
    bool IsAvailable() const { return true; }

    Engine::CharacterMotor* Movement() const { return _movement.Get(); }

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterFields(Engine::TypeBinding<PlayerCharacter>& b);

private:
    Engine::Vector2 _lastInput;
    float _inputProgress = std::numeric_limits<float>::max();
    Engine::Ref<Engine::CharacterMotor> _movement;
};
