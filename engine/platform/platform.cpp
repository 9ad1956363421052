/*
 * Connects one runtime to its window backend. Each Input phase pumps the backend that is active at
 * that moment, so opening or closing the window needs no new handler.
 */
#include "engine/platform/platform.h"

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/platform/input.h"
#include "engine/platform/internal/sdl_window_backend.h"

namespace Engine {

Platform::Platform(Runtime& runtime) : _runtime(runtime), _mode(runtime.Options().devices) {
    // The window opens before the handler exists, so a failure leaves nothing registered behind.
    if (_mode != DeviceMode::Headless) OpenWindow(runtime.Options().window);
    else if (runtime.Options().headlessScreen) _null.ShowScreen(*runtime.Options().headlessScreen);
    _inputHandler = runtime.Loop().AddHandler(FramePhase::Input, [this] {
        // Pumping comes first because it only queues events; BeginFrame then applies them in the
        // same frame.
        Backend().PumpEvents(_runtime.Loop());
        Input::BeginFrame();
    });
}

Platform::~Platform() {
    CloseWindow();
    // The handler captured this, so it must not outlive the service.
    _runtime.Loop().RemoveHandler(_inputHandler);
}

Platform& Platform::Current() { return Runtime::Current().Service<Platform>(); }

WindowBackend& Platform::OpenWindow(const WindowOptions& options) {
    if (_mode == DeviceMode::Headless)
        throw InvalidOperationError("A headless runtime has no window; create the runtime with DeviceMode::Window or DeviceMode::Offscreen.");
    if (_window) throw InvalidOperationError("A window is already open.");
    _window = std::make_unique<SdlWindowBackend>(options, _mode == DeviceMode::Offscreen);
    return *_window;
}

void Platform::CloseWindow() {
    if (!_window) return;
    // Iterates over a copy, so a listener may add or remove listeners while it runs; one removed
    // during the pass is still called. The list is kept for the next window.
    auto listeners = _closing;
    for (auto& [key, fn] : listeners)
        if (fn) fn();
    // Last, so that listeners still find the window and its GL context.
    _window.reset();
}

std::uint64_t Platform::OnWindowClosing(std::function<void()> listener) {
    _closing.emplace_back(_nextKey, std::move(listener));
    return _nextKey++;
}

void Platform::RemoveListener(std::uint64_t key) {
    std::erase_if(_closing, [key](const auto& e) { return e.first == key; });
}

bool Platform::OpenUrl(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
        Log::Warning("Refusing to open '" + url + "': only http and https addresses are opened.");
        return false;
    }
    if (_urlHandler) return _urlHandler(url);
    // Without a window a device run still reaches the system browser; SDL_OpenURL needs no video.
    if (!_window && _mode != DeviceMode::Headless) return SdlWindowBackend::OpenInBrowser(url);
    return Backend().OpenUrl(url);
}

}  // namespace Engine
