/*
 * Offers a full army for a rewarded ad and, on success, leads on to the level selection. PlayAd
 * starts the ad, its callback lands in Reward, and Reward announces the result, raises the recruit
 * event, closes this popup and opens the next. The battle widget is off from Show until OnHide.
 */
#include "game/ui/UIArmyOfferPopup.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/devtools/DebuggerBase.h"
#include "game/foundation/core/The.h"
#include "game/publisher/AdsController.h"
#include "game/publisher/Halvane.h"
#include "game/ui/UIBasePanel.h"
#include "game/ui/UILevelSelectPopup.h"
#include "game/ui/core/UIManager.h"
#include "game/ui/hud/UIArmyCounter.h"

void UIArmyOfferPopup::RegisterFields(Engine::TypeBinding<UIArmyOfferPopup>& b) {
    // The same binding, viewed as the base type, takes the inherited fields first.
    auto base = b.As<UIPopup>();
    UIPopup::RegisterFields(base);
    b.Field("armyCounter", &UIArmyOfferPopup::armyCounter).Method("OnSkip", &UIArmyOfferPopup::OnSkip);
}

void UIArmyOfferPopup::Show(bool animate) {
    UIPopup::Show(animate);
    if (UIArmyCounter* counter = armyCounter.Get()) counter->UpdateCounter();
    ToggleBattleWidget(false);
}

void UIArmyOfferPopup::OnHide() {
    UIPopup::OnHide();
    ToggleBattleWidget(true);
}

bool UIArmyOfferPopup::IsAdAvailable() const { return Halvane::RewardedAvailable(ID); }

void UIArmyOfferPopup::PlayAd() {
    // Skipped ads grant the reward at once, without checking that an ad is available.
    if (DebuggerBase::skipAds) {
        Reward(true);
        return;
    }
    // The waiting flag stops a second press from requesting another ad while the first is pending.
    if (!IsAdAvailable() || _waitingForResponse) return;
    _waitingForResponse = true;
    // A scene change during the ad takes the popup away; its late result must not reach it.
    Engine::Ref<UIArmyOfferPopup> self(this);
    AdsController::ShowRewarded(ID, [self](bool success) {
        if (UIArmyOfferPopup* popup = self.Get()) popup->Reward(success);
    });
}

void UIArmyOfferPopup::Reward(bool success) {
    // Cleared on failure too, so the player can try again; listeners to OnRewardedFinished hear of
    // both outcomes, but only success goes further.
    _waitingForResponse = false;
    AdsController::OnRewardedFinished.Invoke(ID, success);
    if (!success) return;
    if (onSkipToFullArmyRewarded.HasListeners()) onSkipToFullArmyRewarded.Invoke();
    Hide(false);
    UIManager* manager = _manager ? _manager.Get() : The::UIManager.Get();
    if (manager) manager->ShowPopup<UILevelSelectPopup>(true, false, false, false, false);
}

void UIArmyOfferPopup::ToggleBattleWidget(bool value) {
    UIManager* manager = _manager ? _manager.Get() : The::UIManager.Get();
    UIBasePanel* panel = manager ? manager->GetPanel<UIBasePanel>() : nullptr;
    // The manager may be absent or know no such panel, so a wider search follows; if that also
    // finds nothing, the toggle is skipped.
    if (!panel) panel = The::Find<UIBasePanel>(true);
    if (panel) panel->ToggleBattleUI(value);
}
