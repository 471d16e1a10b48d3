/*
 * Drives the objective card from three events: started, completed and progressed. A start shows
 * the objective and points the camera at its target; progress only moves a fill target that Update
 * eases toward. Completion swaps in the reward side after a delay, and a tap then claims, pays the
 * coins and asks the controller for the next objective. The two flags _completeSequencePlaying and
 * _rewardSequencePlaying keep these steps apart: taps are ignored while either is set, and a start
 * that arrives during the completion is queued. Delayed steps hold a Ref to the card and check it,
 * since the card may be destroyed while they wait.
 */
#include "game/ui/UIObjective.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Awaitables.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "game/base/controls/CameraManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/save/SaveController.h"
#include "game/presentation/HapticFeedback.h"
#include "game/presentation/sound/SoundEffect.h"
#include "game/presentation/sound/Sounds.h"
#include "game/progression/Objective.h"
#include "game/progression/ObjectiveController.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/UIFlyingResource.h"
#include "game/ui/UIInventory.h"

void UIObjective::RegisterFields(Engine::TypeBinding<UIObjective>& b) {
    b.Field("objectiveInfo", &UIObjective::objectiveInfo)
        .Field("rewardInfo", &UIObjective::rewardInfo)
        .Field("progressFill", &UIObjective::progressFill)
        .Field("description", &UIObjective::description)
        .Field("progressText", &UIObjective::progressText)
        .Field("rewardAmount", &UIObjective::rewardAmount)
        .Field("iconImage", &UIObjective::iconImage)
        .Field("defaultIcon", &UIObjective::defaultIcon)
        .Field("tutorialFinger", &UIObjective::tutorialFinger)
        .Field("rewardFinger", &UIObjective::rewardFinger)
        .Field("rewardClaimVfx", &UIObjective::rewardClaimVfx)
        .Method("OnClick", &UIObjective::OnClick);
}

// Subscribed from creation on, so the card follows the objectives also while it is hidden.
void UIObjective::Awake() {
    // The flag keeps a second call from adding the handlers twice, which would also lose the first
    // set of ids that OnDestroy needs.
    if (_subscribed) return;
    _subscribed = true;
    _startedId = ObjectiveController::OnObjectiveStarted.Add([this] { OnObjectiveStarted(); });
    _completedId = ObjectiveController::OnObjectiveCompleted.Add([this] { ObjectiveCompleted(); });
    // The progress event belongs to the Objective class, not to one objective, so the handler
    // reads the shown one again.
    _progressedId = Objective::onObjectiveProgressed.Add([this] { UpdateCurrentProgress(); });
}

void UIObjective::OnDestroy() {
    // The handlers capture a plain this, so they must be removed before the card is gone.
    if (!_subscribed) return;
    _subscribed = false;
    ObjectiveController::OnObjectiveStarted.Remove(_startedId);
    ObjectiveController::OnObjectiveCompleted.Remove(_completedId);
    Objective::onObjectiveProgressed.Remove(_progressedId);
    _rewardFingerDelay.Kill();
}

int UIObjective::CoinReward() {
    // A negative reward would take gold away; 0 flies nothing.
    return std::max(HalvaneSpace::HalvaneManager::remoteConfig.objective_coin_reward, 0);
}

void UIObjective::Start() {
    if (rewardAmount) rewardAmount->SetText(std::to_string(CoinReward()));
}

void UIObjective::Update() {
    if (!progressFill) return;
    const float bar = progressFill->fillAmount();
    // Moves the bar by a share of the remaining gap. At 0.05 s a frame the share is 0.3, so a bar
    // at 0 with target 1 goes to 0.3, then 0.51. The clamp stops a long frame from overshooting:
    // 0.5 s would give 3 and is cut to 1, which lands on the target.
    const float step = std::clamp(Engine::Time::deltaTime() * FillRate, 0.0f, 1.0f);
    progressFill->SetFillAmount(bar + (_fillTarget - bar) * step);
}

void UIObjective::OnObjectiveStarted() {
    // The event carries no objective, so the current one is fetched from the controller and
    // queued.
    if (The::ObjectiveController) _objQueue.push_back(The::ObjectiveController->GetCurrentObjectiveHandle());
    // The card still shows the finished objective here; replacing _currObj now would make the
    // coming reward belong to the wrong one.
    if (_completeSequencePlaying) return;
    // With an empty queue _currObj stays null, and StartObjective then hides the card.
    _currObj.reset();
    if (!_objQueue.empty()) {
        _currObj = _objQueue.front();
        _objQueue.pop_front();
    }
    StartObjective();
}

void UIObjective::StartObjective() {
    if (!_currObj) {
        gameObject().SetActive(false);
        return;
    }
    ShowDefaultState();
    CheckShowTutorialFinger();
    UpdateObjectiveInfo();
    // Must follow UpdateObjectiveInfo, which resets the fill target to 0; the bar then grows from
    // empty to the real progress.
    UpdateCurrentProgress();
    // An objective that is already complete gets neither pointer nor camera move.
    if (!_currObj->IsCompleted()) {
        _currObj->TogglePointer(true);
        RevealObjective();
    }
}

void UIObjective::ShowDefaultState() {
    if (rewardInfo) rewardInfo->gameObject().SetActive(false);
    if (objectiveInfo) {
        objectiveInfo->gameObject().SetActive(true);
        // Ends a punch still running on this transform, so two never scale it at once. SetTarget
        // below is what lets the next Kill find the new one.
        Engine::Tweens::Kill(&objectiveInfo->transform());
        Engine::Tweens::PunchScale(objectiveInfo->transform(), Engine::Vector3(0.25f, 0.25f, 0.25f), 0.3f, 10, 1.0f)
            .SetTarget(&objectiveInfo->transform());
    }
    ResetProgressFill();
}

void UIObjective::CheckShowTutorialFinger() {
    if (tutorialFinger) tutorialFinger->SetActive(!SaveController::Tutorial().objectivePressed);
}

void UIObjective::UpdateObjectiveInfo() {
    ResetProgressFill();
    if (!_currObj) return;
    if (description) description->SetText(_currObj->GetDescription());
    if (iconImage) {
        const std::string& icon = _currObj->GetIcon();
        // The card's default icon stands in when the objective names none.
        iconImage->sprite = icon.empty() ? defaultIcon : icon;
    }
}

void UIObjective::UpdateCurrentProgress() {
    if (!_currObj) return;
    // Only the target changes here; Update moves the visible bar, while the text jumps to the new
    // value at once.
    _fillTarget = _currObj->GetProgress();
    if (progressText) progressText->SetText(_currObj->GetProgressString());
}

void UIObjective::ResetProgressFill() {
    _fillTarget = 0.0f;
    if (progressFill) progressFill->SetFillAmount(0.0f);
}

void UIObjective::RevealObjective() {
    if (!_currObj) return;
    // The pointer is refreshed even when there is no camera manager or no object to reveal.
    _currObj->RefreshPointer();
    if (!The::CameraManager) return;
    RevealTarget target = _currObj->GetCameraRevealObject();
    if (target) The::CameraManager->StartRevealObjectCoroutine(target.Get());
}

void UIObjective::OnClick() {
    // Covers the whole time from completion to the reward side, and from a claim to the next
    // objective.
    if (_completeSequencePlaying || _rewardSequencePlaying || !_currObj) return;
    // A claimed card pays once, however often it is tapped before the next objective shows.
    if (_currObj->IsClaimed()) return;
    if (_currObj->IsCompleted()) {
        // Stops the delayed hint, which could otherwise switch the finger on after the claim.
        _rewardFingerDelay.Kill();
        if (rewardFinger) rewardFinger->SetActive(false);
        ClaimObjective();
    } else {
        RevealObjective();
    }
    CheckTutorialObjectivePressed();
}

void UIObjective::CheckTutorialObjectivePressed() {
    TutorialSave& tutorial = SaveController::Tutorial();
    if (tutorial.objectivePressed) return;
    // Only a tap while the objective side is visible counts as the tutorial press; a tap on the
    // reward side leaves the tutorial finger due.
    if (!objectiveInfo || !objectiveInfo->gameObject().activeInHierarchy()) return;
    tutorial.objectivePressed = true;
    if (tutorialFinger) tutorialFinger->SetActive(false);
}

void UIObjective::ObjectiveCompleted() {
    CompleteObjectiveTask(Engine::Ref<UIObjective>(this));
}

Engine::Task<void> UIObjective::CompleteObjectiveTask(Engine::Ref<UIObjective> self) {
    if (!self) co_return;
    // Set before any waiting, so taps and new starts are held back from the moment of completion,
    // also during a pause.
    self->_completeSequencePlaying = true;
    self->UpdateCurrentProgress();
    while (UIObjective::pause) {
        co_await Engine::WaitForSecondsRealtime(PauseCheckSeconds);
        // The card may have been destroyed during the wait, so self is checked after each one
        // before the loop goes on.
        if (!self) co_return;
    }
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.AppendInterval(RewardDelaySeconds)
        .AppendCallback([self] {
            if (self) self->ShowRewardState();
        })
        .OnComplete([self] {
            // The end of the sequence clears the flag, and only then can a tap claim the reward.
            if (self) self->_completeSequencePlaying = false;
        });
    // The sequence lasts 1 s, so the rounded-up wait is also 1 s. Nothing follows it; the
    // callbacks do the work.
    co_await Engine::WaitForSecondsRealtime(std::ceil(sequence.Duration()));
}

void UIObjective::ShowRewardState() {
    if (objectiveInfo) objectiveInfo->gameObject().SetActive(false);
    if (rewardInfo) {
        rewardInfo->gameObject().SetActive(true);
        Engine::Tweens::Kill(&rewardInfo->transform());
        Engine::Tweens::PunchScale(rewardInfo->transform(), Engine::Vector3(0.25f, 0.25f, 0.25f), 0.3f, 10, 1.0f)
            .SetTarget(&rewardInfo->transform());
    }
    if (The::Sounds && The::Sounds->completeObjectiveNew) The::Sounds->completeObjectiveNew->Play(1.0f);
    Engine::Ref<UIObjective> self(this);
    // Drops an earlier hint first, so at most one is pending and OnDestroy can stop it through
    // this handle.
    _rewardFingerDelay.Kill();
    _rewardFingerDelay = Engine::Tweens::DelayedCall(
        RewardFingerSeconds,
        [self] {
            if (self && self->rewardFinger) self->rewardFinger->SetActive(true);
        },
        true);
}

void UIObjective::ClaimObjective() {
    ClaimObjectiveTask(Engine::Ref<UIObjective>(this));
}

Engine::Task<void> UIObjective::ClaimObjectiveTask(Engine::Ref<UIObjective> self) {
    if (!self) co_return;
    // Raised before the wait below, so further taps during a pause cannot start a second claim.
    self->_rewardSequencePlaying = true;
    while (UIObjective::pause || self->_completeSequencePlaying) {
        co_await Engine::WaitForSecondsRealtime(PauseCheckSeconds);
        if (!self) co_return;
    }
    // This copy keeps the objective alive through ClaimObjective, even if the card moves on to
    // another one meanwhile.
    std::shared_ptr<Objective> claimed = self->_currObj;
    if (!claimed || claimed->IsClaimed()) {
        // Nothing to claim: the flag must drop again here, or the card would ignore taps from then
        // on.
        self->_rewardSequencePlaying = false;
        co_return;
    }
    claimed->ClaimObjective();
    // Claiming runs code outside the card, so self is checked again before its fields are used.
    if (!self) co_return;
    if (self->rewardClaimVfx) self->rewardClaimVfx->SetActive(true);
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    // Pays at once, then leaves ClaimSeconds for the effect before the card moves on.
    sequence
        .AppendCallback([self] {
            if (self) self->Reward();
        })
        .AppendInterval(ClaimSeconds)
        .OnComplete([self] {
            if (!self) return;
            if (self->rewardClaimVfx) self->rewardClaimVfx->SetActive(false);
            self->FinalizeEndObjective();
        });
}

void UIObjective::Reward() {
    HapticFeedback::Emit(0);
    const int reward = CoinReward();
    // Leaves before the counter is blocked, because without flying coins no callback would release
    // it.
    if (reward == 0) return;
    // Blocked first: the counter counts the coins in as they land.
    UIInventory* inventory = UIInventory::instance.Get();
    if (inventory) inventory->ToggleBlockAutoUpdate(Resource::Type::Gold, true);
    // The save gets the full amount now, so the reward does not depend on the animation; the
    // flying coins only move the displayed number.
    SaveController::Inventory().AddResource(Resource::Type::Gold, reward);
    if (!inventory) return;
    Engine::Ref<UIInventory> counter(inventory);
    const Engine::Vector3 from = rewardAmount ? rewardAmount->transform().position() : transform().position();
    // Without a counter in the scene the code has already returned: the gold is saved, but nothing
    // flies.
    const Engine::Vector3 to = inventory->GetResourceRectPos(Resource::Type::Gold);
    UIFlyingResource::SpawnAndFly(
        Resource::Type::Gold, Engine::Vector2(from), Engine::Vector2(to), reward,
        [counter] {
            if (counter) counter->FakeIncreaseResourceCount(Resource::Type::Gold, 1);
        },
        [counter] {
            if (counter) counter->ToggleBlockAutoUpdate(Resource::Type::Gold, false);
        },
        1.0f);
}

void UIObjective::FinalizeEndObjective() {
    // Both flags drop before the next objective is requested. A start event arriving with
    // _completeSequencePlaying still set would only be queued, and taps would stay ignored.
    _completeSequencePlaying = false;
    _rewardSequencePlaying = false;
    const bool started = The::ObjectiveController && The::ObjectiveController->TryStartNextObjective();
    if (!started) gameObject().SetActive(false);
}
