/*
 * Keeps a renderer's shape and its default local bounds in step. Loading turns a JSON name or
 * number into a PrimitiveType and passes it to SetShape, which stores it and sets the matching
 * box.
 */
#include "engine/render/MeshRenderer.h"

namespace Engine {

namespace {
struct ShapeName {
    const char* name;
    PrimitiveType shape;
};
// Matched exactly, case included. Each entry carries its enum value, so the order here is free.
constexpr ShapeName kShapes[] = {{"Sphere", PrimitiveType::Sphere},     {"Capsule", PrimitiveType::Capsule},
                                 {"Cylinder", PrimitiveType::Cylinder}, {"Cube", PrimitiveType::Cube},
                                 {"Plane", PrimitiveType::Plane},       {"Quad", PrimitiveType::Quad}};
} // namespace

void MeshRenderer::RegisterFields(TypeBinding<MeshRenderer>& b) {
    RegisterRendererFields(b);
    // "Cube" or its number.
    b.Field("shape", [](MeshRenderer& r, const nlohmann::json& v, LoadContext& ctx) {
        if (v.is_string()) {
            for (const auto& s : kShapes) {
                if (v.get<std::string>() == s.name) return r.SetShape(s.shape);
            }
            ctx.Fail("unknown shape \"" + v.get<std::string>() + "\"");
        }
        int raw = 0;
        ReadField(v, raw, ctx);
        // Checked before the cast, with Quad as the highest value: 5 passes, 6 fails. A shape
        // added after Quad needs this bound moved.
        if (raw < 0 || raw > static_cast<int>(PrimitiveType::Quad))
            ctx.Fail("unknown shape " + std::to_string(raw));
        r.SetShape(static_cast<PrimitiveType>(raw));
    });
}

void MeshRenderer::SetShape(PrimitiveType value) {
    _shape = value;
    SetDefaultLocalBounds(PrimitiveBounds(value));
}

Bounds MeshRenderer::PrimitiveBounds(PrimitiveType shape) {
    // Capsule and cylinder are twice as tall as wide; plane and quad are flat, in y and z
    // respectively.
    switch (shape) {
    case PrimitiveType::Capsule:
    case PrimitiveType::Cylinder:
        return Bounds({0, 0, 0}, {1, 2, 1});
    case PrimitiveType::Plane:
        return Bounds({0, 0, 0}, {10, 0, 10});
    case PrimitiveType::Quad:
        return Bounds({0, 0, 0}, {1, 1, 0});
    case PrimitiveType::Sphere:
    case PrimitiveType::Cube:
        break;
    }
    return Bounds({0, 0, 0}, {1, 1, 1});
}

} // namespace Engine
