/*
 * Carries an altar from the player's offerings to a thrown reward. DoAction takes units from the
 * inventory, or animals from the player's Picker, and sends them to the piles; a unit with a
 * visual is counted when that visual lands. Once Init has run, Update charges a timer while
 * CanProgress holds, then starts SacrificeSequence, a coroutine that empties piles between two
 * ritual animations and throws the reward into rewardPile. _sacrificeSequencePlaying holds back a
 * second ritual, except at a Cauldron. Callbacks that run after a flight hold Refs and check them,
 * because the altar or storage may be gone by then.
 */
#include "game/base/altars/Sacrificer.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Time.h"
#include "engine/time/Tweens.h"
#include "game/ai/AIAnimal.h"
#include "game/base/altars/Cauldron.h"
#include "game/base/altars/SacrificerAnimationsHandler.h"
#include "game/base/buildings/Building.h"
#include "game/base/character/Player.h"
#include "game/base/resources/BaseLookups.h"
#include "game/base/resources/Picker.h"
#include "game/base/resources/ResourceVisual.h"
#include "game/base/storages/AnimalStorage.h"
#include "game/foundation/core/PoolManager.h"
#include "game/foundation/core/The.h"
#include "game/foundation/data/DataFieldTraits.h"
#include "game/foundation/data/GameResourcesData.h"
#include "game/foundation/save/SaveController.h"
#include "game/publisher/HalvaneManager.h"
#include "game/ui/UIWorld.h"

namespace Engine {

// Reads the authored part of a pile. _active and _uiProgress are left out because they are runtime
// state, filled in by CheckToggleActivePiles and SetupPileUI.
template <> struct FieldTraits<Sacrificer::SacrificialPile> {
    static void Read(const nlohmann::json& v, Sacrificer::SacrificialPile& out, LoadContext& ctx) {
        DataRecordReader(v, ctx)
            .Field("resourceType", out.resourceType)
            .Field("reward", out.reward)
            .Field("pileStorage", out.pileStorage)
            .Field("unlockConditions", out.unlockConditions)
            .Field("uiOffset", out.uiOffset)
            .Field("capacity", out.capacity)
            .Field("minResourceAmount", out.minResourceAmount)
            .Finish();
    }
};

} // namespace Engine

namespace {

// Gives null when the player, the character or its Picker is missing; callers treat all three as
// having nothing to take.
Picker* PlayerPicker() {
    if (!The::Player) return nullptr;
    PlayerCharacter* character = The::Player->GetCharacter();
    return character ? character->GetCharacterComponent<Picker>() : nullptr;
}

} // namespace

// --- piles ---

void Sacrificer::SacrificialPile::SetupUI(UISacrificerProgress* widget) {
    _uiProgress = widget;
    if (!widget) return;
    // Without a storage the widget keeps the position it was created with, but still gets its type
    // and minimum.
    if (Storage* storage = pileStorage.Get())
        widget->transform().SetPosition(storage->transform().position() + uiOffset);
    widget->Setup(resourceType, minResourceAmount);
    UpdateUIText();
}

// The flag is what CanDoAction and CanTakeResource test; the storage object and the widget are
// shown or hidden to match it.
void Sacrificer::SacrificialPile::SetActive(bool value) {
    _active = value;
    if (Storage* storage = pileStorage.Get()) storage->gameObject().SetActive(value);
    if (UISacrificerProgress* widget = _uiProgress.Get()) widget->gameObject().SetActive(value);
}

void Sacrificer::SacrificialPile::ToggleWarning(bool value) {
    if (UISacrificerProgress* widget = _uiProgress.Get()) widget->ToggleWarning(value);
}

void Sacrificer::SacrificialPile::UpdateUIFill(float fill) {
    if (UISacrificerProgress* widget = _uiProgress.Get()) widget->UpdateFill(fill);
}

void Sacrificer::SacrificialPile::ResetFill() {
    if (UISacrificerProgress* widget = _uiProgress.Get()) widget->ResetFill();
}

void Sacrificer::SacrificialPile::UpdateUIText() {
    UISacrificerProgress* widget = _uiProgress.Get();
    if (!widget) return;
    const Storage* storage = pileStorage.Get();
    widget->UpdateText(AmountInStorage(), storage && storage->IsFull());
}

bool Sacrificer::SacrificialPile::CanAddToPile() const {
    const Storage* storage = pileStorage.Get();
    return storage && storage->CanAddToStorage();
}

// The minimum itself is enough: with the default of 5, a count of 4 fails and 5 passes. A pile
// without a storage never qualifies.
bool Sacrificer::SacrificialPile::EnoughForSacrifice() const {
    const Storage* storage = pileStorage.Get();
    return storage && storage->storage >= minResourceAmount;
}

int32_t Sacrificer::SacrificialPile::AmountInStorage() const {
    const Storage* storage = pileStorage.Get();
    return storage ? storage->GetStoredCount() : 0;
}

// --- the altar ---

void Sacrificer::RegisterFields(Engine::TypeBinding<Sacrificer>& b) {
    b.Field("sacrificialPiles", &Sacrificer::sacrificialPiles)
        .Field("requireAllPilesForSacrifice", &Sacrificer::requireAllPilesForSacrifice)
        .Field("rewardPile", &Sacrificer::rewardPile)
        .Field("sacrificeSequenceInterval", &Sacrificer::sacrificeSequenceInterval)
        .Field("sacrificeSequenceFinalizeDelay", &Sacrificer::sacrificeSequenceFinalizeDelay)
        .Field("rewardFlyFromTarget", &Sacrificer::rewardFlyFromTarget)
        .Field("explanationBubble", &Sacrificer::explanationBubble)
        .Field("idleSfx", &Sacrificer::idleSfx)
        .Field("inProgressSfx", &Sacrificer::inProgressSfx)
        .Field("onProgressStateChangeSfx", &Sacrificer::onProgressStateChangeSfx)
        .Field("rewardSfx", &Sacrificer::rewardSfx);
}

// Each pile's capacity is set before its storage loads, so a loaded count is held to it.
void Sacrificer::Init(Building* owner) {
    // Must come first: it sets building, which SetRewardMultiplier reads below, and initialized,
    // which lets Update run.
    BuildingComponent::Init(owner);
    if (ResourceStorage* reward = rewardPile.Get()) reward->Init();
    for (SacrificialPile& pile : sacrificialPiles) {
        if (Storage* storage = pile.pileStorage.Get()) {
            storage->SetCapacity(pile.capacity);
            storage->Init();
        }
        SetupPileUI(pile);
    }
    // Comes after the widgets are made, because SetActive switches them together with the
    // storages.
    CheckToggleActivePiles();
    _animHandler = GetComponent<SacrificerAnimationsHandler>();

    // Drops an earlier handler, so that a repeated Init does not leave two of them on the area.
    Unsubscribe();
    if (InteractionArea* area = owner ? owner->GetInteractionArea() : nullptr) {
        _subscribedArea = area;
        // The handler captures a plain this, so it has to be removed before the altar is
        // destroyed; OnDestroy does that.
        _exitHandler = area->OnAreaExit.Add([this] { DisablePileWarnings(); });
    }
    // At level 0 the idle sound stays silent until OnBuildingLevelUp or a change of progress makes
    // the same call.
    if (owner && owner->GetLevel() > 0) OnProgressStateChanged(_inProgress);
    SetRewardMultiplier();
}

// No widget template, no widget: the pile works without one.
void Sacrificer::SetupPileUI(SacrificialPile& pile) {
    const GameResourcesData* central = BaseLookups::CentralData();
    if (!central || !central->sacrificerProgress) return;
    Engine::Transform* root = The::UIWorld ? &The::UIWorld->transform() : nullptr;
    Engine::GameObject* widget = world().Instantiate(*central->sacrificerProgress, root);
    pile.SetupUI(widget->GetComponent<UISacrificerProgress>());
}

// Handler id 0 means no subscription. Both members are cleared, so a second call does nothing, and
// an area that is already gone is skipped.
void Sacrificer::Unsubscribe() {
    if (InteractionArea* area = _subscribedArea.Get(); area && _exitHandler != 0) area->OnAreaExit.Remove(_exitHandler);
    _subscribedArea.Reset();
    _exitHandler = 0;
}

void Sacrificer::OnDestroy() {
    Unsubscribe();
    if (idleSfx) idleSfx->StopAll();
    if (inProgressSfx) inProgressSfx->StopAll();
}

void Sacrificer::Refresh() {
    // Must run before CanDoAction, which reads the active flags set here.
    CheckToggleActivePiles();
    if (explanationBubble) explanationBubble->SetActive(CanDoAction());
}

void Sacrificer::OnBuildingLevelUp(int32_t level) {
    (void)level;
    // Repeats the current state although it has not changed, which restarts the matching sound and
    // tells listeners again.
    OnProgressStateChanged(_inProgress);
}

// One unlocked pile is enough. Free room and the player's stock are not looked at, so DoAction may
// still take nothing.
bool Sacrificer::CanDoAction() const {
    return std::any_of(sacrificialPiles.begin(), sacrificialPiles.end(),
                       [](const SacrificialPile& pile) { return pile.IsActive(); });
}

void Sacrificer::CheckToggleActivePiles() {
    for (SacrificialPile& pile : sacrificialPiles) {
        pile.ToggleWarning(false);
        // An empty condition list counts as met, so a pile without conditions is unlocked from the
        // start.
        const bool unlocked = std::all_of(pile.unlockConditions.begin(), pile.unlockConditions.end(),
                                          [](const UnlockCondition& c) { return c.IsConditionMet(); });
        pile.SetActive(unlocked);
    }
}

bool Sacrificer::CanAcceptResourceType(Resource::Type type) const {
    return std::any_of(sacrificialPiles.begin(), sacrificialPiles.end(), [type](const SacrificialPile& pile) {
        return pile.IsActive() && pile.resourceType == type;
    });
}

// The first match wins when piles share a type. Unlike CanAcceptResourceType this also returns
// locked piles; null means no pile has the type.
Sacrificer::SacrificialPile* Sacrificer::GetPileByResourceType(Resource::Type type) {
    for (SacrificialPile& pile : sacrificialPiles)
        if (pile.resourceType == type) return &pile;
    return nullptr;
}

bool Sacrificer::DoAction() {
    return TryTakeResources();
}

// The altar claims every step while its timer runs, so nothing later in the building acts then.
bool Sacrificer::TryTakeResources() {
    // The speedup stretches elapsed time, so rounds come closer together: at 1.0 a round needs
    // 0.075 s, and after ten rounds (1.05 to the tenth, about 1.63) only about 0.046 s. One call
    // makes at most one round, however long the frame was.
    _resourceTakeTimer += Engine::Time::deltaTime() * _resourceTakeSpeedup;
    if (_resourceTakeTimer < RESOURCE_TAKE_INTERVAL) return true;
    bool took = false;
    for (size_t i = 0; i < sacrificialPiles.size(); ++i) {
        SacrificialPile& pile = sacrificialPiles[i];
        // Tested afresh for each pile, since an earlier pile in this round may have used the
        // player's last unit or top animal.
        if (!CanTakeResource(pile)) continue;
        // The delay staggers the throws: the first pile starts at 0 s, the second at 0.1 s, the
        // third at 0.2 s. Animal piles do not use it.
        AddToPile(pile, static_cast<float>(i) * 0.1f, 1);
        onResourceSacrificed.Invoke(pile.resourceType);
        took = true;
    }
    // Done after the taking, so that the warnings reflect what is left in the inventory.
    for (SacrificialPile& pile : sacrificialPiles) CheckShowPileWarning(pile);
    _resourceTakeTimer = 0.0f;
    // Builds up round by round, whether or not something was taken, until OnInteractionAreaExited
    // sets it back to 1.
    _resourceTakeSpeedup *= 1.05f;
    return took;
}

// An animal pile takes only the kind it holds, read from the top carried object itself.
bool Sacrificer::CanTakeResource(const SacrificialPile& pile) const {
    if (!pile.IsActive() || !pile.CanAddToPile()) return false;
    if (pile.IsAnimalPile()) {
        Picker* picker = PlayerPicker();
        if (!picker || !picker->IsCarrying()) return false;
        IPickable* top = picker->GetLastPickable();
        return top && top->GetPickableType() == static_cast<int>(AIAnimal::GetAnimalTypeByResourceType(pile.resourceType));
    }
    return SaveController::Inventory().GetResourceCount(pile.resourceType) >= 1;
}

// Falls back to the altar's own position when there is no player character, so a throw always has
// a start point.
Engine::Vector3 Sacrificer::PlayerPosition() const {
    Engine::Transform* character = The::Player ? The::Player->GetCharacterTransform() : nullptr;
    return character ? character->position() : transform().position();
}

// An animal pile stores one carried animal, whatever amount says; other piles take amount units
// from the inventory and throw one visual for each. Stock is not checked here, so callers should
// ask CanTakeResource first.
void Sacrificer::AddToPile(SacrificialPile& pile, float delay, int32_t amount) {
    Storage* storage = pile.pileStorage.Get();
    if (!storage) return;
    if (pile.IsAnimalPile()) {
        Picker* picker = PlayerPicker();
        if (!picker) return;
        IPickable* top = picker->GetLastPickable();
        if (!top) return;
        // With a holder the animal goes to the holder's next position and is added as a visual;
        // otherwise the storage's own position is the target.
        auto* animals = dynamic_cast<AnimalStorage*>(storage);
        const bool hasHolder = animals && animals->storageHolder;
        const Engine::Vector3 target = hasHolder ? animals->storageHolder->GetNextPosition() : storage->transform().position();
        // Fetched before the picker gives the animal up, because AddVisual needs it afterwards.
        Engine::Transform* topTransform = top->GetTransform();
        if (!picker->TryToStorePickable(target, !hasHolder)) return;
        storage->Add(1);
        if (hasHolder && topTransform) animals->AddVisual(topTransform, false);
        pile.UpdateUIText();
        return;
    }

    auto* resources = dynamic_cast<ResourceStorage*>(storage);
    const Resource::Type type = pile.resourceType;
    // Charged before the flight, so a unit in the air cannot be spent a second time.
    SaveController::Inventory().RemoveResource(type, amount);
    const Engine::Vector3 from = PlayerPosition() + Engine::Vector3::up();
    // Altar and storage are held separately: if the altar is destroyed during the flight, a
    // surviving storage still gets its unit.
    Engine::Ref<Sacrificer> self(this);
    Engine::Ref<Storage> target(storage);
    // The pile must be an element of sacrificialPiles for this subtraction to be valid. The
    // callback keeps the index instead of a reference, which could dangle by landing time, and
    // checks it against the size.
    const size_t index = static_cast<size_t>(&pile - sacrificialPiles.data());
    for (int32_t i = 0; i < amount; ++i) {
        // Counted as incoming before the throw; the matching Add follows on landing, or at once
        // when there is no visual.
        if (resources) resources->AddToIncoming(1);
        Engine::TemplateRef prefab;
        Engine::Transform* visual = ResourceVisual::GetVisual(type, true, prefab);
        // A type without a display lands at once.
        if (!visual) {
            storage->Add(1);
            pile.UpdateUIText();
            continue;
        }
        Engine::Ref<Engine::GameObject> copy(&visual->gameObject());
        ResourceVisual::JumpTo(
            visual, from, storage->GetResourceTargetPos(), false, false, delay, 1.0f,
            [self, target, index](Engine::Transform* landed) {
                Sacrificer* altar = self.Get();
                // The hook runs before Add, so an override sees the storage without this unit.
                if (altar) altar->OnResourceAddedToPile(landed);
                if (Storage* pileStorage = target.Get()) pileStorage->Add(1);
                if (altar && index < altar->sacrificialPiles.size()) altar->sacrificialPiles[index].UpdateUIText();
            },
            [prefab, copy] { PoolManager::ReturnObjectToPool(prefab, copy.Get(), 0.0f); });
    }
}

// Warns when the pile cannot be fed and the altar cannot run either. Take a lone pile holding 3 of
// a minimum of 5 while the player has none: CanProgress is false and the warning shows. With 5
// landed, room for the reward and no ritual playing, it stays off.
void Sacrificer::CheckShowPileWarning(SacrificialPile& pile) {
    if (pile.CanAddToPile() && SaveController::Inventory().GetResourceCount(pile.resourceType) > 0) {
        pile.ToggleWarning(false);
        return;
    }
    pile.ToggleWarning(!CanProgress());
}

void Sacrificer::DisablePileWarnings() {
    for (SacrificialPile& pile : sacrificialPiles) pile.ToggleWarning(false);
}

void Sacrificer::ResetPileUIFill() {
    for (SacrificialPile& pile : sacrificialPiles) pile.ResetFill();
}

// Without a reward pile the answer is false, so the altar can still consume offerings; Reward then
// throws nothing.
bool Sacrificer::IsRewardPileFull() const {
    const ResourceStorage* reward = rewardPile.Get();
    return reward && reward->GetStoredCount() >= reward->capacity;
}

bool Sacrificer::EnoughInAnyPile() const {
    return std::any_of(sacrificialPiles.begin(), sacrificialPiles.end(),
                       [](const SacrificialPile& pile) { return pile.EnoughForSacrifice(); });
}

// Locked piles are counted too. With no piles at all this is true, whereas EnoughInAnyPile is
// false.
bool Sacrificer::EnoughInAllPiles() const {
    return std::all_of(sacrificialPiles.begin(), sacrificialPiles.end(),
                       [](const SacrificialPile& pile) { return pile.EnoughForSacrifice(); });
}

// The class itself is the marker, as Cauldron has no members to ask. A null building gives false.
bool Sacrificer::IsCauldron() const {
    return dynamic_cast<const Cauldron*>(building) != nullptr;
}

bool Sacrificer::CanProgress() const {
    const bool enough = requireAllPilesForSacrifice ? EnoughInAllPiles() : EnoughInAnyPile();
    // All three must hold: enough landed units, room in the reward pile, and no ritual under way
    // unless this is a Cauldron.
    return enough && !IsRewardPileFull() && (!_sacrificeSequencePlaying || IsCauldron());
}

SacrificerAnimationsHandler* Sacrificer::AnimHandler() const {
    return _animHandler.Get();
}

void Sacrificer::Update() {
    if (!initialized) return;
    const bool canProgress = CanProgress();
    // The handler is told on every update, while SetInProgress reacts only to a change.
    if (SacrificerAnimationsHandler* handler = _animHandler.Get()) handler->ToggleInProgress(canProgress);
    if (canProgress) {
        Progress();
    } else if (_inProgress) {
        SetInProgress(false);
    }
}

void Sacrificer::SetInProgress(bool value) {
    // Progress calls this on every update; without the check the sounds would restart and the
    // event would fire each time.
    if (_inProgress == value) return;
    _inProgress = value;
    OnProgressStateChanged(value);
}

// The timer is kept when progress stops and resumes where it was.
void Sacrificer::Progress() {
    SetInProgress(true);
    // The test comes before the addition, so the ritual starts one update after the timer fills:
    // with a 5 s interval and 0.5 s frames, ten updates reach 5.0 and the eleventh performs the
    // sacrifice. An interval of 0 passes this test at once and never gets to the division below.
    if (_sacrificeSequenceTimer >= sacrificeSequenceInterval) {
        _sacrificeSequenceTimer = 0.0f;
        PerformSacrifice();
        return;
    }
    _sacrificeSequenceTimer += Engine::Time::deltaTime();
    const float fill = _sacrificeSequenceTimer / sacrificeSequenceInterval;
    // Only piles that meet their minimum show the charge; 2.5 s of a 5 s interval fills them to
    // 0.5.
    for (SacrificialPile& pile : sacrificialPiles)
        if (pile.EnoughForSacrifice()) pile.UpdateUIFill(fill);
}

// Init and OnBuildingLevelUp also call this with an unchanged value, so overrides and listeners
// must cope with repeats.
void Sacrificer::OnProgressStateChanged(bool value) {
    const Engine::Vector3 at = transform().position();
    if (value) {
        if (idleSfx) idleSfx->StopAll();
        if (inProgressSfx) inProgressSfx->Play3D(at);
    } else {
        if (inProgressSfx) inProgressSfx->StopAll();
        if (idleSfx) idleSfx->Play3D(at);
    }
    if (onProgressStateChangeSfx) onProgressStateChangeSfx->Play3D(at);
    onProgressStateChanged.Invoke(value);
}

void Sacrificer::PerformSacrifice() {
    Engine::StartCoroutine(*this, SacrificeSequence());
}

Engine::Routine Sacrificer::SacrificeSequence() {
    _sacrificeSequencePlaying = true;
    // Keeps the reward pile from being collected until FinalizeSacrificeSequence lifts the block.
    if (ResourceStorage* reward = rewardPile.Get()) reward->ToggleCollectBlocker(true);
    if (rewardSfx) rewardSfx->Play3D(transform().position());
    // Without a handler there is nothing to wait for and the piles are consumed straight away.
    if (SacrificerAnimationsHandler* handler = _animHandler.Get()) co_await handler->StartRitualAnim();

    Resource reward{Resource::Type::Unset, 0};
    for (SacrificialPile& pile : sacrificialPiles) {
        // Checked again because the animation took time, and at a Cauldron an overlapping ritual
        // may have used the pile meanwhile.
        if (!pile.EnoughForSacrifice() || IsRewardPileFull()) continue;
        if (!RemoveFromPile(pile)) continue;
        // The offering is already gone at this point: a pile without a reward type is consumed but
        // adds nothing.
        if (pile.reward.type == Resource::Type::Unset) continue;
        // All piles feed one reward: amounts add up and the last rewarding pile decides the type.
        // Piles giving 2 and 3 with a multiplier of 2 yield 4 + 6 = 10.
        reward.type = pile.reward.type;
        reward.amount += pile.reward.amount * _rewardMultiplier;
    }

    if (SacrificerAnimationsHandler* handler = _animHandler.Get()) co_await handler->EndRitualAnim();
    Reward(reward);
    ResetPileUIFill();
    // The altar still counts as playing during this delay, so outside a Cauldron the next charge
    // cannot begin until it ends.
    co_await Engine::WaitForSeconds(sacrificeSequenceFinalizeDelay);
    FinalizeSacrificeSequence();
}

bool Sacrificer::RemoveFromPile(SacrificialPile& pile) {
    Storage* storage = pile.pileStorage.Get();
    if (!storage) return false;
    const int32_t before = storage->storage;
    storage->Remove(pile.minResourceAmount);
    pile.UpdateUIText();
    // Compares counts instead of trusting the call: 12 with a minimum of 5 must become 7. Had the
    // storage stayed at 12, the answer is false and the pile earns no reward.
    return storage->storage == before - pile.minResourceAmount;
}

// An override must still clear the flag, or CanProgress stays false for good in an altar that is
// not a Cauldron.
void Sacrificer::FinalizeSacrificeSequence() {
    _sacrificeSequencePlaying = false;
    if (ResourceStorage* reward = rewardPile.Get()) reward->ToggleCollectBlocker(false);
}

// A reward type without a display still lands in the pile.
void Sacrificer::Reward(Resource reward) {
    ResourceStorage* pile = rewardPile.Get();
    if (!pile || reward.type == Resource::Type::Unset) return;
    Engine::Ref<ResourceStorage> target(pile);
    // One visual per unit, with k setting its place in the stream; an amount of 0 throws nothing.
    for (int32_t k = 0; k < reward.amount; ++k) {
        pile->AddToIncoming(1);
        Engine::TemplateRef prefab;
        Engine::Transform* visual = ResourceVisual::GetVisual(reward.type, true, prefab);
        if (!visual) {
            pile->Add(1);
            continue;
        }
        Engine::Ref<Engine::GameObject> copy(&visual->gameObject());
        ThrowRewardVisual(visual, k, [prefab, copy, target] {
            // The visual goes back to its pool even when the reward pile has been destroyed during
            // the flight.
            PoolManager::ReturnObjectToPool(prefab, copy.Get(), 0.0f);
            if (ResourceStorage* landed = target.Get()) landed->Add(1);
        });
    }
}

void Sacrificer::ThrowRewardVisual(Engine::Transform* visual, int32_t index, std::function<void()> onComplete) {
    const Engine::Vector3 origin = rewardFlyFromTarget ? rewardFlyFromTarget->position() : transform().position();
    // Scatters the start by up to half a unit along x and z, so the visuals do not leave from a
    // single point.
    visual->SetPosition(origin + Engine::Vector3(Engine::Random::Range(-0.5f, 0.5f), 0.0f,
                                                 Engine::Random::Range(-0.5f, 0.5f)));
    visual->SetRotation(Engine::Random::rotation());
    ResourceStorage* pile = rewardPile.Get();
    // Without a reward pile the visual comes down at its origin.
    const Engine::Vector3 target = pile ? pile->GetResourceTargetPos() : origin;
    const Engine::Quaternion rotation = pile ? pile->GetResourceTargetRot() : Engine::Quaternion::identity();
    const float duration = Engine::Random::Range(0.35f, 0.45f);
    const float height = static_cast<float>(Engine::Random::Range(7, 9));

    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.SetTarget(visual);
    // Append starts a new step and Join runs beside it: first the jump with its spin, then the
    // bounce with the turn to the resting rotation.
    sequence.Append(Engine::Tweens::Jump(*visual, target, height, 1, duration).SetEase(Engine::Ease::Linear));
    sequence.Join(Engine::Tweens::Rotate(*visual, Engine::Vector3(700.0f, 0.0f, 0.0f), duration,
                                         Engine::RotateMode::Beyond360)
                      .SetRelative());
    sequence.Append(Engine::Tweens::PunchPosition(*visual, Engine::Vector3::up(), 0.1f, 10, 1.0f));
    sequence.Join(Engine::Tweens::Rotate(*visual, rotation.eulerAngles(), 0.15f));
    // Spreads the throws into a stream: index 0 leaves at once, index 20 after 0.3 s.
    sequence.SetDelay(static_cast<float>(index) * 0.015f);
    // Fires after the bounce, so Reward counts the unit only once it has settled.
    sequence.OnComplete(std::move(onComplete));
}

// Copies the multiplier, so a later change in the remote config has no effect until this is called
// again. Other building types, and an altar with no building, use 1.
void Sacrificer::SetRewardMultiplier() {
    const auto& remote = HalvaneSpace::HalvaneManager::remoteConfig;
    switch (building ? building->GetBuildingType() : Building::Type::Invalid) {
    case Building::Type::CthulhuAltar:
        _rewardMultiplier = remote.cthulhu_gold_multiplier;
        break;
    case Building::Type::Cauldron:
        _rewardMultiplier = remote.cauldron_bones_multiplier;
        break;
    case Building::Type::WitchHut:
        _rewardMultiplier = remote.witch_trader_flames_multiplier;
        break;
    default:
        _rewardMultiplier = 1;
        break;
    }
}
