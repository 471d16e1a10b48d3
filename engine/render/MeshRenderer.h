#pragma once

#include "engine/render/Renderer.h"

namespace Engine {

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// A renderer of one primitive shape. Its local bounds follow the shape unless set explicitly.
class MeshRenderer : public Renderer {
public:
    static void RegisterFields(TypeBinding<MeshRenderer>& b);

    PrimitiveType shape() const { return _shape; }
    void SetShape(PrimitiveType value);
    // The box of a primitive of unit size, centred on its origin.
    static Bounds PrimitiveBounds(PrimitiveType shape);

private:
    PrimitiveType _shape = PrimitiveType::Cube;
};

} // namespace Engine
