#pragma once
// The per-runtime platform service: the input pump of every frame and, when asked, the window.
// Create it with runtime.Service<Platform>(): it registers the Input-phase handler once (services
// are unique per runtime), which drains the window's events (if a window is open) into Input and
// then calls Input::BeginFrame. A headless runtime never opens a window and never touches SDL.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/window_options.h"

namespace Engine {

class Runtime;
class Window;

class Platform {
public:
    explicit Platform(Runtime& runtime);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// Opens the window (screen size, safe area and GL context come with it); throws WindowError
    /// with a hint when there is no display or no GL 3.3 context, InvalidOperationError when one is
    /// already open.
    Window& OpenWindow(const WindowOptions& options);
    /// Closes the window; listeners added with OnWindowClosing run first (GL resources go there).
    void CloseWindow();
    /// The open window, or nullptr (always nullptr headless).
    Window* GetWindow() const { return _window.get(); }
    /// Runs before the window (and its GL context) goes away. Returns a key for RemoveListener.
    std::uint64_t OnWindowClosing(std::function<void()> listener);
    void RemoveListener(std::uint64_t key);

    /// Opens a web address in the system's browser (SDL_OpenURL, never a shell). Only http and
    /// https addresses are accepted; false when refused or when opening failed. A handler set with
    /// SetUrlHandler replaces the system call (tests, the console).
    static bool OpenUrl(const std::string& url);
    static void SetUrlHandler(std::function<bool(const std::string&)> handler);

private:
    Runtime& _runtime;
    std::unique_ptr<Window> _window;
    std::uint64_t _inputHandler = 0;
    std::uint64_t _nextKey = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> _closing;
};

}  // namespace Engine
