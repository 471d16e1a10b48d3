/*
 * Stores global shader values in one process-wide set of maps, keyed by the hashed property name.
 * The by-name overloads in the header hash the name and call the by-id ones here. Setters
 * overwrite the earlier value, and getters return copies, so a caller can't change the stored
 * state through them. Keywords are kept apart as plain strings.
 */
#include "engine/render/Shader.h"

#include <cstdint>
#include <set>
#include <unordered_map>

namespace Engine {

namespace {
// Each kind of value has its own map, so one id can hold a float and a colour at once without
// either replacing the other.
struct Globals {
    std::unordered_map<int, float> floats;
    std::unordered_map<int, Vector4> vectors;
    std::unordered_map<int, Color> colors;
    std::unordered_map<int, std::string> textures;
    std::unordered_map<int, std::vector<float>> floatArrays;
    std::unordered_map<int, std::vector<Vector4>> vectorArrays;
    std::unordered_map<int, std::vector<std::string>> textureArrays;
    std::set<std::string> keywords;
};
// Built on first use, so setters may run during static initialisation of other files.
Globals& G() {
    static Globals globals;
    return globals;
}
// Uses find rather than operator[], so reading an unset id adds no entry. A missing id gives a
// value-initialised result, such as 0 for a float.
template <class M> typename M::mapped_type Find(const M& map, int id) {
    auto it = map.find(id);
    return it == map.end() ? typename M::mapped_type{} : it->second;
}
} // namespace

int Shader::PropertyToID(const std::string& name) {
    // FNV-1a: no table to reset, so ids cached by game code stay valid.
    uint32_t hash = 2166136261u;
    // Unsigned char keeps bytes above 127 from being sign-extended, so the hash doesn't depend on
    // the platform's char. The multiplication wraps modulo 2^32, as the hash requires.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    // Hashes of 2^31 and above come out negative, so a negative id is a valid one.
    return static_cast<int>(hash);
}

void Shader::SetGlobalFloat(int id, float value) {
    G().floats[id] = value;
}
void Shader::SetGlobalVector(int id, Vector4 value) {
    G().vectors[id] = value;
}
void Shader::SetGlobalColor(int id, Color value) {
    G().colors[id] = value;
}
void Shader::SetGlobalTexture(int id, const std::string& texture) {
    G().textures[id] = texture;
}
void Shader::SetGlobalFloatArray(int id, const std::vector<float>& values) {
    G().floatArrays[id] = values;
}
void Shader::SetGlobalVectorArray(int id, const std::vector<Vector4>& values) {
    G().vectorArrays[id] = values;
}

void Shader::SetGlobalTextureArray(int id, const std::vector<std::string>& layers) {
    G().textureArrays[id] = layers;
}
std::vector<std::string> Shader::GetGlobalTextureArray(int id) {
    return Find(G().textureArrays, id);
}
bool Shader::HasGlobalTextureArray(int id) {
    return G().textureArrays.count(id) != 0;
}

float Shader::GetGlobalFloat(int id) {
    return Find(G().floats, id);
}
Vector4 Shader::GetGlobalVector(int id) {
    return Find(G().vectors, id);
}
// Doesn't use Find, because an unset colour must read as Color::clear() and not as whatever a
// default Color holds.
Color Shader::GetGlobalColor(int id) {
    auto it = G().colors.find(id);
    return it == G().colors.end() ? Color::clear() : it->second;
}
std::string Shader::GetGlobalTexture(int id) {
    return Find(G().textures, id);
}
std::vector<float> Shader::GetGlobalFloatArray(int id) {
    return Find(G().floatArrays, id);
}
std::vector<Vector4> Shader::GetGlobalVectorArray(int id) {
    return Find(G().vectorArrays, id);
}

void Shader::EnableKeyword(const std::string& keyword) {
    G().keywords.insert(keyword);
}
void Shader::DisableKeyword(const std::string& keyword) {
    G().keywords.erase(keyword);
}
bool Shader::IsKeywordEnabled(const std::string& keyword) {
    return G().keywords.count(keyword) != 0;
}

void Shader::ResetForTests() {
    G() = Globals{};
}

} // namespace Engine
