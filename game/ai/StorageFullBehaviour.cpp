/*
 * Sets a drop-off destination with y forced to 0 and answers Success at once, without waiting for
 * the farmer to get within the 5-unit end distance.
 */
#include "game/ai/StorageFullBehaviour.h"

#include "game/ai/AIFarmer.h"

AIBehaviour::Node::State StorageFullBehaviour::Evaluate(float deltaTime) {
    (void)deltaTime;
    AIFarmer* f = farmer.Get();
    Engine::IPathAgent* agent = pathfinder.Get();
    if (!f || !agent || (!f->IsStorageFull() && !f->IsOffloading())) return State::Failure;
    Engine::Vector3 destination = f->GetOffloadPosition();
    destination.y = 0.0f;
    agent->endReachedDistance = 5.0f;
    agent->SetDestination(destination);
    return State::Success;
}
