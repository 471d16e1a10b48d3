#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace Engine {

// Global shader parameters and keywords: what every material sees. Headless they are only held, so
// tests and a later drawing backend can read them. Properties are addressed by name or by the id
// PropertyToID gives; both reach the same value.
class Shader {
public:
    // A stable hash of the name (the same in every run).
    static int PropertyToID(const std::string& name);

    static void SetGlobalFloat(const std::string& name, float value) {
        SetGlobalFloat(PropertyToID(name), value);
    }
    static void SetGlobalFloat(int id, float value);
    static void SetGlobalVector(const std::string& name, Vector4 value) {
        SetGlobalVector(PropertyToID(name), value);
    }
    static void SetGlobalVector(int id, Vector4 value);
    static void SetGlobalColor(const std::string& name, Color value) {
        SetGlobalColor(PropertyToID(name), value);
    }
    static void SetGlobalColor(int id, Color value);
    // Textures are named; there are no pixels headless.
    static void SetGlobalTexture(const std::string& name, const std::string& texture) {
        SetGlobalTexture(PropertyToID(name), texture);
    }
    static void SetGlobalTexture(int id, const std::string& texture);
    static void SetGlobalFloatArray(const std::string& name, const std::vector<float>& values) {
        SetGlobalFloatArray(PropertyToID(name), values);
    }
    static void SetGlobalFloatArray(int id, const std::vector<float>& values);
    static void SetGlobalVectorArray(const std::string& name, const std::vector<Vector4>& values) {
        SetGlobalVectorArray(PropertyToID(name), values);
    }
    static void SetGlobalVectorArray(int id, const std::vector<Vector4>& values);

    // A texture array by the names of its layers (no pixels headless).
    static void SetGlobalTextureArray(const std::string& name, const std::vector<std::string>& layers) {
        SetGlobalTextureArray(PropertyToID(name), layers);
    }
    static void SetGlobalTextureArray(int id, const std::vector<std::string>& layers);

    // Unset values read as zero, black, "" or empty.
    static float GetGlobalFloat(const std::string& name) { return GetGlobalFloat(PropertyToID(name)); }
    static float GetGlobalFloat(int id);
    static Vector4 GetGlobalVector(const std::string& name) { return GetGlobalVector(PropertyToID(name)); }
    static Vector4 GetGlobalVector(int id);
    static Color GetGlobalColor(const std::string& name) { return GetGlobalColor(PropertyToID(name)); }
    static Color GetGlobalColor(int id);
    static std::string GetGlobalTexture(const std::string& name) {
        return GetGlobalTexture(PropertyToID(name));
    }
    static std::string GetGlobalTexture(int id);
    static std::vector<float> GetGlobalFloatArray(const std::string& name) {
        return GetGlobalFloatArray(PropertyToID(name));
    }
    static std::vector<float> GetGlobalFloatArray(int id);
    static std::vector<Vector4> GetGlobalVectorArray(const std::string& name) {
        return GetGlobalVectorArray(PropertyToID(name));
    }
    static std::vector<Vector4> GetGlobalVectorArray(int id);

    static std::vector<std::string> GetGlobalTextureArray(const std::string& name) {
        return GetGlobalTextureArray(PropertyToID(name));
    }
    static std::vector<std::string> GetGlobalTextureArray(int id);
    // True once the parameter was set as a texture array (an empty one included).
    static bool HasGlobalTextureArray(int id);

    static void EnableKeyword(const std::string& keyword);
    static void DisableKeyword(const std::string& keyword);
    static bool IsKeywordEnabled(const std::string& keyword);

    static void ResetForTests();
};

} // namespace Engine
