/*
 * Keeps a zero-filled RGB byte buffer for each texture and one process-wide, non-owning pointer to
 * the texture that Texture2D::ReadPixels copies from.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace Engine {

namespace {
RenderTexture* gActive = nullptr;
}

RenderTexture::RenderTexture(int width, int height, int depth)
    : _width(std::max(width, 1)), _height(std::max(height, 1)), _depth(depth),
      _pixels(static_cast<size_t>(_width) * _height * 3, 0) {}

// The buffer keeps its length, so At stays in range afterwards.
void RenderTexture::Release() {
    _pixels.assign(_pixels.size(), 0);
}

RenderTexture* RenderTexture::active() {
    return gActive;
}

void RenderTexture::SetActive(RenderTexture* texture) {
    gActive = texture;
}

void RenderTexture::ResetForTests() {
    gActive = nullptr;
}

} // namespace Engine
