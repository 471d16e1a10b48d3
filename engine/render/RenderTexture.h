#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// A picture a camera renders into (Camera::targetTexture): RGB colour of width x height with a depth
// buffer of `depth` bits while it is drawn. Rows run bottom up, as texture coordinates do. Only a
// window draws into it; headless it stays black.
class RenderTexture {
public:
    RenderTexture(int width, int height, int depth);

    int width() const { return _width; }
    int height() const { return _height; }
    int depth() const { return _depth; }

    // Three bytes a pixel, bottom row first.
    const std::vector<uint8_t>& pixels() const { return _pixels; }
    std::vector<uint8_t>& pixels() { return _pixels; }
    const uint8_t* At(int x, int y) const { return &_pixels[(static_cast<size_t>(y) * _width + x) * 3]; }

    // Drops the pixels; the texture reads as black and empty afterwards.
    void Release();

    // What Texture2D::ReadPixels reads from; null is the screen. The holder keeps it alive while active.
    static RenderTexture* active();
    static void SetActive(RenderTexture* texture);
    static void ResetForTests();

private:
    int _width;
    int _height;
    int _depth;
    std::vector<uint8_t> _pixels;
};

} // namespace Engine
