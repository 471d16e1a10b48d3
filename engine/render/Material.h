#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace Engine {

// A named material with its property values. Renderers share one until a renderer asks for its own.
class Material {
public:
    Material() = default;
    explicit Material(std::string materialName) : name(std::move(materialName)) {}

    std::string name;
    MaterialPropertyBlock properties;

    // The main colour ("_Color"); white until set.
    Color color() const {
        return properties.HasColor("_Color") ? properties.GetColor("_Color") : Color::white();
    }
    void SetColor(Color value) { properties.SetColor("_Color", value); }
    float GetFloat(const std::string& property) const { return properties.GetFloat(property); }
    void SetFloat(const std::string& property, float value) { properties.SetFloat(property, value); }
};

} // namespace Engine
