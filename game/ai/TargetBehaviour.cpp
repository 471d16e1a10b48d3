/*
 * Sets the destination again from the target's transform on every call, so a target that moves is
 * followed.
 */
#include "game/ai/TargetBehaviour.h"

#include "game/ai/AIFarmer.h"
#include "game/base/farms/IFarmable.h"

AIBehaviour::Node::State TargetBehaviour::Evaluate(float deltaTime) {
    (void)deltaTime;
    AIFarmer* f = farmer.Get();
    Engine::IPathAgent* agent = pathfinder.Get();
    if (!f || !agent) return State::Failure;
    // FindTarget must leave a target behind when it answers true, because GetTarget() is
    // dereferenced below.
    if (!f->GetTarget() && !f->FindTarget()) {
        f->ToggleIdleFX(true);
        return State::Failure;
    }
    Engine::Transform* target = f->GetTarget()->GetTransform();
    agent->endReachedDistance = 1.0f;
    if (target) agent->SetDestination(target->position());
    f->ToggleIdleFX(false);
    return State::Success;
}
