/*
 * Declares the component that stands between the controls and a replaceable PlayerCharacter. Input
 * and updates come in through the virtual handlers and GameUpdate, and go on to the character
 * chosen by SetCharacter.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/base/character/PlayerCharacter.h"
#include "game/foundation/core/IUpdatable.h"

// The scene's player: owns the character, the perks and the link from the joystick to the character.
class Player : public Engine::Component, public IUpdatable {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

    virtual Engine::Vector3 GetSpawnPos();
    virtual void SetCharacter(const Engine::TemplateRef& character);
    virtual void Respawn();
    void GameUpdate(float deltaTime) override;
    virtual void HandleControlsInput(Engine::Vector2 input);

    PlayerCharacter* GetCharacter() const { return _character.Get(); }
    Engine::Transform* GetCharacterTransform() const;
    void ToggleCharacter(bool active);

    bool HasPerk(const std::string& uid) const;
    void AddPerk(const std::string& perkId);
    // Gives the live list, so iterators taken from it can be invalidated by the next AddPerk.
    const std::vector<std::string>& Perks() const { return _perks; }

protected:
    // Protected, so only a derived class can be instantiated.
    Player() = default;

private:
    void LogCharacterPosition(const char* what) const;
    std::vector<std::string> _perks;
    Engine::Ref<PlayerCharacter> _character;
    // Id of the handler added in OnEnable; OnDisable removes it and sets this back to zero.
    int _inputHandler = 0;
};
