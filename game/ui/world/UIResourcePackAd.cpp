/*
 * Labels a reward button and turns a tap into either an ad or a message. Setup supplies the pack
 * that OnButton later asks, so a tap before Setup, or after the pack is gone, ends in a message.
 */
#include "game/ui/world/UIResourcePackAd.h"

#include "engine/core/Format.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "game/foundation/core/TweenHelpers.h"
#include "game/foundation/core/Utils.h"
#include "game/publisher/RewardedAdPack.h"
#include "game/ui/WorldText.h"

void UIResourcePackAd::RegisterFields(Engine::TypeBinding<UIResourcePackAd>& b) {
    b.Field("text", &UIResourcePackAd::text)
        .Field("button", &UIResourcePackAd::button)
        .Method("OnButton", &UIResourcePackAd::OnButton);
}

void UIResourcePackAd::Setup(RewardedAdPack* pack, const std::string& rewardText, const std::string& iconName) {
    _pack = pack;
    _rewardText = rewardText;
    if (!text) return;
    // Without an icon the plain text is used, as the format would leave a sprite tag with no name.
    text->SetText(iconName.empty() ? rewardText : Engine::Format(STRING_FORMAT, {rewardText, iconName}));
}

void UIResourcePackAd::ToggleButton(bool on) {
    if (!button) return;
    button->interactable = true;
    TweenHelpers::ToggleWithScaleAnim(button->transform(), on, false, 1.0f);
}

void UIResourcePackAd::OnButton() {
    RewardedAdPack* pack = _pack.Get();
    // Read once so that the message matches the test below: being offline wins over a pack that is
    // not ready.
    const bool connected = Utils::HasConnection();
    if (connected && pack && pack->IsAdAvailable()) {
        pack->PlayAd();
        return;
    }
    const Engine::Vector3 at = (button ? button->transform() : transform()).position();
    WorldText::SpawnOverlay(connected ? AD_NOT_READY : NO_CONNECTION, at + Engine::Vector3(0.0f, 1.0f, -1.0f),
                            Engine::Color::white(), 5.0f, "");
}
