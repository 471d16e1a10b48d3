#pragma once

#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/UILevelSelectButton.h"
#include "game/ui/core/UIPopup.h"

namespace Engine {
template <class T> class TypeBinding;
}

// The battle levels as a column of buttons under a growing corruption bar. The first opening in a
// scene shows the last won level turning complete and the next one targeted; later ones only scroll.
class UILevelSelectPopup : public UIPopup {
public:
    static constexpr float TransitionDelaySeconds = 0.25f;
    static constexpr float CorruptionGrowSeconds = 0.5f;
    static constexpr float CorruptionOffset = 75.0f;

    Engine::Ref<Engine::RectTransform> corruption;
    Engine::Ref<Engine::ScrollRect> scrollRectEx;
    Engine::Ref<Engine::GameObject> jumpToCurrent;
    Engine::Ref<Engine::GameObject> upArrow;
    Engine::Ref<Engine::GameObject> downArrow;

    Engine::Ref<UILevelSelectButton> fromButton;
    Engine::Ref<UILevelSelectButton> toButton;

    static void RegisterFields(Engine::TypeBinding<UILevelSelectPopup>& b);

    void Setup() override;
    void ScrollToTarget();
    void CheckShowJumpToCurrent(Engine::Vector2 scrollPosNormalized);
    void DebugSet(int combatIndex);

    const std::vector<Engine::Ref<UILevelSelectButton>>& LevelButtons() const { return _levelButtons; }

private:
    void PrepareButtons();
    void PlayTransition();
    UILevelSelectButton* Target() const;
    void SetCorruptionHeight(float height);

    std::vector<Engine::Ref<UILevelSelectButton>> _levelButtons;
    bool _buttonsFound = false;
    bool _animPlayed = false;
};
