/*
 * Keeps the settings and press state of a button's scale feedback. The public values decide the
 * two sizes and the timing, while the private members hold the running tween, the press flag and
 * the cached selectable shared by the pointer handlers.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/time/Ease.h"
#include "engine/time/Tween.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Selectable.h"

namespace Engine {
template <class T> class TypeBinding;
}

// Press feedback of a button: it shrinks while held, follows the finger leaving and coming back,
// and plays the click sounds.
class UIButtonScaleAnim : public Engine::Component,
                          public Engine::IPointerDownHandler,
                          public Engine::IPointerUpHandler,
                          public Engine::IPointerEnterHandler,
                          public Engine::IPointerExitHandler,
                          public Engine::IPointerClickHandler {
public:
    // Makes the press quicker than the release: scaleTime 0.2 gives 0.15 down and 0.2 back.
    static constexpr float PressTimeFactor = 0.75f;

    // Size at rest, returned to on release or when the held pointer leaves.
    float scaleFrom = 1.0f;
    float scaleTo = 0.9f;
    float scaleTime = 0.0f;
    Engine::Ease ease = Engine::Ease::InSine;
    bool ignoreTimeScale = false;
    // Empty means the component's own transform, filled in by Awake.
    Engine::Ref<Engine::Transform> target;
    // Switches the object's animator off for the press and on again at release; when false the
    // animator is left alone.
    bool restartAnimation = true;

    static void RegisterFields(Engine::TypeBinding<UIButtonScaleAnim>& b);

    void Awake() override;

    void SetTarget(Engine::Transform* value) { target = value; }
    // The selectable on the same object, found once.
    Engine::Selectable* Target();

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnPointerEnter(Engine::PointerEventData& eventData) override;
    void OnPointerExit(Engine::PointerEventData& eventData) override;
    void OnPointerClick(Engine::PointerEventData& eventData) override;

private:
    bool Blocked();
    void ScaleTo(float scale, float duration);
    void ToggleAnimator(bool value);

    Engine::Tween _activeTween;
    // Set by a press; lets enter and exit tell a held pointer from a hover.
    bool _down = false;
    Engine::Ref<Engine::Selectable> selectable;
    bool _selectableLooked = false;
};
