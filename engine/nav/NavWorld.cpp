#include "engine/nav/NavWorld.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/NavBox.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTileBuilder.h"
#include "engine/nav/PathAgent.h"
#include "engine/nav/StraightPathAgent.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {

constexpr int kInitialCapacity = 64;
// How far an agent may be moved to land on the mesh when it joins or is put somewhere.
constexpr float kPlaceDistance = 5.0f;

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The tile holding coordinate v of an axis starting at `origin`, clamped to [-1, count] before the
// conversion so that far or huge bounds stay defined.
int TileIndex(float v, float origin, float tileSize, int count) {
    float t = std::floor((v - origin) / tileSize);
    return static_cast<int>(std::fmax(-1.0f, std::fmin(t, static_cast<float>(count))));
}

float HorizontalDistance(Vector3 a, Vector3 b) {
    float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

// The voxeliser puts a surface's top one cell above the cell it starts in. A floor just off the
// cell-height grid keeps flat ground at its own height (plus a 64th of a cell).
float FloorFor(float y, float step) {
    return std::floor(y / step) * step - step + step / 64.0f;
}

} // namespace

NavWorld::NavWorld(World& world) : _world(world) {
    _hook = world.AddHook(FrameSlot::Update, [this] { Tick(); });
}

// Agents leave as they are freed, before the world frees its services.
NavWorld::~NavWorld() {
    _world.RemoveHook(_hook);
}

void NavWorld::Scan() {
    std::vector<NavBox> boxes = CollectNavBoxes(_world);
    _crowd.reset();
    _mesh.reset();
    for (PathAgent* a : _agents) a->_slot = -1;
    _tilesRebuilt = 0;

    Bounds ground;
    bool any = false;
    for (const NavBox& b : boxes) {
        if (!b.walkable) continue;
        if (!any) ground = b.bounds;
        ground.Encapsulate(b.bounds);
        any = true;
    }
    if (!any) {
        Log::Warning("nav", "Scan found no walkable ground");
        return;
    }
    float ts = _settings.TileSize();
    float fx = std::fmax(1.0f, std::ceil(ground.size().x / ts)),
          fz = std::fmax(1.0f, std::ceil(ground.size().z / ts));
    if (!Finite(ground.center) || !Finite(ground.extents) || fx * fz > 16384.0f) {
        Log::Error("nav", "walkable ground too large to scan: " + std::to_string(fx) + " x " +
                              std::to_string(fz) + " tiles");
        return;
    }
    int tilesX = static_cast<int>(fx), tilesZ = static_cast<int>(fz);
    Vector3 origin(ground.min().x, FloorFor(ground.min().y, _settings.cellHeight), ground.min().z);
    _mesh = NavMesh::Create(origin, ts, tilesX, tilesZ);
    if (!_mesh) {
        Log::Error("nav", "walkable area too large for the tile grid: " + std::to_string(tilesX) + " x " +
                              std::to_string(tilesZ) + " tiles");
        return;
    }
    BuildTiles(boxes, 0, 0, tilesX - 1, tilesZ - 1);
    int capacity = kInitialCapacity;
    while (capacity < static_cast<int>(_agents.size())) capacity *= 2;
    RebuildCrowd(capacity);
}

void NavWorld::UpdateGraphs(const Bounds& bounds) {
    if (!_mesh) {
        Scan();
        return;
    }
    if (!Finite(bounds.center) || !Finite(bounds.extents)) {
        Log::Error("nav", "UpdateGraphs needs finite bounds");
        return;
    }
    std::vector<NavBox> boxes = CollectNavBoxes(_world);
    // Erosion and the tile border reach this far past the changed geometry.
    float reach = (std::ceil(_settings.agentRadius / _settings.cellSize) + 4) * _settings.cellSize;
    Vector3 o = _mesh->origin();
    float ts = _mesh->tileSize();
    int x0 = TileIndex(bounds.min().x - reach, o.x, ts, _mesh->tilesX());
    int x1 = TileIndex(bounds.max().x + reach, o.x, ts, _mesh->tilesX());
    int z0 = TileIndex(bounds.min().z - reach, o.z, ts, _mesh->tilesZ());
    int z1 = TileIndex(bounds.max().z + reach, o.z, ts, _mesh->tilesZ());
    x0 = std::max(x0, 0), z0 = std::max(z0, 0);
    x1 = std::min(x1, _mesh->tilesX() - 1), z1 = std::min(z1, _mesh->tilesZ() - 1);
    _tilesRebuilt = 0;
    if (x0 > x1 || z0 > z1) return;
    BuildTiles(boxes, x0, z0, x1, z1);
    // Rebuilt tiles renumber their polygons: put agents back on the mesh and replan, which also
    // lets them take a way that just opened.
    for (PathAgent* a : _agents) {
        if (a->_slot < 0) continue;
        if (!_mesh->IsValid(_crowd->poly(a->_slot))) {
            PlaceAt(*a, _crowd->position(a->_slot));
        } else {
            Plan(*a);
        }
    }
}

void NavWorld::BuildTiles(const std::vector<NavBox>& boxes, int x0, int z0, int x1, int z1) {
    float top = _mesh->origin().y;
    for (const NavBox& b : boxes) top = std::max(top, b.bounds.max().y);
    top += _settings.agentHeight;
    Vector3 o = _mesh->origin();
    float ts = _mesh->tileSize();
    _grid.SetMinMax(o, Vector3(o.x + ts * static_cast<float>(_mesh->tilesX()), top,
                               o.z + ts * static_cast<float>(_mesh->tilesZ())));
    for (int tz = z0; tz <= z1; ++tz) {
        for (int tx = x0; tx <= x1; ++tx) {
            Bounds tile;
            Vector3 mn(o.x + ts * static_cast<float>(tx), o.y, o.z + ts * static_cast<float>(tz));
            tile.SetMinMax(mn, Vector3(mn.x + ts, top, mn.z + ts));
            _mesh->SetTile(tx, tz, BuildNavTile(_settings, boxes, tx, tz, tile));
            ++_tilesRebuilt;
        }
    }
}

std::optional<Vector3> NavWorld::NearestPoint(Vector3 position, float maxDistance) const {
    auto hit = NearestOnMesh(position, maxDistance);
    if (!hit) return std::nullopt;
    return hit->position;
}

std::optional<NavPoint> NavWorld::NearestOnMesh(Vector3 position, float maxDistance) const {
    if (!_mesh || !(maxDistance >= 0) || !Finite(position)) return std::nullopt;
    float far = Vector3::Distance(position, _grid.ClosestPoint(position));
    if (far > maxDistance) return std::nullopt;
    float diagonal = _grid.size().magnitude();
    // The search box grows until it holds a point no farther than its half size: nothing outside the
    // box can be nearer. From far off the grid the search starts at its edge (the box's cost grows
    // with the tiles it spans).
    Vector3 probe = far > diagonal ? _grid.ClosestPoint(position) : position;
    float reach = far > diagonal ? diagonal : std::fmin(maxDistance, far + diagonal);
    for (float h = std::fmin(1.0f, reach);; h = std::fmin(h * 4.0f, reach)) {
        auto hit = _mesh->Nearest(probe, Vector3(h, h, h));
        float d = hit ? Vector3::Distance(hit->position, position) : 0.0f;
        if (hit && d <= maxDistance && (d <= h || h >= reach)) return hit;
        if (h >= reach) return std::nullopt;
    }
}

void NavWorld::RebuildCrowd(int capacity) {
    _crowd.reset();
    for (PathAgent* a : _agents) a->_slot = -1;
    _crowd = NavCrowd::Create(*_mesh, capacity, _settings.agentRadius * 2.0f);
    if (!_crowd) {
        Log::Error("nav", "could not make a crowd of " + std::to_string(capacity) + " agents");
        return;
    }
    for (PathAgent* a : _agents) {
        if (a->_slot < 0) Join(*a);
    }
}

void NavWorld::Join(PathAgent& agent) {
    if (!_crowd) return;
    auto at = NearestOnMesh(agent.transform().position(), kPlaceDistance);
    if (!at) return;
    NavAgentParams params = agent.params();
    int slot = _crowd->Add(*at, params);
    if (slot < 0) {
        RebuildCrowd(_crowd->capacity() * 2); // joins this agent too
        return;
    }
    agent._slot = slot;
    agent._pushed = params;
    agent._writtenVersion = agent.transform().version();
    agent._written = agent.transform().position();
    Plan(agent);
}

void NavWorld::Leave(PathAgent& agent) {
    if (agent._slot >= 0 && _crowd) _crowd->Remove(agent._slot);
    agent._slot = -1;
    agent._hasPath = false;
}

void NavWorld::Add(PathAgent& agent) {
    if (std::find(_agents.begin(), _agents.end(), &agent) != _agents.end()) return;
    _agents.push_back(&agent);
    agent._slot = -1;
    Join(agent);
}

void NavWorld::Remove(PathAgent& agent) {
    Leave(agent);
    _agents.erase(std::remove(_agents.begin(), _agents.end(), &agent), _agents.end());
}

void NavWorld::Add(StraightPathAgent& agent) {
    if (std::find(_straightAgents.begin(), _straightAgents.end(), &agent) == _straightAgents.end())
        _straightAgents.push_back(&agent);
}

void NavWorld::Remove(StraightPathAgent& agent) {
    _straightAgents.erase(std::remove(_straightAgents.begin(), _straightAgents.end(), &agent),
                          _straightAgents.end());
}

void NavWorld::Plan(PathAgent& agent) {
    agent._stopped = false;
    agent._hasPath = false;
    if (agent._slot < 0) return;
    if (!agent._pathRequested) {
        _crowd->Stop(agent._slot);
        return;
    }
    auto target = NearestOnMesh(agent._destination, INFINITY);
    NavPoint start{_crowd->poly(agent._slot), _crowd->position(agent._slot)};
    Vector3 end;
    std::vector<NavPolyRef> path;
    if (target) path = _mesh->FindPath(start, *target, end);
    if (path.empty()) {
        _crowd->Stop(agent._slot);
        return;
    }
    _crowd->SetPath(agent._slot, path, end);
    agent._goal = end;
    agent._hasPath = true;
    Settle(agent);
}

void NavWorld::Stop(PathAgent& agent) {
    if (agent._slot >= 0 && _crowd) _crowd->Stop(agent._slot);
}

void NavWorld::Place(PathAgent& agent) {
    PlaceAt(agent, agent.transform().position());
}

void NavWorld::PlaceAt(PathAgent& agent, Vector3 position) {
    if (agent._slot < 0) {
        Join(agent);
        return;
    }
    auto at = NearestOnMesh(position, kPlaceDistance);
    if (!at) {
        Leave(agent); // off the mesh: it joins again once it stands on it
        return;
    }
    _crowd->Place(agent._slot, *at);
    agent._writtenVersion = agent.transform().version();
    agent._written = agent.transform().position();
    Plan(agent);
}

Vector3 NavWorld::AgentVelocity(const PathAgent& agent) const {
    return agent._slot >= 0 && _crowd ? _crowd->velocity(agent._slot) : Vector3();
}

// Halts an agent within its stop distance and starts it again once it is out of it (pushed away,
// or the distance shrank).
void NavWorld::Settle(PathAgent& agent) {
    if (!agent._hasPath || agent._slot < 0) return;
    bool reached = HorizontalDistance(_crowd->position(agent._slot), agent._goal) <= agent.endReachedDistance;
    if (reached && !agent._stopped) {
        _crowd->Stop(agent._slot);
        agent._stopped = true;
    } else if (!reached && agent._stopped) {
        Plan(agent);
    }
}

void NavWorld::Tick() {
    float dt = Time::deltaTime();
    for (size_t i = 0; i < _straightAgents.size(); ++i) _straightAgents[i]->Step(dt);
    if (!_crowd) return;
    for (size_t i = 0; i < _agents.size(); ++i) {
        PathAgent& a = *_agents[i];
        if (a._slot < 0) {
            Join(a);
        } else if (a.transform().version() != a._writtenVersion) {
            Place(a); // moved from outside
        }
        if (a._slot < 0) continue;
        NavAgentParams params = a.params();
        if (!(params == a._pushed)) {
            _crowd->SetParams(a._slot, params);
            a._pushed = params;
        }
        Settle(a);
    }
    if (dt <= 0) return;
    _crowd->Update(dt);
    for (size_t i = 0; i < _agents.size(); ++i) {
        PathAgent& a = *_agents[i];
        if (a._slot < 0) continue;
        // The crowd slows down towards the goal without ever arriving; the last step lands on it.
        if (a._hasPath && !a._stopped &&
            HorizontalDistance(_crowd->position(a._slot), a._goal) <= a._pushed.maxSpeed * dt)
            _crowd->SnapTo(a._slot, a._goal);
        Vector3 p = _crowd->position(a._slot);
        if (p.x != a._written.x || p.y != a._written.y || p.z != a._written.z) {
            a.transform().SetPosition(p);
            a._written = p;
            a._writtenVersion = a.transform().version();
        }
        Settle(a);
    }
}

} // namespace Engine
