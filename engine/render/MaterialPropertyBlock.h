#pragma once

#include <map>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace Engine {

// Named shader property values: the overrides a renderer applies on top of its material, and the
// values a material itself holds.
class MaterialPropertyBlock {
public:
    void SetFloat(const std::string& name, float value) { _floats[name] = value; }
    void SetColor(const std::string& name, Color value) { _colors[name] = value; }
    void SetVector(const std::string& name, Vector4 value) { _vectors[name] = value; }
    // Textures are named; there are no pixels headless.
    void SetTexture(const std::string& name, const std::string& texture) { _textures[name] = texture; }

    // Unset values read as zero, clear, zero, "".
    float GetFloat(const std::string& name) const;
    Color GetColor(const std::string& name) const;
    Vector4 GetVector(const std::string& name) const;
    std::string GetTexture(const std::string& name) const;
    bool HasFloat(const std::string& name) const { return _floats.count(name) != 0; }
    bool HasColor(const std::string& name) const { return _colors.count(name) != 0; }
    bool HasVector(const std::string& name) const { return _vectors.count(name) != 0; }
    bool HasTexture(const std::string& name) const { return _textures.count(name) != 0; }

    bool isEmpty() const {
        return _floats.empty() && _colors.empty() && _vectors.empty() && _textures.empty();
    }
    void Clear() { *this = MaterialPropertyBlock{}; }

private:
    std::map<std::string, float> _floats;
    std::map<std::string, Color> _colors;
    std::map<std::string, Vector4> _vectors;
    std::map<std::string, std::string> _textures;
};

} // namespace Engine
