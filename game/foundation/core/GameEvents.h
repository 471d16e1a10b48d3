/*
 * Gives the game one process-wide set of typed events, so that code raising an event and code
 * handling it need not know each other. The template arguments fix what each handler receives, and
 * every event is static, so no instance is needed.
 */
#pragma once

#include "engine/core/Event.h"
#include "game/base/controls/GameCamera.h"
#include "game/base/resources/Resource.h"

#include <string>

// A forward declaration is enough because the events carry only pointers to it.
class Unit;

// The game's global events.
class GameEvents {
public:
    static Engine::Event<> OnGameLoaded;
    // Signed change of an inventory counter.
    static Engine::Event<Resource::Type, int> OnResourceAmountChangedBy;
    static Engine::Event<Unit*> OnUnitCreated;
    static Engine::Event<Unit*> OnUnitDied;
    static Engine::Event<GameCamera> OnActiveCameraChanged;

    // Declared by the game but never raised.
    static Engine::Event<int, float> OnBaseHealthChanged;
    static Engine::Event<std::string> OnQueueUnit;
    static Engine::Event<std::string> OnDequeueUnit;
    static Engine::Event<int> OnAfterCauldronLevelUp;
    static Engine::Event<int> OnStaffSkinChanged;
    static Engine::Event<> OnPlayerEnteredCorruption;
    static Engine::Event<> OnPlayerLeftCorruption;
    static Engine::Event<> OnBuildingLevelUpStarted;
    static Engine::Event<> OnBuildingLevelUpEnded;
    static Engine::Event<> OnNoAdsGained;

    // Drops every handler.
    static void ResetForTests();
};
