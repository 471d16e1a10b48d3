/*
 * Builds the triangle lists of the basic shapes, with a normal at each vertex and no vertices
 * shared between triangles. Sphere and Capsule both come from RoundShape, which walks rings from
 * the top pole to the bottom one; the others lay out their corners directly. All of them add
 * vertices through Triangle, so a mesh's count is a multiple of three.
 */
#include "engine/window/PrimitiveMeshes.h"

#include <cmath>

namespace Engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;
// Has to be even, so that ring kRings / 2 falls on the equator, where the halves part.
constexpr int kRings = 16;

struct V {
    float x, y, z, nx, ny, nz;
};

void Triangle(MeshData& m, const V& a, const V& b, const V& c) {
    for (const V* v : {&a, &b, &c}) m.Add(v->x, v->y, v->z, v->nx, v->ny, v->nz);
}

// A sphere of radius 0.5 whose upper half is lifted and lower half lowered by `stretch`.
MeshData RoundShape(float stretch) {
    MeshData m;
    // Ring 0 is the top pole and ring 16 the bottom; ring 8 has theta = pi / 2, so height 0 before
    // the lift and the full radius of 0.5. The normal stays that of the plain sphere, as the lift
    // only moves points along y.
    auto at = [&](int ring, int segment) {
        float theta = kPi * static_cast<float>(ring) / kRings;
        float phi = 2.0f * kPi * static_cast<float>(segment) / kSegments;
        float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = std::sin(theta) * std::sin(phi);
        float lift = ring <= kRings / 2 ? stretch : -stretch;
        return V{0.5f * nx, 0.5f * ny + lift, 0.5f * nz, nx, ny, nz};
    };
    for (int r = 0; r < kRings; ++r) {
        for (int s = 0; s < kSegments; ++s) {
            V a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
            Triangle(m, a, b, c);
            Triangle(m, a, c, d);
        }
        if (stretch > 0.0f && r == kRings / 2 - 1) {
            // The straight band between the two halves.
            for (int s = 0; s < kSegments; ++s) {
                // With stretch 0.5 the equator stands at y = 0.5, and its copy goes down by 1 to
                // -0.5 with the same level normal.
                V a = at(kRings / 2, s), d = at(kRings / 2, s + 1);
                V b = a, c = d;
                b.y -= 2.0f * stretch;
                c.y -= 2.0f * stretch;
                Triangle(m, a, b, c);
                Triangle(m, a, c, d);
            }
        }
    }
    return m;
}
}  // namespace

MeshData PrimitiveMeshes::Cube() {
    MeshData m;
    const float h = 0.5f;
    // Each face: its normal and two axes spanning it.
    const float faces[6][9] = {{1, 0, 0, 0, 1, 0, 0, 0, 1},  {-1, 0, 0, 0, 1, 0, 0, 0, 1},
                               {0, 1, 0, 1, 0, 0, 0, 0, 1},  {0, -1, 0, 1, 0, 0, 0, 0, 1},
                               {0, 0, 1, 1, 0, 0, 0, 1, 0},  {0, 0, -1, 1, 0, 0, 0, 1, 0}};
    // For the first face corner(-1, 1) is (0.5, -0.5, 0.5). Opposite faces share their axes, so
    // one of each pair winds the other way round, and drawing the cube needs culling off.
    for (const auto& f : faces) {
        auto corner = [&](float u, float v) {
            return V{h * f[0] + u * h * f[3] + v * h * f[6], h * f[1] + u * h * f[4] + v * h * f[7],
                     h * f[2] + u * h * f[5] + v * h * f[8], f[0], f[1], f[2]};
        };
        V a = corner(-1, -1), b = corner(1, -1), c = corner(1, 1), d = corner(-1, 1);
        Triangle(m, a, b, c);
        Triangle(m, a, c, d);
    }
    return m;
}

MeshData PrimitiveMeshes::Sphere() {
    return RoundShape(0.0f);
}

// Moving each half by 0.5 on top of the radius of 0.5 gives y from -1 to 1.
MeshData PrimitiveMeshes::Capsule() {
    return RoundShape(0.5f);
}

MeshData PrimitiveMeshes::Cylinder() {
    MeshData m;
    for (int s = 0; s < kSegments; ++s) {
        float p0 = 2.0f * kPi * static_cast<float>(s) / kSegments;
        float p1 = 2.0f * kPi * static_cast<float>(s + 1) / kSegments;
        float x0 = std::cos(p0), z0 = std::sin(p0), x1 = std::cos(p1), z1 = std::sin(p1);
        V a{0.5f * x0, -1, 0.5f * z0, x0, 0, z0}, b{0.5f * x1, -1, 0.5f * z1, x1, 0, z1};
        V c{0.5f * x1, 1, 0.5f * z1, x1, 0, z1}, d{0.5f * x0, 1, 0.5f * z0, x0, 0, z0};
        Triangle(m, a, b, c);
        Triangle(m, a, c, d);
        // The caps get vertices of their own with normals straight up or down; sharing the side's
        // level normals would light the flat ends wrongly.
        Triangle(m, V{0, 1, 0, 0, 1, 0}, V{d.x, 1, d.z, 0, 1, 0}, V{c.x, 1, c.z, 0, 1, 0});
        Triangle(m, V{0, -1, 0, 0, -1, 0}, V{b.x, -1, b.z, 0, -1, 0}, V{a.x, -1, a.z, 0, -1, 0});
    }
    return m;
}

MeshData PrimitiveMeshes::Plane() {
    MeshData m;
    Triangle(m, V{-5, 0, -5, 0, 1, 0}, V{-5, 0, 5, 0, 1, 0}, V{5, 0, 5, 0, 1, 0});
    Triangle(m, V{-5, 0, -5, 0, 1, 0}, V{5, 0, 5, 0, 1, 0}, V{5, 0, -5, 0, 1, 0});
    return m;
}

MeshData PrimitiveMeshes::Quad() {
    MeshData m;
    Triangle(m, V{-0.5f, -0.5f, 0, 0, 0, -1}, V{0.5f, -0.5f, 0, 0, 0, -1}, V{0.5f, 0.5f, 0, 0, 0, -1});
    Triangle(m, V{-0.5f, -0.5f, 0, 0, 0, -1}, V{0.5f, 0.5f, 0, 0, 0, -1}, V{-0.5f, 0.5f, 0, 0, 0, -1});
    return m;
}

}  // namespace Engine
