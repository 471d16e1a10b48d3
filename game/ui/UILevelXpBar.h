#pragma once

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The HUD's level and experience bar, computed once per base scene start.
class UILevelXpBar : public Engine::Component {
public:
    // The bar's fill toward the next level; the level objective reads it.
    static inline float xpFactor = 0.0f;

    Engine::Ref<Engine::Image> fill;
    Engine::Ref<Engine::Text> lvlText;
    Engine::Ref<Engine::Text> xpText;

    static void RegisterFields(Engine::TypeBinding<UILevelXpBar>& b);

    void Setup();
    // Where flying experience icons land.
    Engine::Vector3 GetXpTextPos() const;

    static void ResetForTests() { xpFactor = 0.0f; }
};
