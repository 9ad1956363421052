#pragma once
// The quads the UI hands to the renderer each frame: screen-space quads (pixels, origin bottom-left)
// drawn over the 3D scene in submission order, and world-space quads drawn in the 3D pass (world-
// space canvases). Textures are plain pixel buffers. Headless runs keep the submissions so that tests
// can count them; a window backend draws and clears them in the Render phase.

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace Engine::Render {

/// 0 is a built-in 1x1 white texture.
using TextureId = std::uint32_t;

enum class TextureFormat {
    Rgba8,   ///< 4 bytes per pixel
    Alpha8,  ///< 1 byte per pixel, used as coverage (glyph atlases): colour comes from the vertex
};

struct UiVertex {
    Vec3 position;  ///< pixels (z ignored) for screen quads; world units for world quads
    Vec2 uv;        ///< (0, 0) is the first stored pixel row's left end (the picture's top-left)
    Color color;
};

/// Corners in the order bottom-left, top-left, top-right, bottom-right.
struct UiQuad {
    UiVertex v[4];
    TextureId texture = 0;
};

class UiBatch {
public:
    static TextureId CreateTexture(int width, int height, TextureFormat format, const std::uint8_t* pixels);
    static void UpdateTexture(TextureId id, int width, int height, TextureFormat format, const std::uint8_t* pixels);
    static void DestroyTexture(TextureId id);

    /// Drawn this frame over the 3D scene, later submissions over earlier ones.
    static void SubmitScreenQuad(const UiQuad& quad);
    /// Drawn this frame inside the 3D pass, depth-tested, alpha-blended.
    static void SubmitWorldQuad(const UiQuad& quad);

    /// What was submitted since the last Clear (the renderer reads these in the Render phase).
    static const std::vector<UiQuad>& ScreenQuads();
    static const std::vector<UiQuad>& WorldQuads();
    static void Clear();

    struct TextureData {
        int width = 0, height = 0;
        TextureFormat format = TextureFormat::Rgba8;
        std::vector<std::uint8_t> pixels;
        std::uint32_t version = 0;  ///< bumped by UpdateTexture so a backend re-uploads
    };
    /// The stored pixels of a texture, or nullptr when the id is unknown.
    static const TextureData* Texture(TextureId id);
};

}  // namespace Engine::Render
