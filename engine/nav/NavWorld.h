#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Vector.h"
#include "engine/nav/NavSettings.h"

namespace Engine {

class World;
class NavMesh;
class NavCrowd;
class PathAgent;
class StraightPathAgent;
struct NavPoint;

// The navigation of one world (World::GetOrAddService<NavWorld>()): the walkable mesh built from the
// enabled NavGround and NavObstacle boxes, in tiles, and the crowd of agents, moved in the
// FrameSlot::Update hook. The mesh exists after the first Scan.
class NavWorld {
public:
    explicit NavWorld(World& world);
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // Rebuilds the whole mesh over the grounds' area; agents stay where they are, on the new mesh.
    void Scan();
    // Rebuilds the tiles that `bounds` touches (all of them before the first Scan) and replans paths.
    void UpdateGraphs(const Bounds& bounds);
    // The walkable point nearest to `position`, when one lies within `maxDistance`.
    std::optional<Vector3> NearestPoint(Vector3 position, float maxDistance) const;

    const NavSettings& settings() const { return _settings; }
    bool hasMesh() const { return _mesh != nullptr; }
    // Tiles built by the last Scan or UpdateGraphs.
    int tilesRebuilt() const { return _tilesRebuilt; }

    // Agent entry points.
    void Add(PathAgent& agent);
    void Remove(PathAgent& agent);
    void Add(StraightPathAgent& agent);
    void Remove(StraightPathAgent& agent);
    void Plan(PathAgent& agent);
    void Stop(PathAgent& agent);
    // Puts the agent where its transform is (keeping its path when it has one).
    void Place(PathAgent& agent);
    Vector3 AgentVelocity(const PathAgent& agent) const;

private:
    std::optional<NavPoint> NearestOnMesh(Vector3 position, float maxDistance) const;
    void BuildTiles(const std::vector<struct NavBox>& boxes, int x0, int z0, int x1, int z1);
    void PlaceAt(PathAgent& agent, Vector3 position);
    void RebuildCrowd(int capacity);
    void Join(PathAgent& agent);
    void Leave(PathAgent& agent);
    void Settle(PathAgent& agent);
    void Tick();

    World& _world;
    NavSettings _settings;
    std::unique_ptr<NavMesh> _mesh;
    std::unique_ptr<NavCrowd> _crowd;
    std::vector<PathAgent*> _agents;
    std::vector<StraightPathAgent*> _straightAgents;
    Bounds _grid; // the tiles' area, with the height of the geometry
    int _hook = 0;
    int _tilesRebuilt = 0;
};

} // namespace Engine
