#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/resources/Resource.h"
#include "game/foundation/core/Utils.h"

namespace Engine {
template <class T> class TypeBinding;
}
class InventorySave;

// The HUD's suggested-resource offer: while the objective is to build or upgrade a building that
// still lacks a resource, it slides in at intervals offering that resource for a rewarded ad.
class UIRewardedOffer : public Engine::Component {
public:
    static inline const std::string ID = "rew_suggested_resource";
    static constexpr float ShownX = 23.0f;
    static constexpr float HiddenX = -300.0f;
    static constexpr float SlideSeconds = 0.15f;
    static constexpr int AmountPerIcon = 5;

    Engine::Ref<Engine::RectTransform> holder;
    Engine::Ref<Engine::Image> fill;
    Engine::Ref<Engine::Image> resourceIcon;
    Engine::Ref<Engine::Text> resourceAmount;

    static void RegisterFields(Engine::TypeBinding<UIRewardedOffer>& b);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnClick() { PlayAd(); }
    void OnObjectiveStartedHandler();
    void TryShowOffer();
    bool CanShowOffer() const;
    bool IsAdAvailable() const;
    bool TrySetRequiredResourceAsReward();
    void ShowOffer();
    void UpdateVisual();
    void HideOffer();
    void UpdateProgressFill();
    void CheckTargetEnteredScreen();
    void PlayAd();
    void Reward(bool success);

    // The first entry the inventory lacks, replaced by a later one whose shortfall exceeds the one just
    // before it; offered as its full amount plus the bonus, rounded to 10. Nothing when no entry is
    // lacking or the offer would not be above 0.
    static std::optional<Resource> ChooseOffer(const std::vector<Resource>& requirements,
                                               const InventorySave& inventory, int bonus);

    bool showing() const { return _showing; }
    bool waitingForResponse() const { return _waitingForResponse; }
    const Resource& offeredResource() const { return _offeredResource; }
    // The running show or hide timer.
    const Utils::Timer* offerTimer() const { return _offerTimer.get(); }
    bool offerTimerIsShowTimer() const { return _showTimerRunning; }

private:
    void SetOfferShowTimer();
    void SetOfferHideTimer();
    void SetButtonInteractable(bool value);

    Resource _offeredResource;
    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::RectTransform> _rect;
    // Shared so a timer that replaces itself from its own callback stays alive until that call returns.
    std::shared_ptr<Utils::Timer> _offerTimer;
    bool _showTimerRunning = false;
    bool _waitingForResponse = false;
    bool _showing = false;
    Engine::Ref<Engine::Transform> _target;
    bool _targetEnteredScreen = false;
    int _startedHandler = 0;
};
