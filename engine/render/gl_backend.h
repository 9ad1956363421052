#pragma once
// Draws a FrameData with OpenGL 3.3 core into the current context's default framebuffer. Created
// only once a window (and its context) exists; destroyed before the context goes away.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/frame_data.h"
#include "engine/render/image.h"
#include "engine/render/ui_batch.h"

namespace Engine::Render {

class GlBackend {
public:
    /// Compiles the shaders and uploads the primitive meshes; throws Error on a GL failure.
    GlBackend();
    ~GlBackend();
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    /// Every camera's pass, world quads inside each 3D pass, then screen quads on top.
    void Draw(const FrameData& frame, const std::vector<UiQuad>& worldQuads, const std::vector<UiQuad>& screenQuads);
    /// The back buffer's pixels (call before presenting).
    Image ReadPixels(int width, int height) const;

private:
    struct State;
    std::unique_ptr<State> _s;
};

}  // namespace Engine::Render
