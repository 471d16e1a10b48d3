#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "game/base/buildings/BuildingEffects.h"
#include "game/base/buildings/BuildingResourceConsumer.h"
#include "game/foundation/data/BuildingUpgradeData.h"
#include "game/presentation/sound/SoundEffect.h"

// Buys and upgrades its building: takes each level's requirement from the inventory, then levels
// the building up and plays the build or upgrade sequence.
class BuildingUpgrade : public BuildingResourceConsumer {
public:
    Engine::AssetRef<BuildingUpgradeData> data;
    bool additiveVisualStages = false;
    std::vector<Engine::Ref<Engine::GameObject>> visualStages;
    float upgradeSequenceDuration = 0.0f;
    Engine::Ref<BuildingEffects> effects;
    Engine::AssetRef<SoundEffect> buildSound;
    Engine::AssetRef<SoundEffect> upgradeSound;

    static void RegisterFields(Engine::TypeBinding<BuildingUpgrade>& b);

    int32_t Priority() const override { return 0; }
    void Init(Building* owner) override;
    bool CanDoAction() const override { return CanBeBuiltOrUpgraded(); }
    bool DoAction() override;
    void Load(const BuildingSave& save) override;
    void UpdateBuildingSave(BuildingSave& save) const override;
    void Refresh() override;
    void OnEnable() override;
    void OnDisable() override;

    bool CanBeBuiltOrUpgraded() const;
    bool IsMaxLevel() const;
    bool UpgradeAvailableForLevel(int32_t level) const;
    int32_t GetUnlockLevel() const { return _unlockLevel; }
    float GetUpgradeSequenceDuration() const { return upgradeSequenceDuration; }
    float GetUpgradeProgress() const;
    void CheckCanRefresh();

protected:
    bool CheckRequirementCompleted() override;
    void UpdateResourceRequirement() override;
    void OnRequirementCompleted() override;

private:
    bool HasData() const { return data && !data->levelRequirements.empty(); }
    int32_t Level() const;
    bool IsLevelLocked() const;
    int32_t CalculateBuildingUnlockLevel() const;
    void UpdateVisual();
    Engine::Routine UpgradeSequence();
    Engine::Routine BuildSequence();
    Engine::Routine LevelUpgradeSequence();

    int32_t _unlockLevel = -1;
    // The building level the remaining requirement was computed for; -1 when none was. Only a
    // requirement of the current level, paid off, completes the level.
    int32_t _requirementLevel = -1;
    bool _sequenceRunning = false;
};
