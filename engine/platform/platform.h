#pragma once
// The per-runtime platform service: the input pump of every frame, the window, web addresses.
// Create it with runtime.Service<Platform>(): it picks its window backend from the runtime's
// options once, then registers the Input-phase handler (services are unique per runtime), which
// drains the backend's events into Input and then calls Input::BeginFrame.
//
// Headless: the null window (engine/platform/null_window_backend.h), reporting the options'
// HeadlessScreen as the screen when they give one; SDL is never touched.
// Window / Offscreen: the SDL window of the options' WindowOptions opens while the service is
// created (a failure throws WindowError out of Service<Platform>()).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime_options.h"
#include "engine/platform/null_window_backend.h"
#include "engine/platform/window_backend.h"

namespace Engine {

class Runtime;

class Platform {
public:
    explicit Platform(Runtime& runtime);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// The current runtime's platform (created on first use).
    static Platform& Current();

    /// The mode the runtime was created with.
    DeviceMode Mode() const { return _mode; }
    /// Opens the SDL window again after CloseWindow (screen size, safe area and GL context come with
    /// it); throws WindowError with a hint when there is no display or no GL 3.3 context, and
    /// InvalidOperationError when one is open already or the runtime is headless.
    WindowBackend& OpenWindow(const WindowOptions& options);
    /// Closes the window; listeners added with OnWindowClosing run first (GL resources go there).
    void CloseWindow();
    /// The open device window, or nullptr (always nullptr headless).
    WindowBackend* GetWindow() const { return _window.get(); }
    /// What the input pump and the renderer talk to: the open device window, else the null window.
    /// Valid for the service's life; which one it is changes only with OpenWindow / CloseWindow.
    WindowBackend& Backend() { return _window ? *_window : static_cast<WindowBackend&>(_null); }
    /// The null window (what headless runs use; after CloseWindow, what any run uses).
    NullWindowBackend& NullWindow() { return _null; }
    /// Runs before the window (and its GL context) goes away. Returns a key for RemoveListener.
    std::uint64_t OnWindowClosing(std::function<void()> listener);
    void RemoveListener(std::uint64_t key);

    /// Opens a web address in the system's browser (never through a shell; headless it is only
    /// recorded). Only http and https addresses are accepted; false when refused or when opening
    /// failed. A handler set with SetUrlHandler replaces the backend for this runtime (tests).
    bool OpenUrl(const std::string& url);
    /// Null: the backend opens addresses again.
    void SetUrlHandler(std::function<bool(const std::string&)> handler) { _urlHandler = std::move(handler); }

private:
    Runtime& _runtime;
    DeviceMode _mode;
    NullWindowBackend _null;
    std::unique_ptr<WindowBackend> _window;
    std::function<bool(const std::string&)> _urlHandler;
    std::uint64_t _inputHandler = 0;
    std::uint64_t _nextKey = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> _closing;
};

}  // namespace Engine
