#pragma once

#include <vector>

#include "engine/core/Bounds.h"
#include "engine/nav/NavBox.h"
#include "engine/nav/NavSettings.h"

namespace Engine {

// The bytes of one built tile, in the layout the navigation mesh takes over.
class NavTileData {
public:
    NavTileData() = default;
    NavTileData(unsigned char* bytes, int size) : _bytes(bytes), _size(size) {}
    ~NavTileData();
    NavTileData(NavTileData&& other) noexcept;
    NavTileData& operator=(NavTileData&& other) noexcept;
    NavTileData(const NavTileData&) = delete;
    NavTileData& operator=(const NavTileData&) = delete;

    bool empty() const { return _bytes == nullptr; }
    int size() const { return _size; }
    // Hands the bytes to a new owner.
    unsigned char* Release();

private:
    unsigned char* _bytes = nullptr;
    int _size = 0;
};

// Voxelises the boxes touching tile (tx, tz), whose area is `tile` (its y range covers all geometry),
// and builds its polygons. Empty when nothing in the tile is walkable.
NavTileData BuildNavTile(const NavSettings& settings, const std::vector<NavBox>& boxes, int tx, int tz,
                         const Bounds& tile);

} // namespace Engine
