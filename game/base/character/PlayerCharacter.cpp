/*
 * Turns stick vectors into motor input and body animation. HandleInput records each non-zero
 * vector and moves at once; GameUpdate then replays the last vector with falling strength until it
 * reaches zero. Both end in Move, which keeps animation and motor in step.
 */
#include "game/base/character/PlayerCharacter.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/controls/Controls.h"
#include "game/foundation/scenes/CoreSceneManager.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/core/The.h"
#include "game/publisher/HalvaneManager.h"

void PlayerCharacter::Setup() {
    Character::Setup();
    _movement = GetComponent<Engine::CharacterMotor>();
    // The remote speed replaces the motor's own value only in the base scene; elsewhere the motor
    // keeps what it had.
    if (_movement && world().scenes().activeSceneName() == GameUtils::BASE_SCENE)
        _movement->maxStableMoveSpeed = HalvaneSpace::HalvaneManager::remoteConfig.player_move_speed_base;
    if (Tools()) Tools()->EquipTool(ToolType::Staff);
}

bool PlayerCharacter::CanMove() const {
    if (!Controls::Enabled) return false;
    return !(The::CameraManager && The::CameraManager->IsRevealSequencePlaying());
}

void PlayerCharacter::HandleInput(Engine::Vector2 input) {
    if (!CanMove()) return;
    // A released stick sends zero. Ignoring it keeps _lastInput intact, so GameUpdate has a vector
    // to fade from.
    if (input.x == 0.0f && input.y == 0.0f) return;
    _inputProgress = 0.0f;
    _lastInput = input;
    Move(input);
}

void PlayerCharacter::Move(Engine::Vector2 input) {
    AnimateMovement(input);
    if (!_movement) return;
    float yaw = 0.0f;
    // Only the yaw is taken, so the camera's tilt does not lean the movement. Without a main
    // camera the input is relative to the world axes.
    if (Engine::Camera* camera = Engine::Camera::main()) yaw = camera->transform().eulerAngles().y;
    _movement->SetInputs(input.y, input.x,
                         Engine::Quaternion::AngleAxis(yaw, Engine::Vector3{0.0f, 1.0f, 0.0f}));
}

void PlayerCharacter::AnimateMovement(Engine::Vector2 input) {
    CharacterBody* body = Body();
    if (!body) return;
    body->SetBool("Move", input.x * input.x + input.y * input.y > 0.0f);
    body->SetFloat("Walk_Run", input.magnitude());
}

void PlayerCharacter::GameUpdate(float deltaTime) {
    // The field starts at the largest float, so nothing is replayed before the first input.
    if (_inputProgress >= 1.0f) return;
    _inputProgress += slowdownRatio * deltaTime;
    const float t = std::clamp(_inputProgress, 0.0f, 1.0f);
    // With slowdownRatio 4 and a deltaTime of 0.05, the first call brings progress to 0.2 and
    // sends 80 percent of the last input. The call that reaches 1 sends exactly zero, which also
    // clears the Move flag.
    const Engine::Vector2 v = _lastInput + (Engine::Vector2{} - _lastInput) * t;
    Move(v);
}

void PlayerCharacter::OnEnable() {
    if (The::CoreSceneManager) The::CoreSceneManager->SubscribeForUpdate(this);
}

void PlayerCharacter::OnDisable() {
    if (The::CoreSceneManager) The::CoreSceneManager->UnsubscribeForUpdate(this);
}

void PlayerCharacter::RegisterFields(Engine::TypeBinding<PlayerCharacter>& b) {
    b.Field("slowdownRatio", &PlayerCharacter::slowdownRatio);
}
