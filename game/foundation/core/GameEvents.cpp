/*
 * Defines the storage for the static events declared in the header and empties them on request.
 * The events are shared by the whole process and outlive any scene or test, so a handler stays
 * attached until it is removed or cleared.
 */
#include "game/foundation/core/GameEvents.h"

Engine::Event<> GameEvents::OnGameLoaded;
Engine::Event<Resource::Type, int> GameEvents::OnResourceAmountChangedBy;
Engine::Event<Unit*> GameEvents::OnUnitCreated;
Engine::Event<Unit*> GameEvents::OnUnitDied;
Engine::Event<GameCamera> GameEvents::OnActiveCameraChanged;
Engine::Event<int, float> GameEvents::OnBaseHealthChanged;
Engine::Event<std::string> GameEvents::OnQueueUnit;
Engine::Event<std::string> GameEvents::OnDequeueUnit;
Engine::Event<int> GameEvents::OnAfterCauldronLevelUp;
Engine::Event<int> GameEvents::OnStaffSkinChanged;
Engine::Event<> GameEvents::OnPlayerEnteredCorruption;
Engine::Event<> GameEvents::OnPlayerLeftCorruption;
Engine::Event<> GameEvents::OnBuildingLevelUpStarted;
Engine::Event<> GameEvents::OnBuildingLevelUpEnded;
Engine::Event<> GameEvents::OnNoAdsGained;

// The list is kept by hand: an event added to the class needs its own line here too, or its
// handlers carry over from one test into the next.
void GameEvents::ResetForTests() {
    OnGameLoaded.Clear();
    OnResourceAmountChangedBy.Clear();
    OnUnitCreated.Clear();
    OnUnitDied.Clear();
    OnActiveCameraChanged.Clear();
    OnBaseHealthChanged.Clear();
    OnQueueUnit.Clear();
    OnDequeueUnit.Clear();
    OnAfterCauldronLevelUp.Clear();
    OnStaffSkinChanged.Clear();
    OnPlayerEnteredCorruption.Clear();
    OnPlayerLeftCorruption.Clear();
    OnBuildingLevelUpStarted.Clear();
    OnBuildingLevelUpEnded.Clear();
    OnNoAdsGained.Clear();
}
