#pragma once
// Draws a FrameData with OpenGL 3.3 core into the current context's default framebuffer. The
// Renderer creates it only once the platform's SDL window (and its context) exists and destroys it
// before the context goes away.

#include <memory>

#include "engine/render/render_backend.h"

namespace Engine::Render {

class GlBackend final : public RenderBackend {
public:
    /// Compiles the shaders and uploads the primitive meshes; throws Error on a GL failure.
    GlBackend();
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    std::string_view Name() const override { return "gl"; }
    /// Uploads new or changed batch textures as it meets them and drops those the batch destroyed.
    void Draw(const FrameData& frame, const UiBatch& batch) override;
    /// The back buffer's pixels.
    Image ReadPixels(int width, int height) override;

private:
    struct State;
    std::unique_ptr<State> _s;
};

}  // namespace Engine::Render
