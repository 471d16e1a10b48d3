#pragma once

#include <memory>
#include <string>

#include "engine/core/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

// What every drawn component has: a material, per-renderer property overrides, shadow flags and its
// bounds. Headless this is state for tests and a later drawing backend.
class Renderer : public Component {
public:
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;

    // The shared material (may be null).
    const std::shared_ptr<Material>& sharedMaterial() const { return _sharedMaterial; }
    void SetSharedMaterial(std::shared_ptr<Material> value);
    // This renderer's own material: a copy of the shared one made on first use.
    Material& material();
    void SetMaterial(std::shared_ptr<Material> value) { SetSharedMaterial(std::move(value)); }

    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
    bool HasPropertyBlock() const { return !_block.isEmpty(); }

    // Box in the object's own space (a unit cube until set); `bounds()` encloses it in world space.
    const Bounds& localBounds() const { return _localBounds; }
    void SetLocalBounds(const Bounds& value);
    bool hasCustomBounds() const { return _customBounds; }
    Bounds bounds() const;

    // Fields every renderer type reads: "material" (name), "color", "castShadows", "receiveShadows",
    // "localBounds".
    template <class T> static void RegisterRendererFields(TypeBinding<T>& b);

protected:
    // A default the renderer type derives (a primitive's box); ignored once bounds were set.
    void SetDefaultLocalBounds(const Bounds& value) {
        if (!_customBounds) _localBounds = value;
    }

private:
    Bounds _localBounds{Vector3{0, 0, 0}, Vector3{1, 1, 1}};
    bool _customBounds = false;
    std::shared_ptr<Material> _sharedMaterial;
    bool _ownsMaterial = false;
    MaterialPropertyBlock _block;
};

template <class T> void Renderer::RegisterRendererFields(TypeBinding<T>& b) {
    b.Field("material", [](T& r, const nlohmann::json& v, LoadContext& ctx) {
        std::string name;
        ReadField(v, name, ctx);
        r.SetSharedMaterial(std::make_shared<Material>(name));
    });
    b.Field("color", [](T& r, const nlohmann::json& v, LoadContext& ctx) {
        Color c;
        ReadField(v, c, ctx);
        r.material().SetColor(c);
    });
    b.Field("castShadows", [](T& r, const nlohmann::json& v, LoadContext& ctx) {
        bool on = true;
        ReadField(v, on, ctx);
        r.shadowCastingMode = on ? ShadowCastingMode::On : ShadowCastingMode::Off;
    });
    b.Field("shadowCastingMode", &Renderer::shadowCastingMode);
    b.Field("receiveShadows", &Renderer::receiveShadows);
    b.Field("localBounds", [](T& r, const nlohmann::json& v, LoadContext& ctx) {
        Bounds box;
        ReadField(v, box, ctx);
        r.SetLocalBounds(box);
    });
}

} // namespace Engine
