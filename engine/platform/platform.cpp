#include <SDL.h>

#include "engine/platform/platform.h"

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/platform/input.h"
#include "engine/platform/window.h"

namespace Engine {
namespace {
std::function<bool(const std::string&)>& UrlHandler() {
    static std::function<bool(const std::string&)> h;
    return h;
}
}  // namespace

Platform::Platform(Runtime& runtime) : _runtime(runtime) {
    _inputHandler = runtime.Loop().AddHandler(FramePhase::Input, [this] {
        if (_window) _window->PumpEvents(_runtime.Loop());
        Input::BeginFrame();
    });
}

Platform::~Platform() {
    CloseWindow();
    _runtime.Loop().RemoveHandler(_inputHandler);
}

Window& Platform::OpenWindow(const WindowOptions& options) {
    if (_window) throw InvalidOperationError("A window is already open.");
    _window = std::make_unique<Window>(options);
    return *_window;
}

void Platform::CloseWindow() {
    if (!_window) return;
    auto listeners = _closing;
    for (auto& [key, fn] : listeners)
        if (fn) fn();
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
    if (UrlHandler()) return UrlHandler()(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Cannot open '" + url + "': " + SDL_GetError());
        return false;
    }
    return true;
}

void Platform::SetUrlHandler(std::function<bool(const std::string&)> handler) { UrlHandler() = std::move(handler); }

}  // namespace Engine
