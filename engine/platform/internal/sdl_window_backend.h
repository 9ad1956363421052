#pragma once
// The SDL window with its OpenGL 3.3 core context (through libepoxy). Opening it initialises SDL's
// video; closing it shuts that down again. Only Platform creates one, and only when the runtime's
// options ask for a window or offscreen rendering.
//
// Implements: resizable window at a given or centred position, F11 fullscreen toggle, Escape leaving
// fullscreen (nothing else), window close -> MainLoop::RequestQuit, keyboard focus, the placement
// (position and windowed size), screen size from the drawable size, the safe area, mouse, touch
// (multi-touch as Input::MultiTouchEnabled says), keyboard and text events fed to Input, game
// controllers opened and closed as they are plugged in and out with their buttons and axes fed to
// Input, vsync and frame pacing at MainLoop::TargetFrameRate(), web addresses through SDL_OpenURL.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/runtime_options.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/window_backend.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class SdlWindowBackend final : public WindowBackend {
public:
    /// Opens the window and makes its context current; throws WindowError. `offscreen` forces SDL's
    /// offscreen video driver whatever SDL_VIDEODRIVER says.
    SdlWindowBackend(const WindowOptions& options, bool offscreen);
    ~SdlWindowBackend() override;
    SdlWindowBackend(const SdlWindowBackend&) = delete;
    SdlWindowBackend& operator=(const SdlWindowBackend&) = delete;

    std::string_view Name() const override { return "sdl"; }
    /// Drains SDL's event queue into Input (and window actions).
    void PumpEvents(MainLoop& loop) override;
    void Present(int targetFrameRate) override;
    int DrawableWidth() const override { return _drawableWidth; }
    int DrawableHeight() const override { return _drawableHeight; }
    Rect SafeArea() const override;
    bool IsFullscreen() const override { return _fullscreen; }
    void SetFullscreen(bool fullscreen) override;
    bool HasFocus() const override { return _focused; }
    WindowPlacement Placement() const override;
    bool OpenUrl(const std::string& url) override { return OpenInBrowser(url); }
    /// SDL_OpenURL, which needs no window and no video subsystem; logs a warning when it fails.
    static bool OpenInBrowser(const std::string& url);

    /// "renderer, OpenGL version" of the GL context, for the log.
    std::string GlDescription() const;

private:
    void HandleEvent(const SDL_Event& event, MainLoop& loop);
    void RefreshSize();
    void RefreshPlacement();
    void OpenController(int deviceIndex);
    void CloseController(int instanceId);
    int PointerIdFor(long long finger, bool allocate);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    WindowOptions _options;
    std::string _driver;
    int _drawableWidth = 0, _drawableHeight = 0;
    bool _fullscreen = false;
    bool _focused = true;
    int _windowedX = 0, _windowedY = 0, _windowedWidth = 0, _windowedHeight = 0;
    bool _vsync = false;
    bool _controllersStarted = false;
    std::vector<std::pair<int, void*>> _controllers;  // SDL instance id, SDL_GameController
    FramePacer _pacer;
    long long _fingers[10];  // SDL finger id of each pointer id, 0 when free
    bool _fingerUsed[10] = {};
};

}  // namespace Engine
