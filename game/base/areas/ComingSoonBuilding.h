#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "game/base/buildings/BuildingComponent.h"
#include "game/base/buildings/UnlockCondition.h"
#include "game/ui/IPointable.h"

// Teases a building that is not in the game yet: a level label or the coming-soon sign when the
// player steps in, a pointer at it once the highest level is reached, a short ritual when it levels.
class ComingSoonBuilding : public BuildingComponent, public IPointable {
public:
    std::vector<UnlockCondition> unlockConditions;
    int32_t comingSoonLevel = 0;
    Engine::Ref<Engine::GameObject> ritualVfx;

    static void RegisterFields(Engine::TypeBinding<ComingSoonBuilding>& b);

    int32_t Priority() const override { return std::numeric_limits<int32_t>::max(); }
    void Init(Building* owner) override;
    void Refresh() override;
    void OnBuildingLevelUp(int32_t level) override;
    bool CanDoAction() const override;
    bool DoAction() override;

    void CheckTogglePointer();
    void OnComingSoonInspected();
    void PlayRitualSequence();
    void CheckToggleLockedInteraction();

    // IPointable
    Engine::Vector3 GetPointerTarget() const override;
    std::string GetPointerIcon() const override;
};
