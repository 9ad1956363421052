#pragma once
// The device side of the platform: where input events come from, where frames are shown and how
// big the drawing surface is. The Platform service picks one from the runtime's options: the SDL
// window (Window and Offscreen modes) or the null window (headless). Callers never see SDL.

#include <string>
#include <string_view>

#include "engine/core/errors.h"
#include "engine/core/math.h"

namespace Engine {

class MainLoop;

/// No display, no video driver, or no GL 3.3 context: the message says what failed and what to try.
class WindowError : public Error {
public:
    using Error::Error;
};

/// Where the window stands on the desktop and how big it is when it is not fullscreen, in the
/// desktop's points (what WindowOptions takes back).
struct WindowPlacement {
    int x = 0, y = 0;
    int width = 0, height = 0;
    bool fullscreen = false;
    bool operator==(const WindowPlacement&) const = default;
};

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    /// "sdl", "null".
    virtual std::string_view Name() const = 0;
    /// Feeds the events that arrived since the last call into Input (window actions included);
    /// quit requests go to `loop`. The Platform calls it first in every Input phase.
    virtual void PumpEvents(MainLoop& loop) = 0;
    /// Shows the frame just drawn, then waits as frame pacing asks at `targetFrameRate` per second.
    virtual void Present(int targetFrameRate) = 0;

    /// Size of the drawing surface in pixels (what Screen reports).
    virtual int DrawableWidth() const = 0;
    virtual int DrawableHeight() const = 0;
    /// The part of the surface not covered by notches and rounded corners (pixels, origin bottom-left).
    virtual Rect SafeArea() const = 0;
    virtual bool IsFullscreen() const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    /// The window has the keyboard (a desktop window loses it to another window).
    virtual bool HasFocus() const = 0;
    /// The window's placement now; the windowed size and position are kept while it is fullscreen.
    virtual WindowPlacement Placement() const = 0;

    /// Hands an address the Platform has already checked to the system's browser (never through a
    /// shell). False when that failed.
    virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace Engine
