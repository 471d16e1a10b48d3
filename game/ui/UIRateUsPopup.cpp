/*
 * Saves the player's level when the rating prompt opens and the answer when it is dismissed;
 * either answer closes it without animation.
 */
#include "game/ui/UIRateUsPopup.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/foundation/save/SaveController.h"
#include "game/publisher/Halvane.h"

void UIRateUsPopup::RegisterFields(Engine::TypeBinding<UIRateUsPopup>& b) {
    auto base = b.As<UIPopup>();
    UIPopup::RegisterFields(base);
    b.Method("OnRate", &UIRateUsPopup::OnRate).Method("OnClose", &UIRateUsPopup::OnClose);
}

void UIRateUsPopup::Show(bool animate) {
    SaveController::General().appRateShownAtLevel = SaveController::Player().level;
    UIPopup::Show(animate);
}

void UIRateUsPopup::OnRate() {
    SaveController::General().appRated = true;
    Halvane::ShowRatePopup();
    Hide(false);
}

void UIRateUsPopup::OnClose() {
    // Closing also clears an earlier yes, so the flag holds the latest answer.
    SaveController::General().appRated = false;
    Hide(false);
}
