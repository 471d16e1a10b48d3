#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/ui/core/UIPopup.h"

namespace Engine {
template <class T> class TypeBinding;
}
class UIArmyCounter;

// The offer to fill the army at once for a rewarded ad, opened from the battle button.
class UIArmyOfferPopup : public UIPopup {
public:
    static inline const std::string ID = "rew_skip_to_full_army";

    // Raised when the offer's reward was granted: every barracks recruits up to its capacity.
    static inline Engine::Event<> onSkipToFullArmyRewarded;

    Engine::Ref<UIArmyCounter> armyCounter;

    static void RegisterFields(Engine::TypeBinding<UIArmyOfferPopup>& b);

    void Show(bool animate) override;
    void OnHide() override;
    void OnSkip() { PlayAd(); }
    bool IsAdAvailable() const;
    void PlayAd();
    void Reward(bool success);

    bool waitingForResponse() const { return _waitingForResponse; }

private:
    void ToggleBattleWidget(bool value);

    bool _waitingForResponse = false;
};
