/*
 * Copies pixels out of the active render texture into a picture in memory and encodes that picture
 * as a PNG with zlib. Both pictures store three bytes a pixel with the bottom row first, so
 * ReadPixels copies without flipping and EncodeToPNG reverses the rows. The helpers at the top
 * write PNG's big-endian numbers and its chunks.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

#include <zlib.h>

#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"

namespace Engine {

namespace {

// Most significant byte first, whatever the machine's byte order: 258 is written as 0, 0, 1, 2.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// A chunk is the data length, a four-letter type, the data and a checksum.
void Chunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
    Put32(out, static_cast<uint32_t>(data.size()));
    // Marks the spot after the length, because the CRC covers the type and data but not the
    // length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    Put32(out, static_cast<uint32_t>(crc));
}

} // namespace

// Sizes below 1 become 1, so the buffer is never empty and the clamps in GetPixel have a valid
// range.
Texture2D::Texture2D(int width, int height, TextureFormat, bool)
    : _width(std::max(width, 1)), _height(std::max(height, 1)),
      _pixels(static_cast<size_t>(_width) * _height * 3, 0) {}

void Texture2D::ReadPixels(Rect source, int destX, int destY) {
    const RenderTexture* from = RenderTexture::active();
    if (!from) {
        Log::Warning("render", "ReadPixels copied nothing: no render texture is active");
        return;
    }
    // Floor rather than a plain cast, so a source x of -0.5 starts at -1 and not at 0. Width and
    // height drop their fraction.
    int sx = static_cast<int>(std::floor(source.x)), sy = static_cast<int>(std::floor(source.y));
    int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    for (int y = 0; y < h; ++y) {
        int fy = sy + y, ty = destY + y;
        // Source and destination are tested for each pixel, so an overhanging rect still copies
        // its overlap at the right offset. With destX -2, the first two columns are skipped and
        // the third lands at x 0.
        if (fy < 0 || fy >= from->height() || ty < 0 || ty >= _height) continue;
        for (int x = 0; x < w; ++x) {
            int fx = sx + x, tx = destX + x;
            if (fx < 0 || fx >= from->width() || tx < 0 || tx >= _width) continue;
            std::copy_n(from->At(fx, fy), 3, &_pixels[(static_cast<size_t>(ty) * _width + tx) * 3]);
        }
    }
}

// Coordinates outside the picture read the nearest edge pixel. Alpha is 1 because none is stored.
Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 3];
    return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f);
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    // Each row a filter byte (none) and its pixels, top row first.
    size_t row = static_cast<size_t>(_width) * 3;
    std::vector<uint8_t> raw;
    // The extra byte per row is the filter byte: a 2 x 2 picture has rows of 6 bytes and needs 14
    // in all.
    raw.reserve((row + 1) * _height);
    for (int y = _height - 1; y >= 0; --y) {
        raw.push_back(0);
        const uint8_t* from = &_pixels[static_cast<size_t>(y) * row];
        raw.insert(raw.end(), from, from + row);
    }
    // packedSize goes in as the buffer's capacity, the worst case for this input, and comes back
    // from compress2 as the length really used; the resize below trims to it.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
        Log::Error("render", "EncodeToPNG: the pixels did not compress");
        return {};
    }
    packed.resize(packedSize);

    // The fixed eight-byte signature that begins a PNG file.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    Put32(header, static_cast<uint32_t>(_width));
    Put32(header, static_cast<uint32_t>(_height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter choice, no interlace
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

} // namespace Engine
