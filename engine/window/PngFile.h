#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace Engine {

// An 8-bit RGB picture, top row first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 3

    const uint8_t* At(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 3]; }
};

class PngFile {
public:
    // Written to a temporary file beside the path, then renamed, so a reader never sees half a file.
    static Result<Unit> Write(const std::string& path, const RgbImage& image);
    static Result<RgbImage> Read(const std::string& path);
};

}  // namespace Engine
