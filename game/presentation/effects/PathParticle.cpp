/*
 * Moves a pooled particle along a path and gives it back to the pool on arrival. Init must store
 * the prefab before that, or the particle is never returned.
 */
#include "game/presentation/effects/PathParticle.h"

#include "engine/time/Awaitables.h"
#include "engine/time/RoutineScheduler.h"
#include "game/foundation/core/PoolManager.h"

void PathParticle::Awake() { _aiLerp.Reset(GetComponent<Engine::StraightPathAgent>()); }

void PathParticle::MoveTo(Engine::Vector3 origin, Engine::Vector3 destination) {
    transform().SetPosition(origin);
    if (Engine::StraightPathAgent* agent = _aiLerp.Get()) agent->Teleport(origin);
    Engine::StartCoroutine(*this, Follow(destination));
}

Engine::Routine PathParticle::Follow(Engine::Vector3 destination) {
    if (Engine::StraightPathAgent* agent = _aiLerp.Get()) agent->SetDestination(destination);
    // The straight follower has its path at once: nothing is ever pending.
    while (true) {
        // Fetched again after each wait, since the agent may have gone; a lost agent counts as
        // arrival.
        Engine::StraightPathAgent* agent = _aiLerp.Get();
        if (!agent || agent->reachedEndOfPath()) break;
        co_await Engine::NextFrame();
    }
    if (_prefab) PoolManager::ReturnObjectToPool(_prefab, this, 0.0f);
}
