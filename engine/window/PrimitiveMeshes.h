#pragma once

#include <vector>

namespace Engine {

// Triangles of a primitive at unit size (the sizes MeshRenderer::PrimitiveBounds gives), as
// position and normal triples, three vertices a triangle.
struct MeshData {
    std::vector<float> vertices;  // x y z nx ny nz
    void Add(float x, float y, float z, float nx, float ny, float nz) {
        vertices.insert(vertices.end(), {x, y, z, nx, ny, nz});
    }
    int count() const { return static_cast<int>(vertices.size() / 6); }
};

class PrimitiveMeshes {
public:
    static MeshData Cube();
    static MeshData Sphere();
    // Radius 0.5, 2 end to end along y.
    static MeshData Capsule();
    static MeshData Cylinder();
    // 10 x 10 in XZ facing up.
    static MeshData Plane();
    // 1 x 1 in XY facing -z (towards a camera looking along +z).
    static MeshData Quad();
};

}  // namespace Engine
