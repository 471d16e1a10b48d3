/*
 * Offers extra level time for a rewarded ad while the countdown is within a configured window.
 * Setup must come first, as it supplies the level timer and thresholds. Update then compares the
 * remaining time with them to slide the button in, make it pulse and slide it out again. A click
 * plays the ad, or raises a short "no ad" label when none is available. A successful ad extends
 * the level timer and retires the button.
 */
#include "game/ui/hud/UITimeExtenderAd.h"

#include <cstdio>

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Ease.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "game/publisher/AdsController.h"
#include "game/publisher/HalvaneManager.h"
#include "game/publisher/Publisher.h"
#include "game/ui/hud/UILevelTimer.h"

namespace {

const HalvaneSpace::RemoteGameConfig& Remote() { return HalvaneSpace::HalvaneManager::remoteConfig; }

}  // namespace

void UITimeExtenderAd::RegisterFields(Engine::TypeBinding<UITimeExtenderAd>& b) {
    b.Field("adTimeButton", &UITimeExtenderAd::adTimeButton)
        .Field("toAdd", &UITimeExtenderAd::toAdd)
        .Field("noAd", &UITimeExtenderAd::noAd)
        .Method("OnWatchAd", &UITimeExtenderAd::OnWatchAd);
}

// Whole minutes read as "2 MIN" for 120 seconds; anything else keeps its seconds, so 90 gives
// "1:30".
std::string UITimeExtenderAd::FormatDuration(int seconds) {
    if (seconds % 60 == 0) return std::to_string(seconds / 60) + " MIN";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d:%02d", seconds / 60, seconds % 60);
    return buffer;
}

void UITimeExtenderAd::Setup(UILevelTimer* timer) {
    const auto& remote = Remote();
    _levelTimer = timer;
    _showTimer = static_cast<float>(remote.rewarded_add_time_appear_when_left);
    _hideTimer = static_cast<float>(remote.rewarded_add_time_disappear_when_left);
    _pulseTimer = static_cast<float>(remote.rewarded_add_time_pulse_when_left);
    // A show threshold of 0 or less turns the feature off; Update tests the same condition.
    if (_showTimer <= 0.0f) gameObject().SetActive(false);
    if (toAdd) toAdd->SetText("+" + FormatDuration(remote.rewarded_add_time_seconds));
}

void UITimeExtenderAd::Update() {
    if (_watched || _showTimer <= 0.0f) return;
    UILevelTimer* timer = _levelTimer.Get();
    // Remaining is 0 before the countdown's first update as well as after its end. Without this
    // test the button would appear at once on a timer that has not started, since 0 is below any
    // show threshold.
    if (!timer || timer->Remaining() == 0.0f) return;
    const float t = timer->Remaining();
    if (t <= _showTimer && !_displayed) Show();
    const bool buttonActive = adTimeButton && adTimeButton->activeSelf();
    if (_pulseTimer > 0.0f && t <= _pulseTimer && !_pulsing && buttonActive) Pulse();
    // The button stays active while it slides out, so _hiding keeps Hide from restarting the slide
    // each frame.
    if (t <= _hideTimer && buttonActive && !_hiding) Hide();
}

float UITimeExtenderAd::Width() const {
    const auto* rect = GetComponent<Engine::RectTransform>();
    return rect ? rect->rect().width : 0.0f;
}

void UITimeExtenderAd::Show() {
    if (_displayed || _watched) return;
    // With a threshold of 60 and a retry step of 10, a failed try at 60 seconds left is repeated
    // at 50. Once the steps bring the threshold to 0 or below, Update stops trying.
    if (!Publisher::CanShowRewarded(AD_ID)) {
        // The next try comes that much countdown later.
        _showTimer -= static_cast<float>(Remote().rewarded_add_time_try_again_timer);
        return;
    }
    _displayed = true;
    if (adTimeButton) adTimeButton->SetActive(true);
    if (auto* rect = GetComponent<Engine::RectTransform>()) {
        Engine::Tweens::Kill(&transform());
        // Starts one full width to the right of the resting place at x = 0, then slides in.
        rect->SetAnchoredPosition({Width(), rect->anchoredPosition().y});
        Engine::UITweens::AnchorPosX(*rect, 0.0f, SlideSeconds).SetEase(Engine::Ease::OutBack).SetTarget(&transform());
    }
}

void UITimeExtenderAd::Pulse() {
    if (_pulsing || _watched || !adTimeButton) return;
    _pulsing = true;
    Engine::Transform& button = adTimeButton->transform();
    // One round lasts 1.75 seconds: 0.75 of two small beats and a pause of 1 second. It repeats
    // without end, so Hide has to kill it through the button's transform.
    Engine::Tweens::NewSequence()
        .Append(Engine::Tweens::Scale(button, 1.05f, 0.2f))
        .Append(Engine::Tweens::Scale(button, 1.0f, 0.1f))
        .Append(Engine::Tweens::Scale(button, 1.05f, 0.2f))
        .Append(Engine::Tweens::Scale(button, 1.0f, 0.25f))
        .AppendInterval(1.0f)
        .SetLoops(-1)
        .SetTarget(&button);
}

void UITimeExtenderAd::Hide() {
    _hiding = true;
    Engine::Tweens::Kill(&transform());
    if (!adTimeButton) return;
    Engine::Tweens::Kill(&adTimeButton->transform());
    if (auto* button = adTimeButton->GetComponent<Engine::Button>()) button->interactable = false;
    Engine::Ref<Engine::GameObject> body = adTimeButton;
    auto* rect = GetComponent<Engine::RectTransform>();
    if (!rect) {
        body->SetActive(false);
        return;
    }
    // Slides back to where Show started and switches the button off only at the end, through a
    // checked reference, since the object may be gone by then.
    Engine::UITweens::AnchorPosX(*rect, Width(), SlideSeconds)
        .SetEase(Engine::Ease::InBack)
        .SetTarget(&transform())
        .OnComplete([body] {
            if (body) body->SetActive(false);
        });
}

void UITimeExtenderAd::OnWatchAd() {
    if (Publisher::CanShowRewarded(AD_ID)) {
        // A countdown gone with its scene before the result comes must not be reached.
        Engine::Ref<UITimeExtenderAd> self(this);
        AdsController::ShowRewarded(AD_ID, [self](bool success) {
            if (UITimeExtenderAd* extender = self.Get()) extender->OnAdWatched(success);
        });
        return;
    }
    Engine::Text* text = noAd.Get();
    if (!text) return;
    // Repeated clicks restart the label: the old sequence is killed, and alpha and height are put
    // back because the last run may have left it faded and raised.
    Engine::Tweens::Kill(&text->transform());
    text->gameObject().SetActive(true);
    Engine::Color c = text->color();
    c.a = 1.0f;
    text->SetColor(c);
    auto* rect = text->GetComponent<Engine::RectTransform>();
    if (rect) rect->SetAnchoredPosition({rect->anchoredPosition().x, 0.0f});
    Engine::Ref<Engine::GameObject> label(&text->gameObject());
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    if (rect) sequence.Append(Engine::UITweens::AnchorPosY(*rect, NoAdRise, 1.0f).SetEase(Engine::Ease::OutSine));
    else sequence.AppendInterval(1.0f);
    // The fade runs from 0.75 to 1.0 seconds, so it ends together with the one-second rise.
    sequence.Insert(0.75f, Engine::UITweens::Fade(*text, 0.0f, 0.25f).SetEase(Engine::Ease::InOutSine))
        .SetTarget(&text->transform())
        .OnComplete([label] {
            if (label) label->SetActive(false);
        });
}

void UITimeExtenderAd::OnAdWatched(bool success) {
    // The result is reported whether the ad succeeded or not; a failure changes nothing else, so
    // the button can be used again.
    AdsController::OnRewardedFinished.Invoke(AD_ID, success);
    if (!success) return;
    if (UILevelTimer* timer = _levelTimer.Get()) timer->ExtendTimer(Remote().rewarded_add_time_seconds);
    // From here on Update, Show and Pulse return early, so the button does not come back after a
    // successful ad.
    _watched = true;
    Hide();
}
