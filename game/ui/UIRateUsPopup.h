#pragma once

#include "game/ui/core/UIPopup.h"

namespace Engine {
template <class T> class TypeBinding;
}

// Asks the player to rate the game; remembers the level it was shown at and the answer.
class UIRateUsPopup : public UIPopup {
public:
    static void RegisterFields(Engine::TypeBinding<UIRateUsPopup>& b);

    void Show(bool animate) override;
    void OnRate();
    void OnClose();
};
