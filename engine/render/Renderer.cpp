/*
 * Manages a renderer's material ownership and its box in world space. Setting a shared material
 * drops ownership, and the first call to material() afterwards makes a private copy.
 */
#include "engine/render/Renderer.h"

#include "engine/scene/Transform.h"

#include <algorithm>

namespace Engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> value) {
    _sharedMaterial = std::move(value);
    _ownsMaterial = false;
}

// Later calls return the same copy, so edits here don't reach other renderers holding the
// original.
Material& Renderer::material() {
    if (!_ownsMaterial) {
        _sharedMaterial =
            _sharedMaterial ? std::make_shared<Material>(*_sharedMaterial) : std::make_shared<Material>();
        _ownsMaterial = true;
    }
    return *_sharedMaterial;
}

void Renderer::SetLocalBounds(const Bounds& value) {
    _localBounds = value;
    _customBounds = true;
}

// Rotation can make any corner the outermost one, so transforming only min and max would not do.
Bounds Renderer::bounds() const {
    // The eight corners of the local box carried into the world, then enclosed.
    Vector3 mn = _localBounds.min(), mx = _localBounds.max();
    Vector3 lo, hi;
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
        Vector3 w = transform().TransformPoint(corner);
        if (i == 0) {
            lo = hi = w;
            continue;
        }
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y), std::min(lo.z, w.z)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y), std::max(hi.z, w.z)};
    }
    // Bounds takes centre and size: lo.x 2 and hi.x 6 give centre 4, size 4.
    return Bounds((lo + hi) * 0.5f, hi - lo);
}

} // namespace Engine
