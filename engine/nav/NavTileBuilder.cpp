/*
 * Builds the Detour data of one navigation tile from scene boxes. Boxes touching the tile and its
 * border are voxelised with Recast, filtered by clearance and step height, shrunk by the agent
 * radius, and traced into polygons with height detail. The result is packed into a byte block that
 * NavTileData owns until Release hands it on. The stages must run in this order, as each reads
 * what the one before produced. A tile without walkable ground and a failed stage both give empty
 * data.
 */
#include "engine/nav/NavTileBuilder.h"

#include <Recast.h>
#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>

#include <cmath>
#include <memory>
#include <utility>

namespace Engine {

namespace {

// Two triangles per face, wound outward for the box corner order of NavBox.
constexpr int kBoxTriangles[12][3] = {{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}, {0, 4, 5}, {0, 5, 1},
                                      {1, 5, 6}, {1, 6, 2}, {2, 6, 7}, {2, 7, 3}, {3, 7, 4}, {3, 4, 0}};

// Only the triangles whose normal points away from the box centre and within the slope are walkable,
// whatever the winding a mirrored transform gives them.
void RasteriseBox(rcContext& ctx, rcHeightfield& hf, const NavBox& box, float cosSlope, int mergeThreshold) {
    Vector3 centre = box.bounds.center;
    for (const auto& tri : kBoxTriangles) {
        Vector3 a = box.corners[tri[0]], b = box.corners[tri[1]], c = box.corners[tri[2]];
        Vector3 n = Vector3::Cross(b - a, c - a);
        // Also keeps a zero-length normal away from normalized() below.
        if (n.sqrMagnitude() < 1e-12f) continue; // a flat box's side faces
        Vector3 mid = (a + b + c) / 3.0f;
        // A mirrored box reverses the winding and so the cross product; comparing with the
        // direction from the centre turns the normal outward again.
        if (Vector3::Dot(n, mid - centre) < 0) n = -n;
        // A plane has no inside: its face counts as upward.
        if (box.bounds.extents.y < 1e-6f && n.y < 0) n = -n;
        unsigned char area = RC_NULL_AREA;
        // The y of a unit normal is the cosine of the slope: at a 45 degree limit it must be at
        // least about 0.707. Obstacle faces stay unwalkable at any slope.
        if (box.walkable && n.normalized().y >= cosSlope) area = RC_WALKABLE_AREA;
        // Recast works in a right-handed frame but only cares for y up; positions pass as they are.
        rcRasterizeTriangle(&ctx, &a.x, &b.x, &c.x, area, hf, mergeThreshold);
    }
}

// Owns the result of each Recast stage, so every early return in BuildNavTile frees whatever was
// made so far; stages not reached are null, which the free functions accept.
struct RecastParts {
    rcHeightfield* hf = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~RecastParts() {
        rcFreeHeightField(hf);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

} // namespace

NavTileData::~NavTileData() {
    dtFree(_bytes);
}

// The source is left null with size 0, so just one object frees the block.
NavTileData::NavTileData(NavTileData&& other) noexcept
    : _bytes(std::exchange(other._bytes, nullptr)), _size(std::exchange(other._size, 0)) {}

NavTileData& NavTileData::operator=(NavTileData&& other) noexcept {
    if (this != &other) {
        dtFree(_bytes);
        _bytes = std::exchange(other._bytes, nullptr);
        _size = std::exchange(other._size, 0);
    }
    return *this;
}

// The caller takes over the block and must free it with dtFree or pass it to Detour.
unsigned char* NavTileData::Release() {
    _size = 0;
    return std::exchange(_bytes, nullptr);
}

NavTileData BuildNavTile(const NavSettings& s, const std::vector<NavBox>& boxes, int tx, int tz,
                         const Bounds& tile) {
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.maxSlopeDegrees;
    // Clearance and radius round up and climb rounds down, so voxel rounding never lets an agent
    // through where it does not fit. The default settings give 16 cells of height, 4 of climb and
    // 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // In cells: with 0.25 m cells, isolated regions under 1 square metre are dropped, and those
    // under 25 are merged into a neighbour where possible.
    cfg.minRegionArea = 4 * 4;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileCells;
    // Must exceed the erosion radius, or erosion from the outer rim would eat into the tile
    // itself. A radius of 2 gives a border of 5, so a 64-cell tile is built 74 cells wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.width;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    // The border lets erosion and region building see the neighbours, so tile edges match.
    Vector3 mn = tile.min(), mx = tile.max();
    float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    mn.x -= border;
    mn.z -= border;
    mx.x += border;
    mx.z += border;
    cfg.bmin[0] = mn.x, cfg.bmin[1] = mn.y, cfg.bmin[2] = mn.z;
    cfg.bmax[0] = mx.x, cfg.bmax[1] = mx.y, cfg.bmax[2] = mx.z;
    Bounds area;
    area.SetMinMax(mn, mx);

    // False turns off Recast's logging and timers.
    rcContext ctx(false);
    RecastParts p;
    p.hf = rcAllocHeightfield();
    if (!p.hf || !rcCreateHeightfield(&ctx, *p.hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return {};

    float cosSlope = std::cos(s.maxSlopeDegrees * Mathf::Deg2Rad);
    bool any = false;
    for (const NavBox& box : boxes) {
        // Tested against the widened area, so a box just outside the tile still shapes its edge.
        if (!box.bounds.Intersects(area)) continue;
        any = any || box.walkable;
        RasteriseBox(ctx, *p.hf, box, cosSlope, cfg.walkableClimb);
    }
    // Obstacles alone offer nothing to walk on, so the costly stages are skipped.
    if (!any) return {};

    // This pass can make a low step walkable when it lies within climb height of walkable ground,
    // so it runs before the two that take walkability away at ledges and under low ceilings.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *p.hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *p.hf);

    p.chf = rcAllocCompactHeightfield();
    if (!p.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *p.hf, *p.chf))
        return {};
    // Eroding before regions are built means the polygons cover only places where the agent's
    // centre may stand.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *p.chf)) return {};
    // rcBuildRegions grows its regions from this distance field, so it must come first.
    if (!rcBuildDistanceField(&ctx, *p.chf)) return {};
    if (!rcBuildRegions(&ctx, *p.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return {};

    p.cset = rcAllocContourSet();
    if (!p.cset || !rcBuildContours(&ctx, *p.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *p.cset))
        return {};
    // Erosion may have removed all the ground, which leaves no contours.
    if (p.cset->nconts == 0) return {};
    p.pmesh = rcAllocPolyMesh();
    if (!p.pmesh || !rcBuildPolyMesh(&ctx, *p.cset, cfg.maxVertsPerPoly, *p.pmesh)) return {};
    p.dmesh = rcAllocPolyMeshDetail();
    if (!p.dmesh || !rcBuildPolyMeshDetail(&ctx, *p.pmesh, *p.chf, cfg.detailSampleDist,
                                           cfg.detailSampleMaxError, *p.dmesh))
        return {};
    if (p.pmesh->npolys == 0) return {};
    // Detour's default filter, which NavMesh uses, rejects polygons without flags, so a walkable
    // polygon needs a non-zero value here.
    for (int i = 0; i < p.pmesh->npolys; ++i)
        p.pmesh->flags[i] = p.pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

    // These pointers borrow from the Recast parts; dtCreateNavMeshData copies what it needs, so
    // the parts may be freed on return.
    dtNavMeshCreateParams params{};
    params.verts = p.pmesh->verts;
    params.vertCount = p.pmesh->nverts;
    params.polys = p.pmesh->polys;
    params.polyAreas = p.pmesh->areas;
    params.polyFlags = p.pmesh->flags;
    params.polyCount = p.pmesh->npolys;
    params.nvp = p.pmesh->nvp;
    params.detailMeshes = p.dmesh->meshes;
    params.detailVerts = p.dmesh->verts;
    params.detailVertsCount = p.dmesh->nverts;
    params.detailTris = p.dmesh->tris;
    params.detailTriCount = p.dmesh->ntris;
    // In metres here, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    // Detour's tile y is the row along world z.
    params.tileX = tx;
    params.tileY = tz;
    params.tileLayer = 0;
    // Taken from the polygon mesh because Recast has already removed the border from its bounds;
    // cfg still includes it.
    rcVcopy(params.bmin, p.pmesh->bmin);
    rcVcopy(params.bmax, p.pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return {};
    return NavTileData(data, size);
}

} // namespace Engine
