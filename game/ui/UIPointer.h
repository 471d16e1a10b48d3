#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Engine {
template <class T> class TypeBinding;
}

// One screen-edge arrow; its canvas group's alpha is how visible it is.
class UIPointer : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Engine::Ref<Engine::Image> icon;

    static void RegisterFields(Engine::TypeBinding<UIPointer>& b);

    // The icon image shows exactly when there is a sprite to show.
    void UpdateIcon(const std::string& sprite);
    void UpdateAlphaLerped(float targetAlpha);
};
