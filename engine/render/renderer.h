#pragma once
// The per-runtime renderer service (runtime.Service<Renderer>()). It registers a Render-phase
// handler that gathers the frame (FrameData) at the platform's drawable size, hands it with the UI
// batch to its backend, captures it when asked, clears the UI batch and presents.
//
// The backend follows the runtime's options, chosen when the service is created:
// - Headless: the recording backend (engine/render/recording_render_backend.h), from the first
//   frame on; nothing touches GL.
// - Window / Offscreen: the GL backend, made with the first frame drawn while the platform's window
//   is open and dropped before the window closes. Without an open window nothing is drawn and the UI
//   batch keeps its quads.

#include <cstdint>
#include <memory>

#include "engine/core/math.h"
#include "engine/render/frame_data.h"
#include "engine/render/image.h"
#include "engine/render/render_backend.h"

namespace Engine {

class Runtime;
class Platform;

namespace Render {
class RecordingRenderBackend;
class UiBatch;
}  // namespace Render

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
    /// The last captured frame (empty until one was captured; always empty while recording).
    const Render::Image& LastCapture() const { return _capture; }

    /// The backend the next frame goes to, or nullptr while the GL backend waits for a window.
    Render::RenderBackend* Backend() { return _backend.get(); }
    /// The recording backend, or nullptr while another one draws.
    Render::RecordingRenderBackend* Recording();
    /// Replaces the backend for the rest of the run (null: a new recording backend); the GL
    /// backend is not made again afterwards.
    void UseBackend(std::unique_ptr<Render::RenderBackend> backend);

    /// True while frames are drawn (the recording backend, or GL with an open window).
    bool IsDrawing() const { return _backend != nullptr; }
    /// Frames drawn since the renderer was created.
    std::int64_t FramesDrawn() const { return _framesDrawn; }
    /// What the last drawn frame contained.
    const Render::FrameData& LastFrame() const { return _frame; }

    /// Where the last drawn frame's time went on the rendering thread (wall seconds). The backend's
    /// own figures, the device's share among them, are in Backend()->LastStats().
    struct Timings {
        double gather = 0;   ///< building the frame data from the render components
        double draw = 0;     ///< the backend's Draw, device calls included
        double present = 0;  ///< reading back a capture and presenting
    };
    const Timings& LastTimings() const { return _timings; }

private:
    void OnRender();
    void DropGlBackend();

    Runtime& _runtime;
    Platform& _platform;
    Render::UiBatch& _batch;
    std::unique_ptr<Render::RenderBackend> _backend;
    bool _usesGl = false;  // the GL backend comes and goes with the window
    Render::FrameData _frame;
    Timings _timings;
    Render::Image _capture;
    Color _ambient{0.38f, 0.40f, 0.46f, 1};
    bool _captureRequested = false;
    std::int64_t _framesDrawn = 0;
    std::uint64_t _renderHandler = 0;
    std::uint64_t _closingListener = 0;
};

}  // namespace Engine
