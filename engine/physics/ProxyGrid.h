#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Vector.h"

namespace Engine {

// Where a box stands in a ProxyGrid; the grid's own bookkeeping.
struct alignas(8) GridItem {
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
    // Two to a cache line.
    struct Entry {
        Vector3 min, max;
        // The item, and in its two lowest bits whether this is the copy in the item's first column
        // (FirstX) and first row (FirstZ) of cells. Of all the cells a query shares with the item,
        // it is reported in the one nearest that corner, and so once.
        uintptr_t tagged = 0;

        static constexpr uintptr_t FirstX = 1, FirstZ = 2, Tags = FirstX | FirstZ;
        GridItem* item() const { return reinterpret_cast<GridItem*>(tagged & ~Tags); }
    };
    static_assert(alignof(GridItem) > Entry::Tags);

    // A cell's entries: the first `InPlace` in the bucket itself, the rest in `more`. The count and
    // the first entry share the first cache line, so a cell with one entry costs that line alone.
    struct alignas(64) Bucket {
        static constexpr uint32_t InPlace = 5;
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
        // The same a run of side-by-side entries at a time.
        template <class F> void ForEachRun(F&& f) const {
            const uint32_t inPlace = count < InPlace ? count : InPlace;
            if (inPlace > 0) f(first.data(), inPlace);
            if (count > InPlace) f(more.data(), count - InPlace);
        }
    };

    // Up to this many entries of a cell are tested before the ones that meet are visited.
    static constexpr uint32_t Batch = 16;

    static bool Meets(const Entry& e, Vector3 min, Vector3 max) {
        return e.min.x <= max.x && e.max.x >= min.x && e.min.y <= max.y && e.max.y >= min.y &&
               e.min.z <= max.z && e.max.z >= min.z;
    }
    // Meets without a branch per axis.
    static bool MeetsFlat(const Entry& e, Vector3 min, Vector3 max) {
        return (e.min.x <= max.x) & (e.max.x >= min.x) & (e.min.y <= max.y) & (e.max.y >= min.y) &
               (e.min.z <= max.z) & (e.max.z >= min.z);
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
    // The widest query, in cells per axis, walked cell by cell. Within it an entry met in a bucket
    // always stands for the cell being walked, never for one a wrap away (an item spans at most
    // MaxCellsPerAxis), which is what the first-column and first-row tags rely on.
    static constexpr int MaxWalkedCells = Wrap - MaxCellsPerAxis;
    static Entry* Find(Bucket& bucket, const GridItem& item);
    // Calls visit(item) once for every item whose box meets [min, max] and that `keep` keeps.
    template <class K, class F> void Walk(Vector3 min, Vector3 max, K&& keep, F&& visit);

    std::vector<Bucket> _buckets;
    std::vector<Entry> _large;
};

template <class K, class F> void ProxyGrid::Walk(Vector3 min, Vector3 max, K&& keep, F&& visit) {
    int x0, z0, x1, z1;
    if (Cells(min, max, x0, z0, x1, z1, MaxWalkedCells)) {
        // Which of a crowded cell's entries meet the box is a coin toss for the branch predictor: they
        // are tested without a branch each, and only the few that meet go on to `keep` and `visit`.
        std::array<const Entry*, Batch> met;
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                _buckets[BucketOf(x, z)].ForEachRun([&](const Entry* run, uint32_t n) {
                    for (uint32_t start = 0; start < n; start += Batch) {
                        const uint32_t end = std::min(n, start + Batch);
                        uint32_t found = 0;
                        // In the query's first column every copy counts, else only the item's own first.
                        const uintptr_t need = (x == x0 ? 0 : Entry::FirstX) | (z == z0 ? 0 : Entry::FirstZ);
                        for (uint32_t i = start; i < end; ++i) {
                            const Entry& e = run[i];
                            met[found] = &e;
                            found += static_cast<uint32_t>(MeetsFlat(e, min, max) & ((e.tagged & need) == need));
                        }
                        for (uint32_t i = 0; i < found; ++i) {
                            if (keep(*met[i])) visit(met[i]->item());
                        }
                    }
                });
            }
        }
    } else {
        // Wider than that: every bucket once, each item in the bucket of its first cell.
        for (size_t b = 0; b < _buckets.size(); ++b) {
            _buckets[b].ForEach([&](const Entry& e) {
                if ((e.tagged & Entry::Tags) == Entry::Tags && Meets(e, min, max) && keep(e)) visit(e.item());
            });
        }
    }
    for (const Entry& e : _large) {
        if (Meets(e, min, max) && keep(e)) visit(e.item());
    }
}

} // namespace Engine
