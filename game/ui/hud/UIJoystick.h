#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The floating joystick: its ring appears where the drag starts and the ring's shader draws the handle
// from the input vector.
class UIJoystick : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> joystickBg;
    float backgroundRadiusPercent = 1.0f;

    static int HandlePosShaderPropertyId();

    static void RegisterFields(Engine::TypeBinding<UIJoystick>& b);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void ShowJoystick(Engine::Vector2 screenPosition);
    void UpdateJoystick(Engine::Vector2 input);
    void HideJoystick();

private:
    Engine::Ref<Engine::CanvasGroup> _group;
    Engine::Ref<Engine::RectTransform> _rectTransform;
    int _startedId = 0;
    int _changedId = 0;
    int _endedId = 0;
};
