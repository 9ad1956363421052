#pragma once
// The quads the UI hands to the renderer each frame: screen-space quads (pixels, origin bottom-left)
// drawn over the 3D scene in submission order, and world-space quads drawn in the 3D pass (world-
// space canvases). Textures are plain pixel buffers.
//
// One batch per runtime (runtime.Service<Render::UiBatch>(), or UiBatch::Current()): its quads and
// textures go with the runtime, so the next runtime starts empty. The UI pass fills it in the
// AfterFrame phase; the renderer hands it to its backend and clears it in the Render phase. Without a
// renderer the submissions stay until the next UI pass, for tests to read.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace Engine {
class Runtime;
}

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

/// Corners in the order bottom-left, top-left, top-right, bottom-right. Drawn as the parallelogram
/// on corners 0, 1 and 3 with texture coordinates running from corner 0's to corner 2's, in corner
/// 0's colour: every quad the engine makes is a rectangle under an affine map, one colour throughout.
struct UiQuad {
    UiVertex v[4];
    TextureId texture = 0;
};

class UiBatch {
public:
    explicit UiBatch(Runtime& runtime);
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    /// The current runtime's batch (created on first use).
    static UiBatch& Current();

    /// A new texture from `pixels` (width x height in `format`; null: all zero). Ids are never reused
    /// within one batch.
    TextureId CreateTexture(int width, int height, TextureFormat format, const std::uint8_t* pixels);
    void UpdateTexture(TextureId id, int width, int height, TextureFormat format, const std::uint8_t* pixels);
    void DestroyTexture(TextureId id);
    /// This batch's texture for a process-wide `owner` (a font's atlas): made from `pixels` on the
    /// first call for that owner, the same id on every later one. The owner must outlive the batch.
    TextureId TextureFor(const void* owner, int width, int height, TextureFormat format, const std::uint8_t* pixels);

    /// Drawn this frame over the 3D scene, later submissions over earlier ones.
    void SubmitScreenQuad(const UiQuad& quad) { _screen.push_back(quad); }
    /// Drawn this frame inside the 3D pass, depth-tested, alpha-blended.
    void SubmitWorldQuad(const UiQuad& quad) { _world.push_back(quad); }

    /// What was submitted since the last Clear (the renderer reads these in the Render phase).
    const std::vector<UiQuad>& ScreenQuads() const { return _screen; }
    const std::vector<UiQuad>& WorldQuads() const { return _world; }
    /// Drops the quads; textures stay.
    void Clear();

    struct TextureData {
        int width = 0, height = 0;
        TextureFormat format = TextureFormat::Rgba8;
        std::vector<std::uint8_t> pixels;
        std::uint32_t version = 0;  ///< bumped by UpdateTexture so a backend re-uploads
    };
    /// The stored pixels of a texture, or nullptr when the id is unknown. Valid until the texture
    /// is updated or destroyed.
    const TextureData* Texture(TextureId id) const;
    /// Textures stored now.
    std::size_t TextureCount() const { return _textures.size(); }

private:
    std::vector<UiQuad> _screen, _world;
    std::unordered_map<TextureId, TextureData> _textures;
    std::unordered_map<const void*, TextureId> _owned;
    TextureId _next = 1;
};

}  // namespace Engine::Render
