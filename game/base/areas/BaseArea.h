#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Object.h"
#include "engine/time/Routine.h"
#include "game/base/buildings/Building.h"

class BaseAreaBlocker;
class FarmField;
class WorshipPlace;

// An unlockable stretch of the base: its blocker closes the way in until it is bought, its level-up
// shows it from above, and its fields regrow faster with every follower of its worship place.
class BaseArea final : public Building {
public:
    static constexpr float OverviewSeconds = 2.0f;
    static constexpr float ReturnSeconds = 1.0f;

    Engine::Ref<BaseAreaBlocker> areaBlocker;
    Engine::Vector3 overviewCamPos{};

    static void RegisterFields(Engine::TypeBinding<BaseArea>& b);

    // The worship place among the area's objects, found when the area is enabled; null without one.
    WorshipPlace* GetWorshipPlace() const { return _worshipPlace.Get(); }
    std::vector<FarmField*> GetFarmFields() const;

    void Init() override;
    void LevelUp() override;
    Engine::Transform* GetTarget() override;

    bool IsOverviewPlaying() const { return _overviewPlaying; }

    void CheckUnlock();
    void UpdateWorshipperBonuses(int32_t worshippers);

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Routine OverviewRoutine();

    Engine::Ref<WorshipPlace> _worshipPlace;
    std::vector<Engine::Ref<FarmField>> _farmFields;
    int _objectiveHandler = 0;
    int _followerHandler = 0;
    bool _overviewPlaying = false;
};
