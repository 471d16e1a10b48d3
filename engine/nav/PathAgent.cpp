/*
 * Passes an agent's requests on to the world's NavWorld, which plans the path and moves the agent.
 * The agent registers while enabled, and its path flags are shared state that NavWorld also
 * writes.
 */
#include "engine/nav/PathAgent.h"

#include "engine/nav/LocalAvoidance.h"
#include "engine/nav/NavWorld.h"
#include "engine/scene/World.h"

namespace Engine {

void PathAgent::SetDestination(Vector3 destination) {
    // Repeating the current destination costs no new plan. After ClearPath the same point is
    // planned again.
    if (_pathRequested && destination == _destination) return;
    _destination = destination;
    if (!isActiveAndEnabled() || !_nav) return;
    _pathRequested = true;
    _nav->Plan(*this);
}

Vector3 PathAgent::velocity() const {
    return _nav && _slot >= 0 ? _nav->AgentVelocity(*this) : Vector3();
}

void PathAgent::ClearPath() {
    _pathRequested = false;
    _hasPath = false;
    _stopped = false;
    if (_nav) _nav->Stop(*this);
}

void PathAgent::Teleport(Vector3 position, bool clearPath) {
    if (clearPath) ClearPath();
    transform().SetPosition(position);
    if (_nav) _nav->Place(*this);
}

// A world going away frees its objects without disabling them.
PathAgent::~PathAgent() {
    if (_nav) _nav->Remove(*this);
}

void PathAgent::OnEnable() {
    auto* avoidance = GetComponent<LocalAvoidance>();
    _avoidance = avoidance && avoidance->isActiveAndEnabled();
    _nav = &world().GetOrAddService<NavWorld>();
    _nav->Add(*this);
}

void PathAgent::OnDisable() {
    // Must run while _nav is still set, so that the stop reaches the crowd slot.
    ClearPath();
    if (_nav) _nav->Remove(*this);
    _nav = nullptr;
}

} // namespace Engine
