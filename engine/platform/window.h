#pragma once
// The SDL window with its OpenGL 3.3 core context (through libepoxy). Opening it initialises SDL's
// video; closing it shuts that down again. Only Platform creates one; a headless runtime never does.
//
// Implements: resizable window, F11 fullscreen toggle, Escape leaving fullscreen (nothing else),
// window close -> MainLoop::RequestQuit, screen size from the drawable size, the safe area, mouse,
// touch (multi-touch as Input::MultiTouchEnabled says), keyboard and text events fed to Input, vsync
// and frame pacing at MainLoop::TargetFrameRate().

#include <string>

#include "engine/platform/frame_pacer.h"
#include "engine/platform/window_options.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class MainLoop;

/// No display, no video driver, or no GL 3.3 context: the message says what failed and what to try.
class WindowError : public Error {
public:
    using Error::Error;
};

class Window {
public:
    /// Opens the window and makes its context current; throws WindowError.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Drains SDL's event queue into Input (and window actions); `loop` receives quit requests.
    void PumpEvents(MainLoop& loop);
    /// Translates one event (PumpEvents does this for each queued event).
    void HandleEvent(const SDL_Event& event, MainLoop& loop);
    /// Shows the frame, then waits as frame pacing asks at `targetFrameRate` frames per second.
    void Present(int targetFrameRate);

    /// Size of the GL drawable in pixels (what Screen reports).
    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    bool IsFullscreen() const { return _fullscreen; }
    void SetFullscreen(bool fullscreen);
    /// "vendor renderer version" of the GL context, for the log.
    std::string GlDescription() const;
    const std::string& VideoDriver() const { return _driver; }
    /// True when the swap interval was accepted (presents then wait for the display).
    bool HasVsync() const { return _vsync; }

private:
    void RefreshSize();
    int PointerIdFor(long long finger, bool allocate);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    WindowOptions _options;
    std::string _driver;
    int _drawableWidth = 0, _drawableHeight = 0;
    bool _fullscreen = false;
    bool _vsync = false;
    FramePacer _pacer;
    long long _fingers[10];  // SDL finger id of each pointer id, 0 when free
    bool _fingerUsed[10] = {};
};

}  // namespace Engine
