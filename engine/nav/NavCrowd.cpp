/*
 * Wraps a Detour crowd so that agents follow paths planned outside it. An agent is added at a
 * known mesh point, given a polygon path, and moved by Update; position, velocity and polygon are
 * then read back by slot. Several methods write Detour's agent record directly, so its corridor,
 * target and velocities must be kept consistent with each other. The slot methods do not check
 * their index, so callers must pass one that Add returned.
 */
#include "engine/nav/NavCrowd.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

namespace Engine {

namespace {

dtCrowdAgentParams ToDetour(const NavAgentParams& p) {
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = 2.0f;
    // Quick starts and stops: agents answer new destinations within a frame or two.
    d.maxAcceleration = 8.0f * p.maxSpeed + 1.0f;
    d.maxSpeed = p.maxSpeed;
    // Without avoidance the agent sees no neighbours, so it neither steers round nor is pushed by them.
    d.collisionQueryRange = p.avoidance ? p.radius * 12.0f : 0.0f;
    // Ranges grow with the agent: a radius of 0.5 looks for neighbours within 6 m and shortens its
    // path over up to 15 m.
    d.pathOptimizationRange = p.radius * 30.0f;
    d.separationWeight = p.avoidance ? 2.0f : 0.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (p.avoidance) d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    d.obstacleAvoidanceType = 0;
    d.queryFilterType = 0;
    return d;
}

// Clears the actual, desired and adjusted velocities together, so no leftover speed carries into
// the next Update.
void Halt(dtCrowdAgent& ag) {
    dtVset(ag.vel, 0, 0, 0);
    dtVset(ag.dvel, 0, 0, 0);
    dtVset(ag.nvel, 0, 0, 0);
    ag.desiredSpeed = 0;
}

} // namespace

std::unique_ptr<NavCrowd> NavCrowd::Create(NavMesh& mesh, int capacity, float maxAgentRadius) {
    std::unique_ptr<NavCrowd> c(new NavCrowd(mesh));
    c->_crowd = dtAllocCrowd();
    c->_capacity = capacity;
    // On failure the unique_ptr destroys the half-made object, whose destructor frees the crowd.
    if (!c->_crowd || !c->_crowd->init(capacity, maxAgentRadius, mesh.detour())) return nullptr;
    return c;
}

NavCrowd::~NavCrowd() {
    dtFreeCrowd(_crowd);
}

int NavCrowd::Add(const NavPoint& at, const NavAgentParams& params) {
    dtCrowdAgentParams p = ToDetour(params);
    int slot = _crowd->addAgent(&at.position.x, &p);
    // addAgent searches for a nearby polygon itself; Place then pins the agent to the exact
    // polygon and point given.
    if (slot >= 0) Place(slot, at);
    return slot;
}

void NavCrowd::Remove(int slot) {
    _crowd->removeAgent(slot);
}

void NavCrowd::SetParams(int slot, const NavAgentParams& params) {
    dtCrowdAgentParams p = ToDetour(params);
    _crowd->updateAgentParameters(slot, &p);
}

void NavCrowd::Place(int slot, const NavPoint& at) {
    dtCrowdAgent& ag = *_crowd->getEditableAgent(slot);
    ag.corridor.reset(at.poly, &at.position.x);
    // The cached walls, neighbours and corners belong to the old spot and would steer the agent
    // wrongly from the new one.
    ag.boundary.reset();
    ag.partial = false;
    ag.topologyOptTime = 0;
    ag.targetReplanTime = 0;
    ag.nneis = 0;
    ag.ncorners = 0;
    ag.state = DT_CROWDAGENT_STATE_WALKING;
    dtVcopy(ag.npos, &at.position.x);
    dtVset(ag.disp, 0, 0, 0);
    Halt(ag);
    _crowd->resetMoveTarget(slot);
}

// `path` must not be empty, and it should begin at the polygon the agent stands on, because the
// corridor keeps its current position.
void NavCrowd::SetPath(int slot, const std::vector<NavPolyRef>& path, Vector3 end) {
    dtCrowdAgent& ag = *_crowd->getEditableAgent(slot);
    ag.corridor.setCorridor(&end.x, path.data(), static_cast<int>(path.size()));
    ag.boundary.reset();
    ag.partial = false;
    ag.targetRef = path.back();
    dtVcopy(ag.targetPos, &end.x);
    ag.targetPathqRef = DT_PATHQ_INVALID;
    ag.targetReplan = false;
    ag.targetReplanTime = 0;
    // Marking the target valid makes the crowd follow this corridor at once instead of queueing a
    // path search of its own.
    ag.targetState = DT_CROWDAGENT_TARGET_VALID;
}

void NavCrowd::Stop(int slot) {
    _crowd->resetMoveTarget(slot);
    // Resetting the target leaves the current velocity, so without this the agent would coast on.
    Halt(*_crowd->getEditableAgent(slot));
}

void NavCrowd::SnapTo(int slot, Vector3 point) {
    dtCrowdAgent& ag = *_crowd->getEditableAgent(slot);
    ag.corridor.movePosition(&point.x, _mesh.query(), &_mesh.filter());
    // The corridor may stop short of `point` at a mesh edge, so its own result is copied back. The
    // target stays set.
    dtVcopy(ag.npos, ag.corridor.getPos());
    Halt(ag);
}

void NavCrowd::Update(float dt) {
    _crowd->update(dt, nullptr);
}

Vector3 NavCrowd::position(int slot) const {
    const float* p = _crowd->getAgent(slot)->npos;
    return {p[0], p[1], p[2]};
}

Vector3 NavCrowd::velocity(int slot) const {
    const float* v = _crowd->getAgent(slot)->vel;
    return {v[0], v[1], v[2]};
}

NavPolyRef NavCrowd::poly(int slot) const {
    return _crowd->getAgent(slot)->corridor.getFirstPoly();
}

} // namespace Engine
