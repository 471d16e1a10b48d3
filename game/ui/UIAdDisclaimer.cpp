/*
 * Shows and hides a small countdown body in response to two static AdsController events, which it
 * listens to only between OnEnable and OnDisable. Each event pops the body in, picks the ad or
 * reward face and restarts a linger timer. Update runs that timer down and scales the body out, so
 * hiding needs no event of its own: it follows from the progress events ceasing.
 */
#include "game/ui/UIAdDisclaimer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "game/foundation/core/TweenHelpers.h"
#include "game/publisher/AdsController.h"
#include "game/publisher/HalvaneManager.h"

#include <cmath>
#include <string>

void UIAdDisclaimer::RegisterFields(Engine::TypeBinding<UIAdDisclaimer>& b) {
    b.Field("referenceObj", &UIAdDisclaimer::referenceObj)
        .Field("timerText", &UIAdDisclaimer::timerText)
        .Field("rewardText", &UIAdDisclaimer::rewardText)
        .Field("slicedFill", &UIAdDisclaimer::slicedFill)
        .Field("rewardObj", &UIAdDisclaimer::rewardObj)
        .Field("adObj", &UIAdDisclaimer::adObj)
        .Field("rewardIcon", &UIAdDisclaimer::rewardIcon)
        .Field("interstitialShiny", &UIAdDisclaimer::interstitialShiny)
        .Field("rewardShiny", &UIAdDisclaimer::rewardShiny);
}

// Only the value 1 switches the reward on; any other number counts as off.
bool UIAdDisclaimer::RewardEnabled() {
    return HalvaneSpace::HalvaneManager::remoteConfig.ad_interstitial_reward_enabled == 1;
}

void UIAdDisclaimer::OnEnable() {
    // The handlers capture a Ref instead of the bare pointer and test it before each call, so an
    // event arriving after the component is gone does nothing.
    Engine::Ref<UIAdDisclaimer> self(this);
    _progressHandler = AdsController::OnInterstitialProgress.Add([self](float p) {
        if (self) self->OnInterstitialProgress(p);
    });
    // With the reward off there is no ended handler: _endedHandler stays 0 and the body leaves
    // after the short countdown linger.
    if (RewardEnabled())
        _endedHandler = AdsController::OnInterstitialEnded.Add([self] {
            if (self) self->OnInterstitialEnded();
        });
}

// Removes exactly what OnEnable added, even when the reward setting changed meanwhile: a handler
// left behind would outlive the disclaimer.
void UIAdDisclaimer::OnDisable() {
    AdsController::OnInterstitialProgress.Remove(_progressHandler);
    AdsController::OnInterstitialEnded.Remove(_endedHandler);
    _progressHandler = 0;
    _endedHandler = 0;
}

// The progress value is the share of the wait still left. With a delay of 5 and progress 0.5, the
// fill is 0.5 and the text is ceil(2.5), so "AD IN 3"; rounding up keeps 1 on screen until the
// wait is over.
void UIAdDisclaimer::OnInterstitialProgress(float progress) {
    if (slicedFill) slicedFill->SetFillAmount(1.0f - progress);
    _deactivateTimer = CountdownLingerSeconds;
    PopIn();
    const float delay = static_cast<float>(HalvaneSpace::HalvaneManager::remoteConfig.ad_interstitial_delay);
    if (timerText) timerText->SetText("AD IN " + std::to_string(static_cast<int>(std::ceil(delay * progress))));
    ShowRewardFace(false);
    if (rewardIcon) rewardIcon->SetActive(RewardEnabled());
    _dirty = true;
}

void UIAdDisclaimer::OnInterstitialEnded() {
    if (slicedFill) slicedFill->SetFillAmount(1.0f);
    PopIn();
    // Replaces the 0.1 seconds left by the last countdown update, so the reward face stays
    // readable for 2 seconds.
    _deactivateTimer = RewardLingerSeconds;
    if (interstitialShiny) interstitialShiny->Play();
    if (rewardShiny) rewardShiny->Play();
    ShowRewardFace(true);
    _dirty = true;
}

void UIAdDisclaimer::Update() {
    // The frame of an update from the gate does not count toward the linger.
    if (_dirty) {
        _dirty = false;
        return;
    }
    if (_deactivateTimer <= 0.0f) return;
    // Unscaled time keeps the linger running while the game's time scale is zero. Once the timer
    // reaches zero, the early return above keeps the hide animation from starting again.
    _deactivateTimer -= Engine::Time::unscaledDeltaTime();
    if (_deactivateTimer <= 0.0f && referenceObj && referenceObj->activeSelf())
        TweenHelpers::ToggleWithScaleAnim(referenceObj->transform(), false, true, 1.0f);
}

// The active check matters because progress events repeat: without it, each one would restart the
// scale animation.
void UIAdDisclaimer::PopIn() {
    if (referenceObj && !referenceObj->activeSelf())
        TweenHelpers::ToggleWithScaleAnim(referenceObj->transform(), true, true, 1.0f);
}

void UIAdDisclaimer::ShowRewardFace(bool reward) {
    if (rewardObj) rewardObj->SetActive(reward);
    if (adObj) adObj->SetActive(!reward);
}
