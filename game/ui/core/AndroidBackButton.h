#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

namespace Engine {
template <class T> class TypeBinding;
}

// Routes the device's back key to the on-screen buttons: each enabled one stacks its button, and a
// press clicks the button on top.
class AndroidBackButton : public Engine::Component {
public:
    // Shared by the whole run; buttons leave it when their components are disabled.
    static inline std::vector<Engine::Ref<Engine::Button>> backButtons;

    bool dontPopOnPush = false;
    Engine::Ref<Engine::Button> cache;

    static void RegisterFields(Engine::TypeBinding<AndroidBackButton>& b);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void PushButton(Engine::Button* button);
    // Its first occurrence.
    void RemoveButton(Engine::Button* button);
    // The top button, taken off the stack; null when it is empty.
    Engine::Button* PopButton();
    static int GetButtonCount() { return static_cast<int>(backButtons.size()); }

    static void ResetForTests() { backButtons.clear(); }
};
