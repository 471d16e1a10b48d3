/*
 * Alternates an animal between walking and pausing. When it stops moving, a pause of IdleTime
 * begins with a random moment chosen for its call, and the end of the pause sends it roaming
 * again. A picked-up or stored animal makes the node fail.
 */
#include "game/ai/RoamBehaviour.h"

#include "engine/core/Random.h"
#include "game/ai/AIAnimal.h"

AIBehaviour::Node::State RoamBehaviour::Evaluate(float deltaTime) {
    AIAnimal* a = animal.Get();
    if (!a) return State::Failure;
    const float idle = a->IdleTime();
    // Waiting a whole pause already: a freed animal runs off on its first tick.
    if (a->IsPickedUp() || a->IsStored()) {
        _waiting = true;
        _waitingProgress = idle;
        return State::Failure;
    }
    if (_waiting) {
        _waitingProgress += deltaTime;
        if (_waitingProgress >= idle) {
            _waiting = false;
            _waitingProgress = 0.0f;
            a->Roam();
        }
        // Zero means no call is due, so the animal speaks at most once in a pause.
        if (_speakProgress > 0.0f) {
            _speakProgress -= deltaTime;
            if (_speakProgress < 0.0f) {
                _speakProgress = 0.0f;
                a->Speak();
            }
        }
        return State::Running;
    }
    if (!a->IsMoving()) {
        _waiting = true;
        _waitingProgress = 0.0f;
        // The first quarter of the pause is silent: with an idle time of 4 the call is set between
        // 1 and 4 seconds in.
        _speakProgress = Engine::Random::Range(0.25f * idle, idle);
        a->Wait();
    }
    return State::Running;
}
