#pragma once

#include "game/ui/core/UIPopup.h"

namespace Engine {
template <class T> class TypeBinding;
}

// Asks whether to leave the game; leaving saves everything to storage first.
class UIExitPopup : public UIPopup {
public:
    static void RegisterFields(Engine::TypeBinding<UIExitPopup>& b);

    void OnStay();
    void OnExit();
};
