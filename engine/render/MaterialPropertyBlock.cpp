/*
 * Looks values up in one map per type, so one name can hold a float and a colour at once. A miss
 * returns a default and inserts nothing, so reading never changes what the Has methods or isEmpty
 * report.
 */
#include "engine/render/MaterialPropertyBlock.h"

namespace Engine {

float MaterialPropertyBlock::GetFloat(const std::string& name) const {
    auto it = _floats.find(name);
    return it == _floats.end() ? 0.0f : it->second;
}

Color MaterialPropertyBlock::GetColor(const std::string& name) const {
    auto it = _colors.find(name);
    return it == _colors.end() ? Color::clear() : it->second;
}

Vector4 MaterialPropertyBlock::GetVector(const std::string& name) const {
    auto it = _vectors.find(name);
    return it == _vectors.end() ? Vector4{} : it->second;
}

std::string MaterialPropertyBlock::GetTexture(const std::string& name) const {
    auto it = _textures.find(name);
    return it == _textures.end() ? std::string() : it->second;
}

} // namespace Engine
