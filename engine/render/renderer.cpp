/*
 * Runs the render phase: gathers the frame, hands it with the UI batch to the backend, serves a
 * pending capture, then clears the batch and presents. The GL backend is created at the first
 * render that finds a window and dropped when the window closes; a recording or supplied backend
 * stays through that.
 */
#include "engine/render/renderer.h"

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/platform/platform.h"
#include "engine/render/internal/gl_backend.h"
#include "engine/render/recording_render_backend.h"
#include "engine/render/ui_batch.h"

namespace Engine {
namespace {
// Moves the mark to now, so successive calls time adjoining stages with no gap.
double SecondsSince(std::chrono::steady_clock::time_point& mark) {
    const auto now = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(now - mark).count();
    mark = now;
    return s;
}
}  // namespace

// The platform and the batch are created first so that they outlive the renderer (services die in
// reverse order) and the GL backend always goes before the context.
Renderer::Renderer(Runtime& runtime)
    : _runtime(runtime), _platform(runtime.Service<Platform>()), _batch(runtime.Service<Render::UiBatch>()) {
    _usesGl = runtime.Options().devices != DeviceMode::Headless;
    if (!_usesGl) _backend = std::make_unique<Render::RecordingRenderBackend>();
    _renderHandler = runtime.Loop().AddHandler(FramePhase::Render, [this] { OnRender(); });
    _closingListener = _platform.OnWindowClosing([this] { DropGlBackend(); });
}

Renderer::~Renderer() {
    DropGlBackend();
    _platform.RemoveListener(_closingListener);
    _runtime.Loop().RemoveHandler(_renderHandler);
}

Render::RecordingRenderBackend* Renderer::Recording() { return dynamic_cast<Render::RecordingRenderBackend*>(_backend.get()); }

void Renderer::UseBackend(std::unique_ptr<Render::RenderBackend> backend) {
    // Clearing the flag first keeps DropGlBackend from destroying the supplied backend when the
    // window closes. Null selects the recorder.
    _usesGl = false;
    _backend = backend ? std::move(backend) : std::make_unique<Render::RecordingRenderBackend>();
}

void Renderer::DropGlBackend() {
    if (_usesGl) _backend.reset();
}

void Renderer::OnRender() {
    if (!_backend) {
        // Without a window there is no context to create GL objects in, so the frame is skipped.
        if (!_usesGl || !_platform.GetWindow()) return;
        _backend = std::make_unique<Render::GlBackend>();
    }
    WindowBackend& window = _platform.Backend();
    const int w = window.DrawableWidth(), h = window.DrawableHeight();
    auto mark = std::chrono::steady_clock::now();
    Render::BuildFrame(_frame, w, h, _ambient);
    _timings.gather = SecondsSince(mark);
    _backend->Draw(_frame, _batch);
    _timings.draw = SecondsSince(mark);
    if (_captureRequested) {
        // Read before Present, after which the back buffer's contents are no longer guaranteed.
        _capture = _backend->ReadPixels(w, h);
        _captureRequested = false;
    }
    _batch.Clear();
    ++_framesDrawn;
    window.Present(_runtime.Loop().TargetFrameRate());
    // The mark last moved after Draw, so this figure also includes any capture.
    _timings.present = SecondsSince(mark);
}

}  // namespace Engine
