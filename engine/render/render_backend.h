#pragma once
// The device side of rendering: the Renderer service gathers each frame (FrameData) and hands it,
// with the runtime's UI batch, to a backend that draws it (OpenGL 3.3, into the window's context) or
// records it (headless). The Renderer picks the backend from the runtime's options once.

#include <cstdint>
#include <string_view>

#include "engine/render/frame_data.h"
#include "engine/render/image.h"

namespace Engine::Render {

class UiBatch;

/// What the last Draw handed to the device.
struct DrawStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;    ///< over every draw call, instances included
    std::int64_t uploadBytes = 0;  ///< vertex and instance data sent (textures left out)
    double driverSeconds = 0;      ///< wall time spent inside the device's calls on the drawing thread
    double waitSeconds = 0;        ///< the part of driverSeconds spent waiting for the device to finish an earlier frame
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// "gl", "recording".
    virtual std::string_view Name() const = 0;
    /// Draws one frame: every camera's pass in order, the batch's world quads inside each 3D pass,
    /// then its screen quads on top. `frame` and `batch` are valid for the call only.
    virtual void Draw(const FrameData& frame, const UiBatch& batch) = 0;
    /// The pixels of the frame just drawn (called before presenting); empty when the backend has none.
    virtual Image ReadPixels(int width, int height) = 0;
    /// The figures of the last Draw.
    const DrawStats& LastStats() const { return _stats; }

protected:
    DrawStats _stats;
};

}  // namespace Engine::Render
