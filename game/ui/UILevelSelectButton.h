/*
 * Declares a level button whose single state governs both its icons and its click. The owner
 * numbers it and calls SetState; the icon references may be empty, and those parts are then
 * skipped.
 */
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Template.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}

// One level of the level selection: locked, the one to fight next, or won.
class UILevelSelectButton : public Engine::Component {
public:
    enum class State : int32_t { Default = 0, Targeted = 1, Complete = 2 };

    // Growing and shrinking share this length, so in an animated completion the old icons vanish
    // just as the new one reaches full size.
    static constexpr float StateSeconds = 0.25f;
    static inline const std::string LockedText = "WIN PREVIOUS\nBATTLES FIRST";
    static constexpr int LockedTextSize = 38;

    Engine::Ref<Engine::GameObject> targetIcon;
    Engine::Ref<Engine::GameObject> defaultIcon;
    Engine::Ref<Engine::GameObject> completedIcon;
    Engine::TemplateRef completeVfxPrefab;
    Engine::Ref<Engine::Text> levelText;

    static void RegisterFields(Engine::TypeBinding<UILevelSelectButton>& b);

    void SetLevelText(int level);
    void SetState(State state, bool animated);
    State GetState() const { return _state; }
    float GetVerticalPos() const;
    void OnClick();

private:
    static void ScaleIn(Engine::GameObject* icon);
    static void ScaleOut(Engine::GameObject* icon);

    // Counts as locked until the owner calls SetState.
    State _state = State::Default;
};
