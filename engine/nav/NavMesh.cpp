/*
 * Owns a Detour tile mesh together with the query and filter that search it. Create fixes the
 * grid, SetTile fills or empties single tiles, and Nearest turns world positions into the polygon
 * points that FindPath needs. Replacing a tile invalidates references into it, so references kept
 * across a SetTile call must pass IsValid first.
 */
#include "engine/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace Engine {

static_assert(sizeof(NavPolyRef) == sizeof(dtPolyRef), "Detour built with other polygon references");

namespace {
constexpr int kMaxPathPolys = 256;
constexpr int kMaxQueryNodes = 4096;

// Smallest number of bits that can count v items: 8 gives 3 and 100 gives 7.
int Log2Ceil(unsigned v) {
    int bits = 0;
    while ((1u << bits) < v) ++bits;
    return bits;
}
} // namespace

std::unique_ptr<NavMesh> NavMesh::Create(Vector3 origin, float tileSize, int tilesX, int tilesZ) {
    int tileBits = Log2Ceil(static_cast<unsigned>(tilesX * tilesZ));
    if (tilesX <= 0 || tilesZ <= 0 || tileBits > 14) return nullptr;
    std::unique_ptr<NavMesh> m(new NavMesh());
    m->_origin = origin;
    m->_tileSize = tileSize;
    m->_tilesX = tilesX;
    m->_tilesZ = tilesZ;
    dtNavMeshParams params{};
    params.orig[0] = origin.x, params.orig[1] = origin.y, params.orig[2] = origin.z;
    params.tileWidth = tileSize;
    params.tileHeight = tileSize;
    // Tiles and polygons share 22 bits of a 32-bit reference; Detour needs the other 10 for its
    // salt. A 10 x 10 grid takes 7 bits, leaving 15, or 32768 polygons per tile; at the limit of
    // 14 bits only 256 remain.
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    m->_mesh = dtAllocNavMesh();
    m->_query = dtAllocNavMeshQuery();
    m->_filter = std::make_unique<dtQueryFilter>();
    if (!m->_mesh || !m->_query || dtStatusFailed(m->_mesh->init(&params)) ||
        dtStatusFailed(m->_query->init(m->_mesh, kMaxQueryNodes)))
        return nullptr;
    return m;
}

NavMesh::~NavMesh() {
    // The query holds a pointer to the mesh, so it is freed first.
    dtFreeNavMeshQuery(_query);
    dtFreeNavMesh(_mesh);
}

void NavMesh::SetTile(int tx, int tz, NavTileData data) {
    if (dtTileRef old = _mesh->getTileRefAt(tx, tz, 0)) _mesh->removeTile(old, nullptr, nullptr);
    if (data.empty()) return;
    // Read before Release, which sets the size to 0.
    int size = data.size();
    unsigned char* bytes = data.Release();
    // On success Detour owns the bytes and frees them with the tile; on failure they are still
    // ours to free.
    if (dtStatusFailed(_mesh->addTile(bytes, size, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(bytes);
}

int NavMesh::builtTileCount() const {
    int n = 0;
    // The const pointer selects Detour's public getTile overload; the non-const one is private.
    const dtNavMesh* mesh = _mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* t = mesh->getTile(i);
        if (t && t->header) ++n;
    }
    return n;
}

std::optional<NavPoint> NavMesh::Nearest(Vector3 position, Vector3 halfExtents) const {
    dtPolyRef ref = 0;
    Vector3 p;
    // Finding nothing in the box still counts as success in Detour, so the reference must be
    // tested as well.
    if (dtStatusFailed(_query->findNearestPoly(&position.x, &halfExtents.x, _filter.get(), &ref, &p.x)) ||
        !ref)
        return std::nullopt;
    return NavPoint{ref, p};
}

std::vector<NavPolyRef> NavMesh::FindPath(const NavPoint& start, const NavPoint& target, Vector3& end) const {
    std::vector<NavPolyRef> path(kMaxPathPolys);
    int count = 0;
    dtStatus status = _query->findPath(start.poly, target.poly, &start.position.x, &target.position.x,
                                       _filter.get(), path.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return {};
    path.resize(count);
    end = target.position;
    // A path cut off at kMaxPathPolys also ends up here.
    if (path.back() != target.poly) {
        // The reachable end nearest to the target.
        if (dtStatusFailed(_query->closestPointOnPoly(path.back(), &target.position.x, &end.x, nullptr)))
            return {};
    }
    return path;
}

bool NavMesh::IsValid(NavPolyRef poly) const {
    // Detour changes a tile's salt when it is removed, so old references fail this test even if
    // the slot is filled again.
    return poly && _mesh->isValidPolyRef(poly);
}

} // namespace Engine
