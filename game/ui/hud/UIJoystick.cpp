/*
 * Draws a joystick driven by the input events of Controls. The start event makes it visible and
 * moves its background under the touch, each change event passes the input vector to the shader,
 * and the end event hides it. Hiding only sets the alpha to 0, so the component stays enabled and
 * keeps its subscriptions for the next drag.
 */
#include "game/ui/hud/UIJoystick.h"

#include "engine/render/Shader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/base/controls/CameraManager.h"
#include "game/base/controls/Controls.h"
#include "game/foundation/core/The.h"

int UIJoystick::HandlePosShaderPropertyId() {
    static const int id = Engine::Shader::PropertyToID("_HandlePos");
    return id;
}

void UIJoystick::RegisterFields(Engine::TypeBinding<UIJoystick>& b) {
    b.Field("joystickBg", &UIJoystick::joystickBg)
        .Field("backgroundRadiusPercent", &UIJoystick::backgroundRadiusPercent);
}

void UIJoystick::Awake() {
    _group = GetComponent<Engine::CanvasGroup>();
    _rectTransform = GetComponent<Engine::RectTransform>();
    if (_group) _group->SetAlpha(0.0f);
    if (joystickBg) {
        // InputRadius is a radius, so it is doubled to give the side of the square: a radius of
        // 100 with a factor of 1.0 gives 200 by 200.
        const float size = backgroundRadiusPercent * Controls::InputRadius * 2.0f;
        joystickBg->SetSizeDelta({size, size});
    }
}

void UIJoystick::OnEnable() {
    _startedId = Controls::OnInputStarted.Add([this](Engine::Vector2 pos) { ShowJoystick(pos); });
    _changedId = Controls::OnInputChanged.Add([this](Engine::Vector2 input) { UpdateJoystick(input); });
    _endedId = Controls::OnInputEnded.Add([this] { HideJoystick(); });
}

void UIJoystick::OnDisable() {
    Controls::OnInputStarted.Remove(_startedId);
    Controls::OnInputChanged.Remove(_changedId);
    Controls::OnInputEnded.Remove(_endedId);
    _startedId = _changedId = _endedId = 0;
}

void UIJoystick::ShowJoystick(Engine::Vector2 screenPosition) {
    if (_group) _group->SetAlpha(1.0f);
    if (!_rectTransform || !joystickBg) return;
    const Engine::Camera* uiCamera = The::CameraManager ? The::CameraManager->GetUICamera() : nullptr;
    Engine::Vector2 local;
    // If the point cannot be converted, the background stays where it was.
    if (Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*_rectTransform, screenPosition,
                                                                         uiCamera, local))
        joystickBg->SetAnchoredPosition(local);
}

void UIJoystick::UpdateJoystick(Engine::Vector2 input) {
    // Halves the input, so (1, 0) is sent as (0.5, 0). The property is global, so every material
    // that reads it sees the same value.
    Engine::Shader::SetGlobalVector(HandlePosShaderPropertyId(),
                                    {input.x * 0.5f, input.y * 0.5f, 0.0f, 0.0f});
}

void UIJoystick::HideJoystick() {
    if (_group) _group->SetAlpha(0.0f);
}
