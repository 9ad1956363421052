#pragma once
// The per-runtime renderer service (runtime.Service<Renderer>()). It registers a Render-phase
// handler that, once the platform has an open window, gathers the frame (FrameData), draws it with
// the GL backend, captures it when asked, clears the UI batch and presents. Without a window the
// handler does nothing at all: headless runs never touch GL, and the UI batch keeps its quads for
// tests to read.

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/frame_data.h"
#include "engine/render/image.h"

namespace Engine {

class Runtime;
class Platform;

namespace Render { class GlBackend; }

class Renderer {
public:
    explicit Renderer(Runtime& runtime);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Light every lit surface receives even without a directional light.
    const Color& AmbientColor() const { return _ambient; }
    void SetAmbientColor(const Color& c) { _ambient = c; }

    /// The next drawn frame is read back before it is shown; LastCapture() then holds it.
    void CaptureNextFrame() { _captureRequested = true; }
    bool CapturePending() const { return _captureRequested; }
    /// The last captured frame (empty until one was captured).
    const Render::Image& LastCapture() const { return _capture; }

    /// True while frames are drawn (a window is open and the GL backend is ready).
    bool IsDrawing() const { return _backend != nullptr; }
    /// Frames drawn since the renderer was created.
    std::int64_t FramesDrawn() const { return _framesDrawn; }
    /// What the last drawn frame contained.
    const Render::FrameData& LastFrame() const { return _frame; }

private:
    void OnRender();
    void DropBackend();

    Runtime& _runtime;
    Platform& _platform;
    std::unique_ptr<Render::GlBackend> _backend;
    Render::FrameData _frame;
    Render::Image _capture;
    Color _ambient{0.38f, 0.40f, 0.46f, 1};
    bool _captureRequested = false;
    std::int64_t _framesDrawn = 0;
    std::uint64_t _renderHandler = 0;
    std::uint64_t _closingListener = 0;
};

}  // namespace Engine
