/*
 * Sells a building its next level and plays the matching sequence. The price comes from the data
 * for the current level, is paid down by the base class, and ends in OnRequirementCompleted, which
 * levels the building up, fetches the next price and starts the visuals. _requirementLevel records
 * which level the price belongs to, so a paid-off list cannot buy a second level. While a sequence
 * runs, the component blocks its building.
 */
#include "game/base/buildings/BuildingUpgrade.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/time/RoutineScheduler.h"
#include "engine/time/Tweens.h"
#include "game/base/areas/BaseArea.h"
#include "game/base/buildings/Building.h"
#include "game/base/buildings/InteractionArea.h"
#include "game/foundation/save/BuildingSave.h"
#include "game/foundation/data/DataFieldTraits.h"
#include "game/foundation/save/SaveController.h"
#include "game/foundation/core/The.h"
#include "game/presentation/sound/Sounds.h"
#include "game/ui/UIWorld.h"

namespace {

bool HasPositiveAmount(const std::vector<Resource>& requirement) {
    return std::any_of(requirement.begin(), requirement.end(),
                       [](const Resource& r) { return r.amount > 0; });
}

} // namespace

void BuildingUpgrade::RegisterFields(Engine::TypeBinding<BuildingUpgrade>& b) {
    // The base class's fields have to be bound through the same binding, or they would be missing
    // for this component.
    auto base = b.As<BuildingResourceConsumer>();
    BuildingResourceConsumer::RegisterFields(base);
    b.Field("data", &BuildingUpgrade::data)
        .Field("additiveVisualStages", &BuildingUpgrade::additiveVisualStages)
        .Field("visualStages", &BuildingUpgrade::visualStages)
        .Field("upgradeSequenceDuration", &BuildingUpgrade::upgradeSequenceDuration)
        .Field("effects", &BuildingUpgrade::effects)
        .Field("buildSound", &BuildingUpgrade::buildSound)
        .Field("upgradeSound", &BuildingUpgrade::upgradeSound);
}

// Gives 0 until Init has set the owner.
int32_t BuildingUpgrade::Level() const {
    return building ? building->GetLevel() : 0;
}

// The owner is set first because Level() reads it.
void BuildingUpgrade::Init(Building* owner) {
    BuildingComponent::Init(owner);
    // A partly paid price from the save still has amounts left and is kept; a paid-off one is
    // replaced by the current level's price.
    if (IsRequirementNullOrEmpty()) UpdateResourceRequirement();
    UpdateRequirementBubble();
    if (!effects) effects = GetComponentInChildren<BuildingEffects>(false);
    UpdateVisual();
    _unlockLevel = CalculateBuildingUnlockLevel();
    // With the conditions unmet even a loaded price is dropped. Refresh then cannot set a new one,
    // so the bubble is given no requirement.
    if (!HasData() || !data->IsConditionMet(Level())) {
        _resourceReq.reset();
        _requirementLevel = -1;
        Refresh();
    }
}

void BuildingUpgrade::Load(const BuildingSave& save) {
    _resourceReq = save.upgradeReq;
    // A saved remainder belongs to the saved level; a paid-off list is the one before a level-up.
    _requirementLevel = HasPositiveAmount(save.upgradeReq) ? save.lvl : -1;
}

void BuildingUpgrade::UpdateBuildingSave(BuildingSave& save) const {
    // An absent list leaves the record's earlier value as it is.
    if (_resourceReq) save.upgradeReq = *_resourceReq;
}

void BuildingUpgrade::Refresh() {
    // The price is fetched only when nothing is owed, so refreshing does not undo a partial
    // payment.
    if (IsRequirementNullOrEmpty()) UpdateResourceRequirement();
    UpdateRequirementBubble();
}

void BuildingUpgrade::OnEnable() {
    BuildingResourceConsumer::OnEnable();
    if (initialized && CanBeBuiltOrUpgraded()) Refresh();
}

// A routine stopped by disabling must not leave the building blocked for good.
void BuildingUpgrade::OnDisable() {
    // A sequence that ran to its end has already removed its blocker.
    if (!_sequenceRunning) return;
    _sequenceRunning = false;
    if (building) building->RemoveInteractionBlocker(this);
}

bool BuildingUpgrade::CanBeBuiltOrUpgraded() const {
    return HasData() && data->IsConditionMet(Level()) && !IsMaxLevel();
}

bool BuildingUpgrade::IsMaxLevel() const {
    // The entry at index n is the price of leaving level n. With 3 entries, levels 0 to 2 can be
    // upgraded and level 3 is the maximum. A negative level is raised to 0, as the unsigned cast
    // would turn it into a huge number. Missing data counts as maximum.
    return !HasData() || static_cast<size_t>(std::max(0, Level())) >= data->levelRequirements.size();
}

bool BuildingUpgrade::UpgradeAvailableForLevel(int32_t level) const {
    if (!HasData()) return false;
    // Starts at 1 because entry 0 holds the conditions for building at all, which
    // CalculateBuildingUnlockLevel reads.
    for (size_t i = 1; i < data->levelRequirements.size(); ++i) {
        for (const UnlockCondition& condition : data->levelRequirements[i].upgradeUnlockConditions) {
            if (condition.type == UnlockCondition::Type::PlayerLevel && condition.value == level) return true;
        }
    }
    return false;
}

// Gives -1 if the first entry has no player level condition; if it has several, the last one
// counts.
int32_t BuildingUpgrade::CalculateBuildingUnlockLevel() const {
    int32_t unlockLevel = -1;
    if (!HasData()) return unlockLevel;
    for (const UnlockCondition& condition : data->levelRequirements.front().upgradeUnlockConditions) {
        if (condition.type == UnlockCondition::Type::PlayerLevel) unlockLevel = condition.value;
    }
    return unlockLevel;
}

bool BuildingUpgrade::IsLevelLocked() const {
    const int32_t playerLevel = SaveController::Player().level;
    const bool isBaseArea = dynamic_cast<const BaseArea*>(building) != nullptr;
    // The same rule by which the building shows its area as locked: with unlock level 5, player
    // level 4 locks any building, while player level 2 locks only a BaseArea.
    return _unlockLevel == playerLevel + 1 || (isBaseArea && _unlockLevel > playerLevel);
}

bool BuildingUpgrade::DoAction() {
    if (IsLevelLocked()) {
        if (The::UIWorld) {
            InteractionArea* area = building ? building->GetInteractionArea() : nullptr;
            The::UIWorld->ShowLevelRequirement(area ? &area->transform() : &transform(), _unlockLevel);
        }
        // Counts as an action, so components of lower precedence do not run while the level hint
        // is shown.
        return true;
    }
    // Conditions may have come true since the last refresh: the level's price is set before paying.
    if (_requirementLevel != Level() && CanBeBuiltOrUpgraded()) UpdateResourceRequirement();
    return BuildingResourceConsumer::DoAction();
}

// A list left over from the previous level is also all zeros. After going from 1 to 2 with the
// next conditions unmet, _requirementLevel is still 1, so this stays false and no free level is
// granted.
bool BuildingUpgrade::CheckRequirementCompleted() {
    return _resourceReq && _requirementLevel == Level() && IsRequirementNullOrEmpty() &&
           CanBeBuiltOrUpgraded();
}

// Replaces the whole list, partial payments included, so callers first make sure that nothing is
// owed or that the list belongs to another level. The maximum check comes first because it also
// covers missing data.
void BuildingUpgrade::UpdateResourceRequirement() {
    if (IsMaxLevel()) return;
    if (!data->IsConditionMet(Level())) return;
    _resourceReq = data->GetResourceRequirement(Level());
    _requirementLevel = Level();
}

void BuildingUpgrade::OnRequirementCompleted() {
    // LevelUp must come before the price update, which reads the new level. It also saves while
    // the list is all zeros, which Load recognises as paid off.
    building->LevelUp();
    ResetResourceValues();
    UpdateResourceRequirement();
    Engine::StartCoroutine(*this, UpgradeSequence());
}

Engine::Routine BuildingUpgrade::UpgradeSequence() {
    _sequenceRunning = true;
    // Blocks interaction so that no further payment is taken during the sequence.
    building->AddInteractionBlocker(this);
    // The level has already risen, so 1 means the building was just built.
    if (Level() == 1) {
        co_await BuildSequence();
    } else {
        co_await LevelUpgradeSequence();
    }
    _sequenceRunning = false;
    // Removing the last blocker also refreshes the building, which brings its bubble and area up
    // to date.
    building->RemoveInteractionBlocker(this);
}

Engine::Routine BuildingUpgrade::BuildSequence() {
    // The shared sound is stored in the field, so it is looked up only while none is set.
    if (!buildSound && The::Sounds) buildSound = The::Sounds->buildNew;
    if (buildSound) {
        if (dynamic_cast<const BaseArea*>(building)) {
            buildSound->Play();
        } else {
            buildSound->Play3D(transform().position());
        }
    }
    if (!visualStages.empty() && visualStages.front()) {
        if (auto* animator = visualStages.front()->GetComponent<Engine::Animator>())
            animator->SetTrigger("Reconstruct");
    }
    Engine::Ref<BuildingUpgrade> self(this);
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.SetTarget(this);
    sequence.AppendCallback([self] {
        if (self && self->effects) self->effects->Build();
    });
    // The stage changes only after this wait, so the old look stays visible while the effect
    // plays.
    sequence.AppendInterval(upgradeSequenceDuration);
    sequence.AppendCallback([self] {
        if (self) self->UpdateVisual();
    });
    co_await sequence;
}

Engine::Routine BuildingUpgrade::LevelUpgradeSequence() {
    if (!upgradeSound && The::Sounds) upgradeSound = The::Sounds->upgradeNew;
    if (upgradeSound) upgradeSound->Play3D(transform().position());
    // The callbacks run later and test this reference, since the component may be gone by then.
    Engine::Ref<BuildingUpgrade> self(this);
    Engine::Sequence sequence = Engine::Tweens::NewSequence();
    sequence.SetTarget(this);
    sequence.AppendCallback([self] {
        if (self && self->effects) self->effects->Upgrade();
    });
    sequence.AppendInterval(upgradeSequenceDuration);
    sequence.AppendCallback([self] {
        if (self) self->UpdateVisual();
    });
    co_await sequence;
}

void BuildingUpgrade::UpdateVisual() {
    if (visualStages.empty()) return;
    const int32_t last = static_cast<int32_t>(visualStages.size()) - 1;
    // Levels beyond the last stage keep showing it: with 3 stages, level 5 gives 2. Additive
    // stages then show 0, 1 and 2 together, otherwise only stage 2 is active.
    const int32_t shown = std::clamp(Level(), 0, last);
    for (int32_t i = 0; i <= last; ++i) {
        const auto& stage = visualStages[static_cast<size_t>(i)];
        if (stage) stage->SetActive(additiveVisualStages ? i <= shown : i == shown);
    }
}

// Averages the paid share of each resource with equal weight, whatever its amount. With 4 of 10
// wood and all 20 stone still owed, the shares are 0.6 and 0, so the result is 0.3. No price at
// all counts as 1.
float BuildingUpgrade::GetUpgradeProgress() const {
    if (!_resourceReq || _resourceReq->empty()) return 1.0f;
    if (!HasData()) return 0.0f;
    const std::vector<Resource> full = data->GetResourceRequirement(Level());
    // An amount that rounds to 0 asks for nothing and would divide by zero.
    const auto counted =
        std::count_if(full.begin(), full.end(), [](const Resource& f) { return f.amount > 0; });
    if (counted == 0) return 0.0f;
    float progress = 0.0f;
    for (const Resource& f : full) {
        if (f.amount <= 0) continue;
        for (const Resource& r : *_resourceReq) {
            if (r.type != f.type) continue;
            progress += static_cast<float>(f.amount - r.amount) / static_cast<float>(f.amount) /
                        static_cast<float>(counted);
        }
    }
    return progress;
}

// Leaves price and bubble untouched while the next level cannot be bought.
void BuildingUpgrade::CheckCanRefresh() {
    if (CanBeBuiltOrUpgraded()) Refresh();
}
