/*
 * Declares the go-to-battle button component, whose holder is what gets scaled and switched off
 * while the canvas group on the component's own object gates input.
 */
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/hud/UIArmyCounter.h"

namespace Engine {
template <class T> class TypeBinding;
}
class Unit;

// The go-to-battle button with the army counter, popped in and out in unscaled time.
class UIGoToBattle : public Engine::Component {
public:
    static constexpr float ToggleSeconds = 0.2f;

    Engine::Ref<UIArmyCounter> armyCounter;
    Engine::Ref<Engine::Transform> holder;

    static void RegisterFields(Engine::TypeBinding<UIGoToBattle>& b);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Toggle(bool value);

private:
    void OnUnitCreatedHandler(Unit* unit);

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    // Subscription id from OnEnable, set back to 0 once OnDisable has removed the handler.
    int _unitCreatedId = 0;
};
