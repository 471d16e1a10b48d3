#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "game/ui/core/UIPanel.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The victory panel: the battle's experience and gold; hiding it goes back to the base.
class UILevelCompletePanel : public UIPanel {
public:
    Engine::Ref<Engine::Text> xpValueText;
    Engine::Ref<Engine::Text> goldValueText;
    Engine::Ref<Engine::GameObject> followerUnlock;
    Engine::Ref<Engine::GameObject> graphic;
    Engine::Ref<Engine::GameObject> continueBtn;

    static void RegisterFields(Engine::TypeBinding<UILevelCompletePanel>& b);

    static void OpenPanel();
    void Show(bool animate) override;
    void Hide(bool animate) override;
};
