#pragma once

#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/UIProgressMap.h"
#include "game/ui/core/UIPanel.h"

namespace Engine {
template <class T> class TypeBinding;
}

// How many battle levels are won and the board of their tiles, shown when the panel opens; its hide
// callback runs once.
class UILevelStartPanel : public UIPanel {
public:
    Engine::Ref<Engine::Text> progressText;
    Engine::Ref<Engine::Image> progressFill;
    Engine::Ref<Engine::GameObject> progressBar;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<UIProgressMap> progressMap;

    static void RegisterFields(Engine::TypeBinding<UILevelStartPanel>& b);

    void Show(bool animate) override;
    void Hide(bool animate) override;
    void SetOnHideCallback(std::function<void()> callback) { _onHideCallback = std::move(callback); }
    void UpdateProgressTexts();

private:
    std::function<void()> _onHideCallback = [] {};
};
