/*
 * Turns the path agent's status into a node result and switches the moving animation to match;
 * Failure on arrival lets a parent Selector try its next child.
 */
#include "game/ai/TravellingBehaviour.h"

#include "game/ai/AIFarmer.h"

AIBehaviour::Node::State TravellingBehaviour::Evaluate(float deltaTime) {
    (void)deltaTime;
    AIFarmer* f = farmer.Get();
    Engine::IPathAgent* agent = pathfinder.Get();
    if (!f || !agent || !agent->hasPath()) return State::Success;
    const bool reached = agent->reachedEndOfPath();
    f->ToggleMovingAnim(!reached);
    return reached ? State::Failure : State::Running;
}
