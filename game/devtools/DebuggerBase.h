#pragma once

#include <vector>

#include "engine/time/Routine.h"
#include "game/base/resources/Resource.h"
#include "game/devtools/Debugger.h"

// The base scene's developer menu. Its switches are read by the ad gate and the rewarded offers.
class DebuggerBase : public Debugger {
public:
    // Interstitials are skipped; rewarded offers grant their reward without an advertisement.
    static bool skipAds;
    // Every interstitial request is refused.
    static bool forceNoAds;

    static void RegisterFields(Engine::TypeBinding<DebuggerBase>& b) { Debugger::RegisterFields(b); }
    static void ResetForTests();

    bool HandleKeyPresses() override;
    // Saves the base first, then restarts the scene saving.
    static void RestartSaving();
    // 100 of every resource type onto the saved inventory.
    static void AddHundredOfEveryResource();

    // The player character's stable move speed + 2 for 5 s of real time.
    void BoostPlayerSpeed();

    const std::vector<Resource::Type>& resourcesWithoutAnimals() const { return _resourcesWithoutAnimals; }
    // The menu's working values.
    int level() const { return _level; }
    Resource::Type chosenResource() const { return _resourcesWithoutAnimals[static_cast<size_t>(_resourceIndex)]; }
    int amount() const { return _amount; }

protected:
    void CreateDebugUI() override;

private:
    Engine::Routine SpeedBoost();

    int _level = 0;
    int _resourceIndex = 0;
    int _amount = 0;
    std::vector<Resource::Type> _resourcesWithoutAnimals{
        Resource::Type::Bone,    Resource::Type::Gold,     Resource::Type::Wood,   Resource::Type::Stone,
        Resource::Type::Pumpkin, Resource::Type::Mushroom, Resource::Type::Flames, Resource::Type::Roast};
};
