/*
 * Offers the player a resource the current building objective still lacks, in return for a
 * rewarded ad. A single timer slot drives it: a show timer tries to bring the offer up, a hide
 * timer takes it down, and each puts the other in its place. An offer is also tried when the new
 * objective's target first comes on screen. A click plays the ad, and its result comes back to
 * Reward, which pays out, flies icons to the inventory and hides the offer. The level, timing and
 * bonus settings come from the remote config.
 */
#include "game/ui/hud/UIRewardedOffer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Ease.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "engine/ui/UITweens.h"
#include "game/base/buildings/BuildingUpgrade.h"
#include "game/base/controls/ICameraRevealObject.h"
#include "game/base/resources/BaseLookups.h"
#include "game/devtools/DebuggerBase.h"
#include "game/foundation/core/Extensions.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/data/GameUtils.h"
#include "game/foundation/save/SaveController.h"
#include "game/presentation/sound/Sounds.h"
#include "game/progression/BuildingObjective.h"
#include "game/progression/ObjectiveController.h"
#include "game/publisher/AdsController.h"
#include "game/publisher/Halvane.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/UIFlyingResource.h"
#include "game/ui/UIInventory.h"

namespace {

const HalvaneSpace::RemoteGameConfig& Remote() { return HalvaneSpace::HalvaneManager::remoteConfig; }

}  // namespace

void UIRewardedOffer::RegisterFields(Engine::TypeBinding<UIRewardedOffer>& b) {
    b.Field("holder", &UIRewardedOffer::holder)
        .Field("fill", &UIRewardedOffer::fill)
        .Field("resourceIcon", &UIRewardedOffer::resourceIcon)
        .Field("resourceAmount", &UIRewardedOffer::resourceAmount)
        .Method("OnClick", &UIRewardedOffer::OnClick);
}

void UIRewardedOffer::Awake() {
    if (holder) holder->gameObject().SetActive(false);
    _rect = GetComponent<Engine::RectTransform>();
    _button = GetComponentInChildren<Engine::Button>(true);
    SetOfferShowTimer();
}

void UIRewardedOffer::OnEnable() {
    _startedHandler = ObjectiveController::OnObjectiveStarted.Add([this] { OnObjectiveStartedHandler(); });
}

void UIRewardedOffer::OnDisable() { ObjectiveController::OnObjectiveStarted.Remove(_startedHandler); }

void UIRewardedOffer::Update() {
    // Held here: the timer's call may replace _offerTimer.
    if (std::shared_ptr<Utils::Timer> timer = _offerTimer) timer->Run(Engine::Time::deltaTime());
    UpdateProgressFill();
    if (!_targetEnteredScreen) CheckTargetEnteredScreen();
}

void UIRewardedOffer::SetOfferShowTimer() {
    // Replaces whatever timer was running and reads the interval anew, so a changed config value
    // counts from the next cycle.
    _offerTimer = std::make_shared<Utils::Timer>(Remote().rewarded_ad_offer_interval, [this] { TryShowOffer(); });
    _showTimerRunning = true;
}

void UIRewardedOffer::SetOfferHideTimer() {
    _offerTimer =
        std::make_shared<Utils::Timer>(Remote().rewarded_ad_offer_display_duration, [this] { HideOffer(); });
    _showTimerRunning = false;
}

void UIRewardedOffer::OnObjectiveStartedHandler() {
    // Only the wait for an offer is restarted; an offer already up keeps its hide timer. The
    // changed interval belongs to this timer alone, since SetOfferShowTimer goes back to the
    // normal one.
    if (_offerTimer && _showTimerRunning) {
        _offerTimer->Reset();
        _offerTimer->interval = static_cast<float>(Remote().rewarded_ad_offer_interval_after_objective_start);
    }
    ObjectiveController* controller = The::ObjectiveController.Get();
    Objective* objective = controller ? controller->GetCurrentObjective() : nullptr;
    if (!objective) return;
    const RevealTarget reveal = objective->GetCameraRevealObject();
    _target = reveal ? reveal->GetTarget() : nullptr;
    // Allows one more on-screen check for the new objective's target.
    _targetEnteredScreen = false;
}

void UIRewardedOffer::TryShowOffer() {
    // The resource check comes last because it writes _offeredResource; a failed level or ad check
    // leaves the earlier offer untouched.
    if (!CanShowOffer() || !IsAdAvailable() || !TrySetRequiredResourceAsReward()) return;
    // Replaces the timer that may be calling this method right now, which Update keeps alive with
    // its own copy.
    SetOfferHideTimer();
    ShowOffer();
}

bool UIRewardedOffer::CanShowOffer() const {
    const auto& remote = Remote();
    // A negative minimum level switches the offer off altogether.
    if (remote.rewarded_ad_offer_min_level < 0) return false;
    if (SaveController::Player().level < remote.rewarded_ad_offer_min_level) return false;
    return SaveController::Player().IsObjectiveCompleted(remote.rewarded_ad_after_objective);
}

bool UIRewardedOffer::IsAdAvailable() const { return Halvane::RewardedAvailable(ID); }

bool UIRewardedOffer::TrySetRequiredResourceAsReward() {
    ObjectiveController* controller = The::ObjectiveController.Get();
    // Only a building objective has an upgrade with requirements; with any other kind, or none,
    // there is nothing to offer.
    auto* objective = controller ? dynamic_cast<BuildingObjective*>(controller->GetCurrentObjective()) : nullptr;
    BuildingUpgrade* upgrade = objective ? objective->GetBuildingUpgrade() : nullptr;
    if (!upgrade || !upgrade->GetRequirements()) return false;
    const std::optional<Resource> offer =
        ChooseOffer(*upgrade->GetRequirements(), SaveController::Inventory(), Remote().rewarded_ad_resource_bonus);
    if (!offer) return false;
    _offeredResource = *offer;
    return true;
}

// Takes three lacking entries short by 30, 10 and 20: the first is chosen because 30 is above 0,
// the second is not, and the third replaces the first because 20 is above 10. Entries the
// inventory can cover are skipped and do not change the shortfall compared against.
std::optional<Resource> UIRewardedOffer::ChooseOffer(const std::vector<Resource>& requirements,
                                                     const InventorySave& inventory, int bonus) {
    std::optional<Resource> choice;
    int previousShortfall = 0;
    for (const Resource& entry : requirements) {
        if (inventory.HasEnough(entry.type, entry.amount)) continue;
        const int shortfall = entry.amount - inventory.GetResourceCount(entry.type);
        if (shortfall > previousShortfall) choice = entry;
        previousShortfall = shortfall;
    }
    if (!choice) return std::nullopt;
    const int amount = Extensions::RoundOff(choice->amount + bonus, 10);
    // A bonus that eats the amount would offer nothing, or take resources for watching an ad.
    if (amount <= 0) return std::nullopt;
    return Resource{choice->type, amount};
}

void UIRewardedOffer::ShowOffer() {
    // An offer can be shown again while it is up, as when the target comes on screen; the sound
    // then stays silent and only the content and slide are renewed.
    if (!_showing) {
        const Sounds* sounds = BaseLookups::SoundRegistry();
        if (sounds && sounds->adPopUpNew) sounds->adPopUpNew->Play(1.0f);
    }
    _showing = true;
    UpdateVisual();
    if (holder) holder->gameObject().SetActive(true);
    if (!_rect) return;
    // Stops a slide-out still under way, which would otherwise pull against this one. Both slides
    // set this transform as their target so that Kill finds them.
    Engine::Tweens::Kill(&_rect->transform());
    Engine::Ref<UIRewardedOffer> self(this);
    Engine::UITweens::AnchorPosX(*_rect, ShownX, SlideSeconds)
        .SetEase(Engine::Ease::OutBack)
        .SetTarget(&_rect->transform())
        .OnComplete([self] {
            // The button takes clicks only once the slide-in has finished.
            if (self) self->SetButtonInteractable(true);
        });
}

void UIRewardedOffer::UpdateVisual() {
    if (resourceAmount) resourceAmount->SetText(std::to_string(_offeredResource.amount));
    const GameResourcesData* central = BaseLookups::CentralData();
    if (!resourceIcon || !central) return;
    const auto icon = central->iconSprites.find(_offeredResource.type);
    // A type without an icon clears the sprite, so the previous offer's picture does not stay.
    resourceIcon->sprite = icon != central->iconSprites.end() ? icon->second : std::string();
}

void UIRewardedOffer::HideOffer() {
    _showing = false;
    // Starts the wait for the next offer at once, without waiting for the slide-out.
    SetOfferShowTimer();
    SetButtonInteractable(false);
    if (!_rect) {
        if (holder) holder->gameObject().SetActive(false);
        return;
    }
    Engine::Tweens::Kill(&_rect->transform());
    // The holder stays active during the slide and is switched off at its end; without a rect to
    // slide it is switched off right away above.
    Engine::Ref<Engine::RectTransform> body = holder;
    Engine::UITweens::AnchorPosX(*_rect, HiddenX, SlideSeconds)
        .SetEase(Engine::Ease::InBack)
        .SetTarget(&_rect->transform())
        .OnComplete([body] {
            if (body) body->gameObject().SetActive(false);
        });
}

void UIRewardedOffer::UpdateProgressFill() {
    // The _showing test matters during the slide-out: the holder is still active then, but the
    // slot already holds the show timer, whose progress must not drive the bar.
    if (!holder || !holder->gameObject().activeSelf() || !_showing || !fill || !_offerTimer) return;
    // The bar drains as the hide timer runs: a progress of 0.25 leaves it at 0.75.
    fill->SetFillAmount(1.0f - _offerTimer->Progress());
}

void UIRewardedOffer::CheckTargetEnteredScreen() {
    if (!_target || !GameUtils::IsTargetOnScreen(_target.Get())) return;
    // Set before the try, so each objective gets one attempt from this path even if the offer
    // cannot be shown; later tries are left to the timer.
    _targetEnteredScreen = true;
    TryShowOffer();
}

void UIRewardedOffer::PlayAd() {
    // With ads skipped, the reward is paid at once through the same path as a watched ad.
    if (DebuggerBase::skipAds) {
        Reward(true);
        return;
    }
    // Ignores further clicks until the running ad has reported back.
    if (!IsAdAvailable() || _waitingForResponse) return;
    _waitingForResponse = true;
    // A scene change during the ad takes the offer away; its late result must not reach it.
    Engine::Ref<UIRewardedOffer> self(this);
    AdsController::ShowRewarded(ID, [self](bool success) {
        if (UIRewardedOffer* offer = self.Get()) offer->Reward(success);
    });
}

void UIRewardedOffer::Reward(bool success) {
    _waitingForResponse = false;
    // Listeners hear of failures too; after a failure the offer stays up until its hide timer
    // ends, and can be clicked again.
    AdsController::OnRewardedFinished.Invoke(ID, success);
    if (!success) return;
    const Resource offer = _offeredResource;
    Engine::Ref<UIInventory> inventory = UIInventory::instance;
    // Blocks the inventory's own refresh before the resource is added, so the shown count rises
    // with the flying icons instead of jumping. The saved inventory gets the full amount at once.
    if (inventory) inventory->ToggleBlockAutoUpdate(offer.type, true);
    SaveController::Inventory().AddResource(offer.type, offer.amount);
    // One icon stands for 5 units, so an offer of 30 sends 6 icons and each adds 5 to the shown
    // count.
    const int icons = offer.amount / AmountPerIcon;
    if (icons > 0) {
        const Engine::Vector3 from = resourceIcon ? resourceIcon->transform().position() : transform().position();
        // Without an inventory panel the icons fly to the origin, and the callbacks below do
        // nothing.
        const Engine::Vector3 to = inventory ? inventory->GetResourceRectPos(offer.type) : Engine::Vector3::zero();
        const Resource::Type type = offer.type;
        UIFlyingResource::SpawnAndFly(
            type, {from.x, from.y}, {to.x, to.y}, icons,
            [inventory, type] {
                if (inventory) inventory->FakeIncreaseResourceCount(type, AmountPerIcon);
            },
            [inventory, type] {
                if (inventory) inventory->ToggleBlockAutoUpdate(type, false);
            },
            1.0f);
    } else if (inventory) {
        // No icon would ever land to lift the block.
        inventory->ToggleBlockAutoUpdate(offer.type, false);
    }
    HideOffer();
}

void UIRewardedOffer::SetButtonInteractable(bool value) {
    if (_button) _button->interactable = value;
}
