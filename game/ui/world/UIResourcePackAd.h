/*
 * Ties a button to a rewarded pack and keeps the reward text beside the label, so it can be read
 * back without the icon markup.
 */
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Engine {
template <class T> class TypeBinding;
}
class RewardedAdPack;

// A rewarded pack's floating button: it shows what the pack pays and asks for the ad when tapped.
class UIResourcePackAd : public Engine::Component {
public:
    // {0} takes the reward text and {1} the sprite name: "+50" with "Gem" gives +50 followed by
    // the Gem sprite, raised and sized by the tags.
    static inline const std::string STRING_FORMAT =
        "{0}<voffset=5><size=52><sprite=\"Resources_Atlas\" name=\"{1}\"></size></voffset>";
    static inline const std::string AD_NOT_READY = "AD NOT READY, TRY AGAIN";
    static inline const std::string NO_CONNECTION = "NO INTERNET CONNECTION";

    Engine::Ref<Engine::Text> text;
    Engine::Ref<Engine::Button> button;

    static void RegisterFields(Engine::TypeBinding<UIResourcePackAd>& b);

    void Setup(RewardedAdPack* pack, const std::string& rewardText, const std::string& iconName);
    void ToggleButton(bool on);
    void OnButton();

    RewardedAdPack* pack() const { return _pack.Get(); }
    const std::string& rewardText() const { return _rewardText; }

private:
    // May be empty, so OnButton checks it before use.
    Engine::Ref<RewardedAdPack> _pack;
    std::string _rewardText;
};
