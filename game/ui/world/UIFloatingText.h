#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}

// A text that floats up over the interface, fades and is destroyed.
class UIFloatingText : public Engine::Component {
public:
    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::ContentSizeFitter> fitter;

    static void RegisterFields(Engine::TypeBinding<UIFloatingText>& b);

    // Under `parent`, or the interface canvas without one; null when no template or canvas is there.
    static UIFloatingText* Spawn(const std::string& label, Engine::RectTransform* parent,
                                 Engine::Vector2 offset, int fontSize, Engine::Color color, bool fitInParent);

    static void ResetForTests();

private:
    void Animate();
};
