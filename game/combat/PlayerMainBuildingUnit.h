/*
 * Holds the tuning values and state of the cauldron in two groups with different lifetimes. The
 * streak values last until the player leaves, the stock runs out or a level is gained, while level
 * and experience persist through all of these. The read-only accessors expose both without letting
 * callers change them.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "game/base/resources/Resource.h"
#include "game/combat/MainBuildingUnit.h"
#include "game/ui/IPointable.h"

namespace Engine {
class Collider;
}

class CauldronProgressBar;
class UIStatusBar;

// Team 0's main building: while the player's character stands in its trigger it takes the team's
// battle bones one by one, ever faster, throws each into the bowl as experience and levels up into
// a choice of perks.
class PlayerMainBuildingUnit : public MainBuildingUnit, public IPointable {
public:
    static constexpr float RESOURCE_TAKE_INTERVAL = 0.15f;
    static constexpr float MinTakeInterval = 0.05f;
    static constexpr float SpeedupPerTake = 0.025f;
    static constexpr float VisualMaxPerTake = 0.2f;
    // Kept just under 2.5 so that rounding a draw can give two visuals at most.
    static constexpr float VisualMaxLimit = 2.49f;
    static constexpr int PlayerLayer = 9;
    // Indexed by level and used when the configured table cannot be parsed or is empty. The first
    // entry belongs to level 0, which a cauldron starting at level 1 does not use.
    static inline const std::string DefaultXpRequirements = "[0,20,40,60,80,100,110,120,130,140,150]";

    // Order matters: an earlier type is used up before a later one is touched.
    std::vector<Resource::Type> consumableResources;
    Engine::Ref<Engine::Transform> resourceFlyTarget;
    Engine::Ref<Engine::Transform> cauldronBowl;
    Engine::Ref<CauldronProgressBar> progressBar;

    static void RegisterFields(Engine::TypeBinding<PlayerMainBuildingUnit>& b);

    void Init() override;
    void GameUpdate(float deltaTime) override;
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    // -1 for a level the table has no entry for.
    int32_t GetXpRequirementByLevel(int32_t level);
    static int32_t GetResourceXpValue(Resource::Type type);
    void LevelUp();
    void ResetResourceConsuming();
    bool ConsumeResources();
    // Only adds to the total; the level follows in GameUpdate.
    void GainXp(int32_t xp) { _totalXp += static_cast<float>(xp); }
    void GainGold(int32_t gold);
    void OnConsumed(const std::vector<Resource>& resources);
    void HandlePassiveXpGain(float deltaTime);
    void SpawnResourceVisual(Resource::Type type, float delay, int32_t amount);
    void PlaySplashEffect(Engine::Transform* at);
    void PrepareSplashEffects() {}
    void ShakeCauldron();

    Engine::Vector3 GetPointerTarget() const override;
    std::string GetPointerIcon() const override { return std::string(); }

    int32_t Level() const { return _level; }
    float TotalXp() const { return _totalXp; }
    float XpForLevelUp() const { return _xpForLevelUp; }
    float TakeInterval() const;
    float ThrowIntervalSpeedup() const { return _throwIntervalSpeedup; }
    Engine::Vector3 MinMaxVisualAmount() const { return _minMaxVisualAmount; }
    float ResourceTakeTimer() const { return _resourceTakeTimer; }

private:
    void ProcessTake();
    void SetRequirementOfLevel();

    int32_t _resourceValue = 1;
    float _resourceTakeTimer = 0.0f;
    // Factor on the base interval, so a smaller value means faster taking.
    float _throwIntervalSpeedup = 1.0f;
    // Range for the number of visuals per take: x is the lower bound, y the upper, and z is not
    // used.
    Engine::Vector3 _minMaxVisualAmount{1.0f, 1.0f, 0.0f};
    std::deque<Engine::Ref<Engine::GameObject>> _splashEffects;
    int32_t _maxSplashEffects = 10;
    float _xpPerSecond = 0.0f;
    float _xpForLevelUp = 0.0f;
    // Experience towards the next level, not a lifetime sum, since each level-up subtracts its
    // cost.
    float _totalXp = 0.0f;
    int32_t _level = 1;
    std::vector<int32_t> _xpRequirements;
    // Set before parsing, so the table is read once however the parse ends.
    bool _requirementsParsed = false;
    Engine::Ref<UIStatusBar> _statusBar;
};
