/*
 * Stores RGBA pixels bottom row first and turns the rows over only on the way out to a PNG; the
 * constructor's size check is what lets At and WritePng index the buffer directly.
 */
#include <stb_image_write.h>

#include "engine/render/image.h"

#include "engine/core/errors.h"

namespace Engine::Render {

Image::Image(int width, int height, std::vector<std::uint8_t> bottomUpRows) : _width(width), _height(height), _pixels(std::move(bottomUpRows)) {
    // The signs are tested first because a negative int cast to size_t becomes huge; the casts
    // keep the product from overflowing int.
    if (width < 0 || height < 0 || _pixels.size() != std::size_t(width) * std::size_t(height) * 4)
        throw ArgumentOutOfRangeError("bottomUpRows", "The pixel buffer does not hold width x height RGBA pixels.");
}

Rgba8 Image::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height)
        throw ArgumentOutOfRangeError("x, y", "(" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the " + std::to_string(_width) +
                                                  "x" + std::to_string(_height) + " image.");
    // For example, (3, 2) in a 10-wide image starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &_pixels[(std::size_t(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::WritePng(const std::string& path, bool keepAlpha) const {
    if (Empty()) throw InvalidOperationError("Cannot write " + path + ": the image is empty (no frame was captured).");
    // Top row first, RGB or RGBA.
    const int channels = keepAlpha ? 4 : 3;
    std::vector<std::uint8_t> out(std::size_t(_width) * _height * channels);
    for (int y = 0; y < _height; ++y) {
        // With height 4, output row 0 reads stored row 3 and output row 3 reads stored row 0.
        const std::uint8_t* src = &_pixels[std::size_t(_height - 1 - y) * _width * 4];
        std::uint8_t* dst = &out[std::size_t(y) * _width * channels];
        for (int x = 0; x < _width; ++x)
            for (int c = 0; c < channels; ++c) dst[x * channels + c] = src[x * 4 + c];
    }
    if (stbi_write_png(path.c_str(), _width, _height, channels, out.data(), _width * channels) == 0)
        throw Error("Cannot write the PNG file " + path + ".");
}

}  // namespace Engine::Render
