/*
 * Moves an object in a straight line towards its destination, with no mesh or collision test.
 * Enabling registers it with NavWorld, whose tick calls Step; setting a destination while disabled
 * stores the point but starts no walk.
 */
#include "engine/nav/StraightPathAgent.h"

#include "engine/nav/NavWorld.h"
#include "engine/scene/World.h"

#include <cmath>

namespace Engine {

void StraightPathAgent::SetDestination(Vector3 destination) {
    _destination = destination;
    if (isActiveAndEnabled()) _hasPath = true;
}

void StraightPathAgent::ClearPath() {
    _hasPath = false;
    _velocity = Vector3();
}

void StraightPathAgent::Teleport(Vector3 position, bool clearPath) {
    if (clearPath) ClearPath();
    transform().SetPosition(position);
}

// A world going away frees its objects without disabling them.
StraightPathAgent::~StraightPathAgent() {
    if (_nav) _nav->Remove(*this);
}

void StraightPathAgent::OnEnable() {
    _nav = &world().GetOrAddService<NavWorld>();
    _nav->Add(*this);
}

void StraightPathAgent::OnDisable() {
    ClearPath();
    if (_nav) _nav->Remove(*this);
    _nav = nullptr;
}

void StraightPathAgent::Step(float dt) {
    // Reset first, so that a step that returns early reports no speed.
    _velocity = Vector3();
    if (!_hasPath || reachedEndOfPath() || dt <= 0) return;
    Vector3 from = transform().position();
    // A negative maxSpeed counts as 0. At maxSpeed 4 and dt 0.25 the step is at most 1.
    Vector3 to = Vector3::MoveTowards(from, _destination, std::fmax(maxSpeed, 0.0f) * dt);
    transform().SetPosition(to);
    _velocity = (to - from) / dt;
}

} // namespace Engine
