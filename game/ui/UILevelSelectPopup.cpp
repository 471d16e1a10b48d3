/*
 * Prepares the level list, plays the step from the last won level to the next, and keeps the
 * current level in view. Setup runs the full path once: PrepareButtons picks the two buttons and
 * sets the starting looks, ScrollToTarget centres the target, and PlayTransition animates the
 * change. Later calls only scroll and refresh the arrows. The scenario index in the save decides
 * which levels count as won, and fromButton and toButton carry the result between the steps.
 */
#include "game/ui/UILevelSelectPopup.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Sequence.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"

void UILevelSelectPopup::RegisterFields(Engine::TypeBinding<UILevelSelectPopup>& b) {
    auto base = b.As<UIPopup>();
    UIPopup::RegisterFields(base);
    b.Field("corruption", &UILevelSelectPopup::corruption)
        .Field("scrollRectEx", &UILevelSelectPopup::scrollRectEx)
        .Field("jumpToCurrent", &UILevelSelectPopup::jumpToCurrent)
        .Field("upArrow", &UILevelSelectPopup::upArrow)
        .Field("downArrow", &UILevelSelectPopup::downArrow)
        .Method("ScrollToTarget", &UILevelSelectPopup::ScrollToTarget)
        .Method("CheckShowJumpToCurrent", &UILevelSelectPopup::CheckShowJumpToCurrent);
}

void UILevelSelectPopup::Setup() {
    UIPopup::Setup();
    if (_animPlayed) {
        ScrollToTarget();
        CheckShowJumpToCurrent({});
        return;
    }
    _animPlayed = true;
    PrepareButtons();
    ScrollToTarget();
    // At the maximum level PrepareButtons has already set the final look, so there is no step to
    // play.
    if (!GameUtils::IsMaxLevel()) PlayTransition();
    CheckShowJumpToCurrent({});
}

void UILevelSelectPopup::SetCorruptionHeight(float height) {
    if (!corruption) return;
    Engine::Vector2 size = corruption->sizeDelta();
    size.y = height;
    corruption->SetSizeDelta(size);
}

// Levels won: c = max(S - 1, 0). Fewer buttons than that: the last is the target and the one
// before it the last won; a single button has no last won one.
void UILevelSelectPopup::PrepareButtons() {
    if (!_buttonsFound) {
        _buttonsFound = true;
        // Inactive buttons are included, and the order found is the level order: the first becomes
        // level 1.
        for (UILevelSelectButton* button : gameObject().GetComponentsInChildren<UILevelSelectButton>(true))
            _levelButtons.emplace_back(button);
    }
    fromButton = nullptr;
    toButton = nullptr;
    const int n = static_cast<int>(_levelButtons.size());
    if (n == 0) return;
    const int c = std::max(SaveController::General().scenarioIndex - 1, 0);
    const bool max = GameUtils::IsMaxLevel();
    // With 10 buttons and scenario index 4, c is 3: the fourth button is the target and the third
    // the last won. With index 15, c is 14 and the pair is held at the tenth and ninth.
    toButton = _levelButtons[static_cast<size_t>(std::min(c, n - 1))];
    const int from = c == 0 ? 0 : std::min(c - 1, n - 2);
    if (from >= 0) fromButton = _levelButtons[static_cast<size_t>(from)];
    // With nothing won both indices are 0, and the first level must not be shown as completed.
    if (fromButton.Get() == toButton.Get()) fromButton = nullptr;

    if (max) {
        if (scrollRectEx && scrollRectEx->content) SetCorruptionHeight(scrollRectEx->content->rect().height);
    } else if (fromButton) {
        // The bar starts at the last won level, from where PlayTransition lets it grow to the
        // target.
        SetCorruptionHeight(fromButton->GetVerticalPos() - CorruptionOffset);
    }
    for (int i = 0; i < n; ++i) {
        UILevelSelectButton* button = _levelButtons[static_cast<size_t>(i)].Get();
        if (!button) continue;
        button->SetLevelText(i + 1);
        // Tested before i < c, which can also hold for the last button and would show it as won.
        if (max && i == n - 1)
            button->SetState(UILevelSelectButton::State::Targeted, true);
        else if (i < c)
            button->SetState(UILevelSelectButton::State::Complete, false);
        else
            button->SetState(UILevelSelectButton::State::Default, false);
    }
}

void UILevelSelectPopup::PlayTransition() {
    if (!toButton) return;
    // The popup may be destroyed while the sequence runs, so the callbacks check this reference
    // before touching it.
    Engine::Ref<UILevelSelectPopup> self(this);
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.AppendInterval(TransitionDelaySeconds).AppendCallback([self] {
        // The button already looks complete; setting the state again with animation plays the
        // effect and the icon change.
        if (self && self->fromButton) self->fromButton->SetState(UILevelSelectButton::State::Complete, true);
    });
    if (corruption) {
        const float from = corruption->sizeDelta().y;
        // With the buttons at heights 300 and 500, the bar grows from 225 to 425.
        const float to = toButton->GetVerticalPos() - CorruptionOffset;
        sequence.Append(Engine::Tweens::Value(from, to, CorruptionGrowSeconds, [self](float h) {
                                if (self) self->SetCorruptionHeight(h);
                            }).SetEase(Engine::Ease::InBack));
    } else {
        // Without a bar the wait remains, so the target still lights up after 0.25 + 0.5 = 0.75 s.
        sequence.AppendInterval(CorruptionGrowSeconds);
    }
    sequence.AppendCallback([self] {
        if (self && self->toButton) self->toButton->SetState(UILevelSelectButton::State::Targeted, true);
    });
    // Not on the transform: the popup's own show animation kills those.
    sequence.SetTarget(static_cast<const void*>(this));
}

UILevelSelectButton* UILevelSelectPopup::Target() const {
    return toButton ? toButton.Get() : fromButton.Get();
}

void UILevelSelectPopup::ScrollToTarget() {
    // Positions are read below, so pending layout has to be applied first.
    Engine::Canvas::ForceUpdateCanvases();
    Engine::ScrollRect* scroll = scrollRectEx.Get();
    if (!scroll) return;
    // A running scroll tween or leftover momentum would move the content away from the position
    // set here.
    Engine::Tweens::Kill(scroll);
    scroll->StopMovement();
    UILevelSelectButton* target = Target();
    if (!target || !scroll->content) return;
    Engine::Transform& view = scroll->transform();
    // Both points are taken in the view's space, so their difference does not depend on how far
    // the list is scrolled now.
    Engine::Vector3 content = view.InverseTransformPoint(scroll->content->transform().position());
    Engine::Vector3 aim = view.InverseTransformPoint(target->transform().position());
    float d = content.y - aim.y;
    // Content no taller than the view does not scroll.
    const float range = std::max((scroll->content->rect().height - scroll->viewRect().rect().height) / 2.0f, 0.0f);
    // With content 2000 high and a view of 800 the range is 600. A target 900 above the content's
    // origin gives -900, held at -600, so the list stops at its edge. The symmetric range relies
    // on content anchored and pivoted at its centre.
    d = std::clamp(d, -range, range);
    scroll->content->SetAnchoredPosition({0.0f, d});
}

// The scroll position passed in is not used; visibility comes from where the target lies, which is
// why Setup can pass an empty value.
void UILevelSelectPopup::CheckShowJumpToCurrent(Engine::Vector2) {
    UILevelSelectButton* target = Target();
    if (!target || !scrollRectEx) return;
    Engine::RectTransform& viewport = scrollRectEx->viewRect();
    const float y = viewport.transform().InverseTransformPoint(target->transform().position()).y;
    const float h = viewport.rect().height;
    // In a centred viewport 800 high the edges are at 400 and -400. A target at 450 shows the up
    // arrow, and one exactly on an edge shows none.
    const bool up = y > h / 2.0f;
    const bool down = y < -h / 2.0f;
    if (upArrow) upArrow->SetActive(up);
    if (downArrow) downArrow->SetActive(down);
    if (jumpToCurrent) jumpToCurrent->SetActive(up || down);
}

void UILevelSelectPopup::DebugSet(int combatIndex) {
    // The index counts one more than the levels won, so passing 3 marks three levels as won and
    // targets the fourth. This changes the live save data.
    SaveController::General().scenarioIndex = combatIndex + 1;
    // Cleared so that Setup prepares the buttons again instead of only scrolling.
    _animPlayed = false;
    Setup();
}
