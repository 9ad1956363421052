#pragma once
// The headless render backend: draws nothing and records what each frame would have drawn, for
// tests and for runs without a window. It has no pixels, so captures stay empty; its LastStats count
// the triangles the frame would have drawn and nothing else.

#include <cstdint>
#include <vector>

#include "engine/render/render_backend.h"
#include "engine/render/ui_batch.h"

namespace Engine::Render {

/// What one frame handed to the backend held.
struct RecordedFrame {
    int width = 0, height = 0;  ///< pixels
    int cameras = 0;
    int opaqueMeshes = 0;       ///< over every camera
    int transparentMeshes = 0;
    int spriteQuads = 0;
    int particleQuads = 0;
    int worldQuads = 0;         ///< UI quads of world-space canvases
    int screenQuads = 0;        ///< UI quads drawn over the scene
};

class RecordingRenderBackend final : public RenderBackend {
public:
    std::string_view Name() const override { return "recording"; }
    void Draw(const FrameData& frame, const UiBatch& batch) override;
    Image ReadPixels(int width, int height) override { return {}; }

    /// Every frame drawn since the last Clear, in order.
    const std::vector<RecordedFrame>& Frames() const { return _frames; }
    /// The UI quads of the last frame (the batch itself is cleared after each frame).
    const std::vector<UiQuad>& LastScreenQuads() const { return _screen; }
    const std::vector<UiQuad>& LastWorldQuads() const { return _world; }
    void Clear() { _frames.clear(); }

private:
    std::vector<RecordedFrame> _frames;
    std::vector<UiQuad> _screen, _world;
};

}  // namespace Engine::Render
