/*
 * Harvests the farmer's target over many ticks. Each tick first checks that the target is still
 * available and turns the farmer towards it, then either runs down the pause left by the last
 * harvest or adds to the work timer. Once the timer passes the work duration, the target is farmed
 * and released.
 */
#include "game/ai/GatherBehaviour.h"

#include "engine/core/Quaternion.h"
#include "game/ai/AIFarmer.h"
#include "game/base/farms/IFarmable.h"
#include "game/foundation/core/The.h"
#include "game/ui/UIProgressDisplayManager.h"
#include "game/ui/world/UIProgressDisplay.h"

GatherBehaviour::GatherBehaviour(AIFarmer* owner, float workDuration)
    : FarmerNode(owner), _workDuration(workDuration) {}

AIBehaviour::Node::State GatherBehaviour::Evaluate(float deltaTime) {
    AIFarmer* f = farmer.Get();
    if (!f) return State::Failure;
    IFarmable* target = f->GetTarget();
    if (!target || !target->IsAvailable()) {
        // Work done on a lost spot does not carry over to the next one.
        _workTimer = 0.0f;
        f->ResetTarget();
        f->ToggleGatherAnim(false);
        return State::Failure;
    }
    Engine::Transform& self = f->transform();
    if (Engine::Transform* spot = target->GetTransform()) {
        Engine::Vector3 direction = spot->position() - self.position();
        // Height is dropped so that the farmer turns about the vertical axis and does not tilt
        // towards a higher or lower spot.
        direction.y = 0.0f;
        if (direction.sqrMagnitude() > 1e-8f)
            self.SetRotation(Engine::Quaternion::Slerp(self.rotation(), Engine::Quaternion::LookRotation(direction),
                                                       deltaTime * TurnRate));
    }
    // The pause runs down only on ticks with an available target, as the check above returns
    // earlier. With ticks of 0.25 seconds it takes two ticks, and work starts on the third.
    if (_waitAfterGatherTimer > 0.0f) {
        _waitAfterGatherTimer -= deltaTime;
        return State::Running;
    }
    _workTimer += deltaTime;
    // The comparison is strict: a duration of 2 with ticks of 0.5 harvests on the fifth tick, at
    // 2.5. It also keeps the progress shown below from exceeding 1.
    if (_workTimer > _workDuration) {
        _workTimer = 0.0f;
        target->OnFarm(f);
        f->ResetTarget();
        f->ToggleGatherAnim(false);
        _waitAfterGatherTimer = WaitAfterGather;
        return State::Success;
    }
    f->ToggleGatherAnim(true);
    if (UIProgressDisplayManager* bars = The::UIProgressDisplayManager.Get())
        bars->DisplayProgress(&self, _workTimer / _workDuration, UIProgressDisplay::Type::Bot);
    return State::Running;
}
