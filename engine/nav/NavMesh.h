#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Vector.h"
#include "engine/nav/NavTileBuilder.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace Engine {

using NavPolyRef = uint32_t;

struct NavPoint {
    NavPolyRef poly = 0;
    Vector3 position;
};

// A grid of tiles on the horizontal plane, starting at `origin`, with the queries on it. Internal to
// the nav module.
class NavMesh {
public:
    // Null when the grid has more tiles than polygon references can address.
    static std::unique_ptr<NavMesh> Create(Vector3 origin, float tileSize, int tilesX, int tilesZ);
    ~NavMesh();

    Vector3 origin() const { return _origin; }
    float tileSize() const { return _tileSize; }
    int tilesX() const { return _tilesX; }
    int tilesZ() const { return _tilesZ; }
    // Replaces tile (tx, tz); empty data leaves the tile empty.
    void SetTile(int tx, int tz, NavTileData data);
    int builtTileCount() const;

    // The point of the mesh nearest to `position` within the box of `halfExtents` around it.
    std::optional<NavPoint> Nearest(Vector3 position, Vector3 halfExtents) const;
    // Polygons from `start` towards `target`; when the target cannot be reached the path ends at the
    // reachable polygon nearest to it. `end` is the path's last point. Empty when no path.
    std::vector<NavPolyRef> FindPath(const NavPoint& start, const NavPoint& target, Vector3& end) const;
    bool IsValid(NavPolyRef poly) const;

    dtNavMesh* detour() const { return _mesh; }
    dtNavMeshQuery* query() const { return _query; }
    const dtQueryFilter& filter() const { return *_filter; }

private:
    NavMesh() = default;
    dtNavMesh* _mesh = nullptr;
    dtNavMeshQuery* _query = nullptr;
    std::unique_ptr<dtQueryFilter> _filter;
    Vector3 _origin;
    float _tileSize = 0;
    int _tilesX = 0, _tilesZ = 0;
};

} // namespace Engine
