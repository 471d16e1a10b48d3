/*
 * Waits with the idle effect on while the farmer cannot work, waits out an unload already under
 * way, and otherwise starts one and succeeds.
 */
#include "game/ai/OffloadBehaviour.h"

#include "game/ai/AIFarmer.h"

AIBehaviour::Node::State OffloadBehaviour::Evaluate(float deltaTime) {
    (void)deltaTime;
    AIFarmer* f = farmer.Get();
    if (!f) return State::Failure;
    if (!f->CanWork()) {
        f->ToggleIdleFX(true);
        return State::Running;
    }
    if (f->IsOffloading()) return State::Running;
    f->Offload();
    return State::Success;
}
