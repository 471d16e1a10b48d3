/*
 * Links the joystick and the frame update to the character the player currently owns. OnEnable
 * hooks Controls::OnInputChanged and the CoreSceneManager update, OnDisable undoes both, and what
 * arrives in between is handed on to _character. SetCharacter replaces that character and points
 * the follow camera at the new one. Until it has succeeded once there is no character, and the
 * forwarding methods then do nothing.
 */
#include "game/base/character/Player.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/World.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/controls/Controls.h"
#include "game/combat/Level.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/foundation/data/GameResources.h"
#include "game/foundation/core/The.h"

void Player::OnEnable() {
    // The id is kept because the lambda captures this: OnDisable needs it to take out exactly this
    // handler, or input would still reach a disabled player.
    _inputHandler =
        Controls::OnInputChanged.Add([this](Engine::Vector2 input) { HandleControlsInput(input); });
    if (The::CoreSceneManager) The::CoreSceneManager->SubscribeForUpdate(this);
}

void Player::OnDisable() {
    Controls::OnInputChanged.Remove(_inputHandler);
    _inputHandler = 0;
    if (The::CoreSceneManager) The::CoreSceneManager->UnsubscribeForUpdate(this);
}

Engine::Vector3 Player::GetSpawnPos() {
    ::Level* level =
        The::CoreSceneManager ? The::CoreSceneManager->Level() : world().FindObjectOfType<::Level>();
    // Without a level the player starts where a level without a spawn point would put it.
    return level ? level->GetPlayerSpawnPos() : Engine::Vector3{0.0f, 0.0f, 15.0f};
}

void Player::SetCharacter(const Engine::TemplateRef& character) {
    if (!character) {
        Engine::Log::Error("Player", "SetCharacter: no character template");
        return;
    }
    // The old character goes first, so if creation fails below, the player is left with none and
    // GetCharacter returns null.
    if (_character) world().Destroy(&_character->gameObject());
    _character = nullptr;
    Engine::GameObject* object = world().Instantiate(
        *character, GetSpawnPos(), Engine::Quaternion::Euler(0.0f, 180.0f, 0.0f), &transform());
    PlayerCharacter* created = object ? object->GetComponent<PlayerCharacter>() : nullptr;
    if (!created) {
        Engine::Log::Error("Player", "SetCharacter: the template has no PlayerCharacter");
        // Nothing else holds the new object at this point, so without this it would stay in the
        // scene unowned.
        if (object) world().Destroy(object);
        return;
    }
    // Must be set before LogCharacterPosition, which reads _character and logs nothing while it is
    // null.
    _character = created;
    created->Setup();
    LogCharacterPosition("spawned");
    if (The::CameraManager) The::CameraManager->SetFollowTarget(&created->transform());
}

// Headless runs have no picture: the log shows where the character went.
void Player::LogCharacterPosition(const char* what) const {
    if (!_character) return;
    const Engine::Vector3 p = _character->transform().position();
    Engine::Log::Debug("Player", std::string("character ") + what + " at (" + std::to_string(p.x) + ", " +
                                     std::to_string(p.y) + ", " + std::to_string(p.z) + ")");
}

void Player::OnApplicationQuit() {
    LogCharacterPosition("at quit");
}

void Player::Respawn() {
    if (!_character) return;
    // The::Sounds is preferred, then the sfx set of the resources; with neither, or with no
    // playerSpawn sound in the set, nothing plays.
    const Sounds* sounds =
        The::Sounds ? The::Sounds.get() : (The::Resources ? The::Resources->sfx.get() : nullptr);
    if (sounds && sounds->playerSpawn) sounds->playerSpawn->Play3D(_character->transform().position(), 1.0f);
}

void Player::GameUpdate(float deltaTime) {
    if (_character) _character->GameUpdate(deltaTime);
}

void Player::HandleControlsInput(Engine::Vector2 input) {
    if (_character) _character->HandleInput(input);
}

Engine::Transform* Player::GetCharacterTransform() const {
    return _character ? &_character->transform() : nullptr;
}

void Player::ToggleCharacter(bool active) {
    if (_character) _character->gameObject().SetActive(active);
}

bool Player::HasPerk(const std::string& uid) const {
    return std::find(_perks.begin(), _perks.end(), uid) != _perks.end();
}

// Duplicates are kept: adding the same id twice lists it twice in Perks(), while HasPerk answers
// the same as for one.
void Player::AddPerk(const std::string& perkId) {
    _perks.push_back(perkId);
}
