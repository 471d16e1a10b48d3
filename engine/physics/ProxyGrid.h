#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Vector.h"

namespace Engine {

// Where a box stands in a ProxyGrid; the grid's own bookkeeping.
struct GridItem {
    int cellMinX = 0, cellMinZ = 0, cellMaxX = -1, cellMaxZ = -1;
    size_t largeSlot = 0;
    bool inGrid = false;
    bool large = false;
};

// A flat grid over x and z of the boxes that physics queries look through, so a query of a few metres
// costs the few cells it covers however large the world grows. Boxes wider than the grid's reach per
// axis (ground, level walls) sit on a list of their own that every query looks at.
//
// The grid wraps: cells `Wrap` apart share a bucket, so a cell is found by masking, never by hashing.
// Each bucket keeps a copy of its boxes, so a query tests them without touching the items, and holds
// its first few in place: neighbouring cells lie side by side in one block rather than each in its
// own allocation, which a crowd's queries would otherwise reach one cache miss at a time.
class ProxyGrid {
public:
    static constexpr float CellSize = 4.0f;
    static constexpr int MaxCellsPerAxis = 16;
    static constexpr int Wrap = 64;

    ProxyGrid();

    // Puts the item at a new box (first time or moved).
    void Place(GridItem& item, Vector3 min, Vector3 max);
    void Remove(GridItem& item);

    // Calls visit(item) once for every item whose box meets [min, max] (touching counts), in no
    // particular order.
    template <class F> void Query(Vector3 min, Vector3 max, F&& visit) {
        Walk(min, max, [](const Entry&) { return true; }, visit);
    }
    // The same for the items whose box meets the sphere: those that can meet a shape inside the box.
    template <class F> void QuerySphere(Vector3 center, float radius, F&& visit) {
        Vector3 r(radius, radius, radius);
        float r2 = radius * radius;
        Walk(center - r, center + r, [&](const Entry& e) { return BoxDistanceSq(e, center) <= r2; }, visit);
    }

private:
    struct Entry {
        Vector3 min, max;
        // The item's first cell: of all the cells a query shares with the item, it is reported in
        // the one nearest this corner, and so once.
        int cellX, cellZ;
        GridItem* item;
    };

    // A cell's entries: the first `InPlace` in the bucket itself, the rest in `more`.
    struct alignas(64) Bucket {
        static constexpr uint32_t InPlace = 4;
        // First, so that an empty cell costs one cache line.
        uint32_t count = 0;
        std::vector<Entry> more;
        std::array<Entry, InPlace> first{};

        Entry& at(uint32_t i) { return i < InPlace ? first[i] : more[i - InPlace]; }
        void Add(const Entry& e) {
            if (count < InPlace) {
                first[count] = e;
            } else {
                more.push_back(e);
            }
            ++count;
        }
        // Moves the last entry into slot i.
        void RemoveAt(uint32_t i) {
            at(i) = at(count - 1);
            if (count > InPlace) more.pop_back();
            --count;
        }
        template <class F> void ForEach(F&& f) const {
            const uint32_t inPlace = count < InPlace ? count : InPlace;
            for (uint32_t i = 0; i < inPlace; ++i) f(first[i]);
            if (count > InPlace)
                for (const Entry& e : more) f(e);
        }
    };

    static bool Meets(const Entry& e, Vector3 min, Vector3 max) {
        return e.min.x <= max.x && e.max.x >= min.x && e.min.y <= max.y && e.max.y >= min.y &&
               e.min.z <= max.z && e.max.z >= min.z;
    }
    static float Outside(float v, float lo, float hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0.0f); }
    static float BoxDistanceSq(const Entry& e, Vector3 c) {
        float dx = Outside(c.x, e.min.x, e.max.x);
        float dy = Outside(c.y, e.min.y, e.max.y);
        float dz = Outside(c.z, e.min.z, e.max.z);
        return dx * dx + dy * dy + dz * dz;
    }
    static size_t BucketOf(int x, int z) {
        return static_cast<size_t>(x & (Wrap - 1)) + static_cast<size_t>(z & (Wrap - 1)) * Wrap;
    }
    // The cells a box covers; false for boxes too wide (or not finite) for the grid.
    static bool Cells(Vector3 min, Vector3 max, int& x0, int& z0, int& x1, int& z1, int maxPerAxis);
    static Entry* Find(Bucket& bucket, const GridItem& item);
    // Calls visit(item) once for every item whose box meets [min, max] and that `keep` keeps.
    template <class K, class F> void Walk(Vector3 min, Vector3 max, K&& keep, F&& visit);

    std::vector<Bucket> _buckets;
    std::vector<Entry> _large;
};

template <class K, class F> void ProxyGrid::Walk(Vector3 min, Vector3 max, K&& keep, F&& visit) {
    int x0, z0, x1, z1;
    if (Cells(min, max, x0, z0, x1, z1, Wrap)) {
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                _buckets[BucketOf(x, z)].ForEach([&](const Entry& e) {
                    if (Meets(e, min, max) && x == std::max(e.cellX, x0) && z == std::max(e.cellZ, z0) &&
                        keep(e))
                        visit(e.item);
                });
            }
        }
    } else {
        // Wider than the grid wraps: every bucket once, each item in the bucket of its first cell.
        for (size_t b = 0; b < _buckets.size(); ++b) {
            _buckets[b].ForEach([&](const Entry& e) {
                if (BucketOf(e.cellX, e.cellZ) == b && Meets(e, min, max) && keep(e)) visit(e.item);
            });
        }
    }
    for (const Entry& e : _large) {
        if (Meets(e, min, max) && keep(e)) visit(e.item);
    }
}

} // namespace Engine
