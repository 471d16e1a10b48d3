/*
 * Turns the active grounds and obstacles of a world into plain world-space boxes for tile
 * building. Each component supplies its eight transformed corners, boxes with non-finite corners
 * are dropped, and axis-aligned bounds are then computed from the corners that remain.
 */
#include "engine/nav/NavBox.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/NavGround.h"
#include "engine/nav/NavObstacle.h"
#include "engine/scene/World.h"

namespace Engine {

std::array<Vector3, 8> NavBoxCorners(const Transform& transform, Vector3 size) {
    Vector3 h = size * 0.5f;
    // The tile builder's triangle table indexes these corners by position, so the order must not
    // change: 0 to 3 go round the bottom, and i + 4 lies above i.
    std::array<Vector3, 8> local = {{{-h.x, -h.y, -h.z},
                                     {h.x, -h.y, -h.z},
                                     {h.x, -h.y, h.z},
                                     {-h.x, -h.y, h.z},
                                     {-h.x, h.y, -h.z},
                                     {h.x, h.y, -h.z},
                                     {h.x, h.y, h.z},
                                     {-h.x, h.y, h.z}}};
    Matrix4x4 m = transform.localToWorldMatrix();
    for (Vector3& p : local) p = m.MultiplyPoint3x4(p);
    return local;
}

Bounds NavBoxBounds(const std::array<Vector3, 8>& corners) {
    // Seeded from a real corner, since a zero start would stretch the bounds to the world origin.
    Vector3 mn = corners[0], mx = corners[0];
    for (const Vector3& p : corners) {
        mn = Vector3::Min(mn, p);
        mx = Vector3::Max(mx, p);
    }
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
}

namespace {
bool Finite(const NavBox& box) {
    for (const Vector3& p : box.corners) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    }
    return true;
}
} // namespace

std::vector<NavBox> CollectNavBoxes(const World& world) {
    std::vector<NavBox> boxes;
    auto add = [&](NavBox box, const Component& from) {
        // Checked before the bounds are computed, so NaN or infinity never reaches the overlap
        // test or the rasteriser.
        if (!Finite(box)) {
            Log::Warning("nav", "skipping " + from.name() + ": its box is not finite");
            return;
        }
        box.bounds = NavBoxBounds(box.corners);
        boxes.push_back(box);
    };
    // Grounds go first: the rasteriser keeps the walkable flag of an obstacle's top only when the
    // obstacle is drawn after the ground below it.
    for (NavGround* g : world.FindObjectsOfType<NavGround>()) {
        if (!g->isActiveAndEnabled()) continue;
        add(NavBox{g->WorldCorners(), {}, true}, *g);
    }
    for (NavObstacle* o : world.FindObjectsOfType<NavObstacle>()) {
        if (!o->isActiveAndEnabled()) continue;
        add(NavBox{o->WorldCorners(), {}, false}, *o);
    }
    return boxes;
}

} // namespace Engine
