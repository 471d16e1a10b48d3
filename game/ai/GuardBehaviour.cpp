/*
 * Sends the unit to its spawn point every tick and turns it to the team's front while it stands.
 * It returns Running in every case, so a selector does not go past it.
 */
#include "game/ai/GuardBehaviour.h"

#include "game/ai/AIUnit.h"

AIBehaviour::Node::State GuardBehaviour::Evaluate(float deltaTime) {
    const Engine::Vector3 spawn = aiUnit->GetSpawnedAtPoint();
    _destination = spawn;
    aiUnit->SetDestination(spawn, 0.0f, aiUnit->HomeTerritory());
    if (!aiUnit->IsMoving()) PauseThenFace(_rotateProgress, deltaTime, TeamFacing());
    state = State::Running;
    return state;
}
