#pragma once

#include <nlohmann/json.hpp>

#include "engine/core/Vector.h"
#include "engine/scene/FieldTraits.h"

namespace Engine {

class Collider;

namespace ShapeFieldNotice {
// Tells the collider's physics world to read the collider again at its next sync.
void Changed(Collider* owner);
} // namespace ShapeFieldNotice

// A collider field that reads like a plain value and tells its collider on every assignment, so the
// physics world re-reads a shape only when one was assigned instead of comparing every collider's
// fields before each query.
template <class T> class ShapeField {
public:
    ShapeField(Collider* owner, T value) : _value(value), _owner(owner) {}
    ShapeField(const ShapeField&) = delete;
    ShapeField& operator=(const ShapeField& other) { return *this = other._value; }
    ShapeField& operator=(T value) {
        _value = value;
        ShapeFieldNotice::Changed(_owner);
        return *this;
    }
    ShapeField& operator+=(T delta) { return *this = _value + delta; }
    ShapeField& operator-=(T delta) { return *this = _value - delta; }
    ShapeField& operator*=(T factor) { return *this = _value * factor; }

    operator T() const { return _value; }
    T value() const { return _value; }

private:
    T _value;
    Collider* _owner;
};

// The vector form: its parts read as `size.x`, and writing one alone does not compile (assign the
// whole vector), so no change goes unnoticed.
template <> class ShapeField<Vector3> {
public:
    ShapeField(Collider* owner, Vector3 value) : x(_value.x), y(_value.y), z(_value.z), _value(value), _owner(owner) {}
    ShapeField(const ShapeField&) = delete;
    ShapeField& operator=(const ShapeField& other) { return *this = other._value; }
    ShapeField& operator=(Vector3 value) {
        _value = value;
        ShapeFieldNotice::Changed(_owner);
        return *this;
    }

    operator Vector3() const { return _value; }
    Vector3 value() const { return _value; }
    float operator[](int i) const { return _value[i]; }

    const float& x;
    const float& y;
    const float& z;

private:
    Vector3 _value;
    Collider* _owner;
};

template <class T> struct FieldTraits<ShapeField<T>> {
    static void Read(const nlohmann::json& v, ShapeField<T>& out, LoadContext& ctx) {
        T value = out.value();
        FieldTraits<T>::Read(v, value, ctx);
        out = value;
    }
};

} // namespace Engine
