/*
 * Adds the mesh name to the scene fields shared by renderers.
 */
#include "engine/render/SkinnedMeshRenderer.h"

namespace Engine {

void SkinnedMeshRenderer::RegisterFields(TypeBinding<SkinnedMeshRenderer>& b) {
    RegisterRendererFields(b);
    b.Field("mesh", &SkinnedMeshRenderer::mesh);
}

} // namespace Engine
