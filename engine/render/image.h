#pragma once
// RGBA8 pixels read back from a rendered frame, and PNG output (stb_image_write).

#include <cstdint>
#include <string>
#include <vector>

namespace Engine::Render {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba8&) const = default;
};

class Image {
public:
    Image() = default;
    /// `bottomUpRows`: width x height RGBA8 pixels, the bottom row first (as GL reads them).
    Image(int width, int height, std::vector<std::uint8_t> bottomUpRows);
    int Width() const { return _width; }
    int Height() const { return _height; }
    bool Empty() const { return _width == 0 || _height == 0; }
    /// The pixel at (x, y) from the bottom-left; throws ArgumentOutOfRangeError outside the image.
    Rgba8 At(int x, int y) const;
    const std::vector<std::uint8_t>& BottomUpRows() const { return _pixels; }
    /// Writes a PNG (top row first); a frame's alpha means nothing, so it is dropped unless
    /// `keepAlpha` (pictures with transparency, such as an icon). Throws Error naming the path when
    /// it cannot.
    void WritePng(const std::string& path, bool keepAlpha = false) const;

private:
    int _width = 0, _height = 0;
    std::vector<std::uint8_t> _pixels;
};

}  // namespace Engine::Render
