/*
 * Keeps a progress bar visible through repeated Display calls; it has no Update override, so its
 * owner must pass the frame time to UpdateBar.
 */
#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

namespace Engine {
template <class T> class TypeBinding;
}

// One short-lived progress bar above a target; it hides itself a moment after its last display.
class UIProgressDisplay : public Engine::Component {
public:
    enum class Type { Player = 0, Bot = 1 };

    // Seconds without a Display before the bar hides; calls spaced further apart than this make it
    // flicker.
    static constexpr float HideDelay = 0.2f;

    Engine::Ref<Engine::Image> progressImage;
    float yOffset = 3.0f;
    Engine::Color playerBar = Engine::Color::white();
    Engine::Color botBar = Engine::Color::white();

    static void RegisterFields(Engine::TypeBinding<UIProgressDisplay>& b);

    void SetColor(Type type);
    void Display(Engine::Transform* target, float progress);
    void UpdateBar(float deltaTime);

private:
    float _autohideProgress = 0.0f;
    Engine::Ref<Engine::Transform> _follow;
};
