#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/platform/platform.h"
#include "engine/platform/window.h"
#include "engine/render/gl_backend.h"
#include "engine/render/ui_batch.h"

namespace Engine {

// The platform is created first so that it outlives the renderer (services die in reverse order)
// and the GL backend always goes before the context.
Renderer::Renderer(Runtime& runtime) : _runtime(runtime), _platform(runtime.Service<Platform>()) {
    _renderHandler = runtime.Loop().AddHandler(FramePhase::Render, [this] { OnRender(); });
    _closingListener = _platform.OnWindowClosing([this] { DropBackend(); });
}

Renderer::~Renderer() {
    DropBackend();
    _platform.RemoveListener(_closingListener);
    _runtime.Loop().RemoveHandler(_renderHandler);
}

void Renderer::DropBackend() { _backend.reset(); }

void Renderer::OnRender() {
    Window* window = _platform.GetWindow();
    if (!window) return;
    if (!_backend) _backend = std::make_unique<Render::GlBackend>();
    const int w = window->DrawableWidth(), h = window->DrawableHeight();
    Render::BuildFrame(_frame, w, h, _ambient);
    _backend->Draw(_frame, Render::UiBatch::WorldQuads(), Render::UiBatch::ScreenQuads());
    if (_captureRequested) {
        _capture = _backend->ReadPixels(w, h);
        _captureRequested = false;
    }
    Render::UiBatch::Clear();
    ++_framesDrawn;
    window->Present(_runtime.Loop().TargetFrameRate());
}

}  // namespace Engine
