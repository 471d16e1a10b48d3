#include "engine/render/SpriteRenderer.h"

namespace Engine {

void SpriteRenderer::RegisterFields(TypeBinding<SpriteRenderer>& b) {
    RegisterRendererFields(b);
    // The sprite's tint is its own colour, not the material's.
    b.Field("color", &SpriteRenderer::color);
    b.Field("sprite", &SpriteRenderer::sprite);
    b.Field("sortingOrder", &SpriteRenderer::sortingOrder);
    b.Field("flipX", &SpriteRenderer::flipX);
}

} // namespace Engine
