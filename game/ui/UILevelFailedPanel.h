#pragma once

#include <string>

#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/core/UIPanel.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The defeat panel with the reason of the loss; hiding it goes back to the base.
class UILevelFailedPanel : public UIPanel {
public:
    Engine::Ref<Engine::Text> reasonLabel;

    static void RegisterFields(Engine::TypeBinding<UILevelFailedPanel>& b);

    // An empty reason keeps the authored text.
    static void OpenPopup(const std::string& reasonString);
    void Show(bool animate) override;
    void Hide(bool animate) override;
};
