/*
 * Writes and reads 8-bit RGB pictures with libpng. Write hands the library pointers to the
 * picture's rows and replaces the target only once the data is flushed; Read uses the simplified
 * interface, which converts what it finds to RGB. Both report trouble through Result.
 */
#include "engine/window/PngFile.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include <png.h>

namespace Engine {

namespace {
struct FileCloser {
    void operator()(FILE* f) const {
        if (f) std::fclose(f);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;
}  // namespace

Result<Unit> PngFile::Write(const std::string& path, const RgbImage& image) {
    // The row pointers and libpng rely on this size: a 2 x 2 picture must hold 12 bytes. Width is
    // widened to size_t first, so the product is not worked out in int.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height * 3) {
        return Fail("no picture to write");
    }
    std::string temporary = path + ".part";
    FilePtr file(std::fopen(temporary.c_str(), "wb"));
    if (!file) return Fail("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return Fail("cannot start a PNG writer");
    }
    // libpng takes an array of row starts; these point into the image itself, so no pixels are
    // copied.
    std::vector<png_const_bytep> rows(static_cast<size_t>(image.height));
    for (int y = 0; y < image.height; ++y) rows[static_cast<size_t>(y)] = image.At(0, y);
    // libpng reports failures by long jump; nothing with a destructor lives between here and the end.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        file.reset();
        std::filesystem::remove(temporary);
        return Fail("cannot write " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    png_write_rows(png, const_cast<png_bytepp>(rows.data()), static_cast<png_uint_32>(image.height));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // A full disk may show only when buffered bytes are written out, so the flush decides whether
    // the rename happens.
    bool flushed = std::fflush(file.get()) == 0;
    file.reset();
    std::error_code ec;
    if (flushed) std::filesystem::rename(temporary, path, ec);
    if (!flushed || ec) {
        std::filesystem::remove(temporary, ec);
        return Fail("cannot write " + path);
    }
    return Ok();
}

Result<RgbImage> PngFile::Read(const std::string& path) {
    png_image reader{};
    reader.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&reader, path.c_str())) {
        return Result<RgbImage>::Fail("cannot read " + path);
    }
    reader.format = PNG_FORMAT_RGB;
    RgbImage image;
    image.width = static_cast<int>(reader.width);
    image.height = static_cast<int>(reader.height);
    // The macro works from the format field, here 3 bytes a pixel, so the format has to be set
    // before this.
    image.pixels.resize(PNG_IMAGE_SIZE(reader));
    if (!png_image_finish_read(&reader, nullptr, image.pixels.data(), 0, nullptr)) {
        png_image_free(&reader);
        return Result<RgbImage>::Fail("cannot read " + path);
    }
    return Result<RgbImage>::Ok(std::move(image));
}

}  // namespace Engine
