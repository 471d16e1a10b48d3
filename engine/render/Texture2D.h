#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"

namespace Engine {

enum class TextureFormat { RGB24 = 3 };

// A picture in memory, rows bottom up: filled from the active render texture and encoded as PNG.
class Texture2D {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGB24, bool mipChain = false);

    int width() const { return _width; }
    int height() const { return _height; }

    // Copies the source rect (pixels from the bottom left) of the active render texture to (destX,
    // destY). Parts outside either picture are left out; with no active render texture there is no
    // screen to read here, so nothing is copied and a warning is logged.
    void ReadPixels(Rect source, int destX, int destY);
    // Uploads nothing: the pixels are used from memory.
    void Apply() {}
    Color GetPixel(int x, int y) const;

    // An 8-bit RGB PNG, top row first.
    std::vector<uint8_t> EncodeToPNG() const;

private:
    int _width;
    int _height;
    std::vector<uint8_t> _pixels;
};

} // namespace Engine
