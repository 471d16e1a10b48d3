/*
 * Fails under attack orders; otherwise it sends the unit to its formation slot, sends it again
 * when the slot moves, and lets it pause and turn while it stands.
 */
#include "game/ai/DefendBaseBehaviour.h"

#include "game/ai/AIUnit.h"
#include "game/foundation/data/GameUtils.h"

AIBehaviour::Node::State DefendBaseBehaviour::Evaluate(float deltaTime) {
    if (aiUnit->Orders() == StrategyManager::Orders::Attack) {
        _rotateProgress = 0.0f;
        state = State::Failure;
        return state;
    }
    state = State::Running;
    if (aiUnit->DestinationTerritory() != GetDefendTerritory()) {
        // A fresh walk clears the pause, so the unit waits a full second after arriving before it
        // turns.
        _rotateProgress = 0.0f;
        FallbackToBase();
        return state;
    }
    const Engine::Vector3 slot = FormationSlot();
    const Engine::Vector3 moved = slot - _destination;
    // The limit is a squared length: a slot that shifts by 0.00001 or more counts as moved.
    if (moved.sqrMagnitude() >= 1e-10f) {
        aiUnit->Stop();
        FallbackToBase();
    }
    if (!aiUnit->IsMoving()) {
        const bool baseScene = GameUtils::IsScene(GameUtils::BASE_SCENE);
        PauseThenFace(_rotateProgress, deltaTime, baseScene ? Engine::Vector3::back() : TeamFacing());
    }
    return state;
}
