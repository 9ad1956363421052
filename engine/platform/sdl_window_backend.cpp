/*
 * Opens an SDL window with an OpenGL 3.3 core context, turns SDL events into Input calls and shows
 * finished frames. Construction goes in a fixed order (video driver, GL attributes, window,
 * context, controllers), and a fatal failure undoes the earlier steps and throws WindowError.
 * PumpEvents then hands each queued event to HandleEvent, which translates codes and coordinates
 * and forwards quit requests to the MainLoop. RefreshSize passes the drawable size to Screen,
 * while RefreshPlacement remembers the windowed position and size for Placement.
 */
#include <epoxy/gl.h>
// epoxy first: SDL must not pull in a GL header of its own.
#include <SDL.h>

#include "engine/platform/internal/sdl_window_backend.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/platform/input.h"

namespace Engine {
namespace {

constexpr const char* kHint = " Run with --headless to play without a window, or set SDL_VIDEODRIVER=offscreen to render without a display.";

// Scancodes name physical keys, so the mapping ignores the keyboard layout. On false, out is left
// unwritten; HandleEvent passes an uninitialised variable, so the result has to be tested first.
// MapButton and MapAxis work the same way.
bool MapKey(SDL_Scancode sc, Key& out) {
    switch (sc) {
        case SDL_SCANCODE_SPACE: out = Key::Space; return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: out = Key::Return; return true;
        case SDL_SCANCODE_ESCAPE: out = Key::Escape; return true;
        case SDL_SCANCODE_F11: out = Key::F11; return true;
        case SDL_SCANCODE_BACKSPACE: out = Key::Backspace; return true;
        case SDL_SCANCODE_DELETE: out = Key::Delete; return true;
        case SDL_SCANCODE_LEFT: out = Key::Left; return true;
        case SDL_SCANCODE_RIGHT: out = Key::Right; return true;
        case SDL_SCANCODE_UP: out = Key::Up; return true;
        case SDL_SCANCODE_DOWN: out = Key::Down; return true;
        case SDL_SCANCODE_TAB: out = Key::Tab; return true;
        case SDL_SCANCODE_HOME: out = Key::Home; return true;
        case SDL_SCANCODE_END: out = Key::End; return true;
        case SDL_SCANCODE_1:
        case SDL_SCANCODE_KP_1: out = Key::Digit1; return true;
        case SDL_SCANCODE_2:
        case SDL_SCANCODE_KP_2: out = Key::Digit2; return true;
        case SDL_SCANCODE_3:
        case SDL_SCANCODE_KP_3: out = Key::Digit3; return true;
        default: return false;
    }
}

bool MapButton(Uint8 button, PadButton& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = PadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = PadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DPadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DPadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DPadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DPadRight; return true;
        default: return false;
    }
}

// SDL's axes run from -32768 to 32767 with y down; ours are -1..1 with y up, triggers 0..1.
bool MapAxis(Uint8 axis, Sint16 raw, PadAxis& out, float& value) {
    // The negative side has one step more than the positive one, so each gets its own divisor and
    // the ends land exactly on -1 and 1. A raw left-stick y of -16384 gives v = -0.5 and leaves as
    // 0.5, half way up.
    const float v = raw < 0 ? float(raw) / 32768.0f : float(raw) / 32767.0f;
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX, value = v; return true;
        case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY, value = -v; return true;
        case SDL_CONTROLLER_AXIS_RIGHTX: out = PadAxis::RightX, value = v; return true;
        case SDL_CONTROLLER_AXIS_RIGHTY: out = PadAxis::RightY, value = -v; return true;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::LeftTrigger, value = std::max(v, 0.0f); return true;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::RightTrigger, value = std::max(v, 0.0f); return true;
        default: return false;
    }
}

// A window whose top-left corner lies on no display would open where nobody sees it.
bool OnSomeDisplay(int x, int y, int width, int height) {
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        // Usable bounds leave out areas such as a taskbar. The full bounds stand in when they
        // cannot be read, and a display that gives neither is skipped.
        if (SDL_GetDisplayUsableBounds(i, &bounds) != 0 && SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        // Size of the overlap, negative when window and display do not touch. On a 1920x1080
        // display at 0,0, a window 800 wide overlaps by 1920 - 1850 = 70 at x = 1850, but only by
        // 60 at x = 1860.
        const int visibleW = std::min(x + width, bounds.x + bounds.w) - std::max(x, bounds.x);
        const int visibleH = std::min(y + height, bounds.y + bounds.h) - std::max(y, bounds.y);
        // At least 64 by 64 must show, so that 70 is wide enough and 60 is not. The top edge may
        // not lie above the display, which keeps the title bar within reach.
        if (visibleW >= 64 && visibleH >= 64 && y >= bounds.y) return true;
    }
    return false;
}

// Drivers that start without a display and show nothing. SDL falls back to them by itself when no
// display is reachable; a window on one is only useful when it was asked for by name.
bool ShowsNothing(const std::string& driver) { return SDL_strcasecmp(driver.c_str(), "offscreen") == 0 || SDL_strcasecmp(driver.c_str(), "dummy") == 0; }

// True when SDL_VIDEODRIVER (or the hint) names `driver`; it may be a comma-separated list.
bool AskedFor(const std::string& driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!asked) return false;
    std::string list = asked;
    std::size_t start = 0;
    while (start <= list.size()) {
        // For "wayland,offscreen" the first pass ends at the comma and moves start to 8; the
        // second finds none, uses the size 17 as the end and sets start to 18, which stops the
        // loop. Without the clamp, npos + 1 would wrap to 0 and the scan would start over.
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (SDL_strcasecmp(list.substr(start, comma - start).c_str(), driver.c_str()) == 0) return true;
        start = comma + 1;
    }
    return false;
}

std::string NoDisplayReason() {
    const char* x = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wayland || !*wayland)) return "there is no display (DISPLAY and WAYLAND_DISPLAY are not set)";
    return "no display could be reached";
}

void SetIcon(SDL_Window* window, const IconPixels& icon) {
    if (icon.Empty()) return;
    // The surface borrows the icon's pixels, hence the const_cast; freeing it leaves them alone.
    // RGBA32 means bytes in the order R, G, B, A on either endianness, and the pitch is four bytes
    // a pixel: 256 for an icon 64 wide.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.rgba.data()), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::Warning(std::string("Cannot set the window icon: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);  // copied by the video driver
    SDL_FreeSurface(surface);
}

// A change of the system time does not move the steady clock. Its epoch is arbitrary, so only the
// difference between two results means anything.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// C++ does not run the destructor of an object whose constructor threw, so each throw after video
// has started must first release what exists by then.
SdlWindowBackend::SdlWindowBackend(const WindowOptions& options, bool offscreen) : _options(options) {
    for (auto& f : _fingers) f = 0;
    // Fingers are handled as pointers of their own; mouse events synthesised from them are skipped.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The driver is read only while video starts; resetting the hint afterwards lets a later window
    // of another mode follow SDL_VIDEODRIVER again.
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    const int initialised = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (offscreen) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (initialised != 0)
        throw WindowError(std::string("Cannot open a window: no usable video driver (") + SDL_GetError() + ")." + kHint);
    _driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?";
    // Refuses only a fallback nobody chose: with SDL_VIDEODRIVER=dummy AskedFor is true and
    // construction goes on, and an offscreen backend picked its driver itself.
    if (!offscreen && ShowsNothing(_driver) && !AskedFor(_driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("Cannot open a window: " + NoDisplayReason() + ", and SDL's " + _driver +
                          " video driver, the only one that started, shows nothing." + kHint);
    }

    // These attributes must be set before SDL_CreateWindow, because they shape the window's pixel
    // format as well as the context.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    // A given position counts only when both coordinates are present and enough of the window
    // would show; otherwise both stay centred.
    if (options.x && options.y && OnSomeDisplay(*options.x, *options.y, options.width, options.height)) x = *options.x, y = *options.y;
    _window = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    if (!_window) {
        // Copied first, since the shutdown that follows may replace SDL's error text.
        std::string err = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("Cannot open a " + std::to_string(options.width) + "x" + std::to_string(options.height) + " window with the " +
                          _driver + " video driver (" + err + ")." + kHint);
    }
    SetIcon(_window, options.icon);
    _context = SDL_GL_CreateContext(_window);
    // Creating the context also makes it current, which epoxy_gl_version needs. The version is ten
    // times the major number plus the minor one, so 3.3 is 33 and a 3.2 context (32) is turned
    // down.
    if (!_context || epoxy_gl_version() < 33) {
        std::string err = _context ? "the driver offers OpenGL " + std::to_string(epoxy_gl_version()) : std::string(SDL_GetError());
        if (_context) SDL_GL_DeleteContext(_context);
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("Cannot create an OpenGL 3.3 core context (" + err + ")." + kHint);
    }
    _fullscreen = options.fullscreen;
    // Taken from the options because RefreshPlacement returns early for a window that starts
    // fullscreen, and Placement still needs a windowed size.
    _windowedWidth = options.width, _windowedHeight = options.height;
    SDL_GetWindowPosition(_window, &_windowedX, &_windowedY);
    RefreshPlacement();
    // Controllers are input here (rumble is the haptics service's); the ones already plugged in
    // arrive as "added" events with the first pump.
    _controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Not fatal, as the other input works without controllers. The flag also tells the destructor
    // whether there is a controller subsystem to shut down.
    if (!_controllersStarted) Log::Warning(std::string("Game controllers are not available: ") + SDL_GetError());
    // Interval -1 asks for adaptive vsync, which swaps a late frame at once; where that is
    // refused, plain vsync (1) is tried.
    if (options.vsync) _vsync = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else SDL_GL_SetSwapInterval(0);
    RefreshSize();
    if (options.safeArea) Screen::SetSafeArea(*options.safeArea);
    else Screen::ResetSafeArea();
    Log::Info("Window " + std::to_string(_drawableWidth) + "x" + std::to_string(_drawableHeight) + " pixels, video driver " + _driver +
              ", " + GlDescription() + (_vsync ? ", vsync" : ", no vsync"));
}

// Controllers are closed before their subsystem ends and the context goes before its window. The
// last call balances the constructor's SDL_INIT_VIDEO.
SdlWindowBackend::~SdlWindowBackend() {
    for (auto& [id, gc] : _controllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(gc));
    _controllers.clear();
    if (_controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string SdlWindowBackend::GlDescription() const {
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_RENDERER) + ", OpenGL " + str(GL_VERSION);
}

void SdlWindowBackend::RefreshSize() {
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    // At least one pixel each way, so code dividing by the size given to Screen does not meet
    // zero.
    if (_drawableWidth < 1) _drawableWidth = 1;
    if (_drawableHeight < 1) _drawableHeight = 1;
    Screen::SetSize(_drawableWidth, _drawableHeight);
    _pacer.Reset();
}

void SdlWindowBackend::RefreshPlacement() {
    // Only a window that is not fullscreen has a placement worth keeping.
    if (_fullscreen || (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0) return;
    SDL_GetWindowPosition(_window, &_windowedX, &_windowedY);
    SDL_GetWindowSize(_window, &_windowedWidth, &_windowedHeight);
}

WindowPlacement SdlWindowBackend::Placement() const { return {_windowedX, _windowedY, _windowedWidth, _windowedHeight, _fullscreen}; }

// A device index can shift when devices come and go, so the controller is stored under its
// joystick instance id, which stays the same while it is connected and is what a removal event
// carries.
void SdlWindowBackend::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        Log::Warning(std::string("Cannot open the game controller: ") + SDL_GetError());
        return;
    }
    const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    for (auto& [known, other] : _controllers)
        if (known == id) {
            SDL_GameControllerClose(gc);  // SDL counts opens: this one was ours already
            return;
        }
    _controllers.emplace_back(id, gc);
    Input::InjectControllerConnected(true);
    const char* name = SDL_GameControllerName(gc);
    Log::Info(std::string("Game controller connected: ") + (name ? name : "?"));
}

void SdlWindowBackend::CloseController(int instanceId) {
    for (auto it = _controllers.begin(); it != _controllers.end(); ++it)
        if (it->first == instanceId) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            // The erase invalidates the iterator, so the method has to return here instead of
            // looping on.
            _controllers.erase(it);
            Input::InjectControllerConnected(false);
            Log::Info("Game controller disconnected");
            return;
        }
}

void SdlWindowBackend::SetFullscreen(bool fullscreen) {
    if (fullscreen == _fullscreen) return;
    // The flag changes only after SDL has agreed; on failure the recorded state and sizes stay as
    // they were.
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
        return;
    }
    _fullscreen = fullscreen;
    RefreshSize();
    // After entering fullscreen this returns at once, so the last windowed placement survives;
    // after leaving it, the window is read again.
    RefreshPlacement();
}

int SdlWindowBackend::PointerIdFor(long long finger, bool allocate) {
    // A finger keeps its pointer id from down to up. All slots are searched for it first, because
    // a free slot may come before the one it holds.
    for (int i = 0; i < 10; ++i)
        if (_fingerUsed[i] && _fingers[i] == finger) return i;
    if (!allocate) return -1;
    // The lowest free slot wins: with ids 0, 1 and 2 held, lifting the second finger frees 1 and
    // the next finger gets 1. _fingerUsed decides what is free, not the stored finger id.
    for (int i = 0; i < 10; ++i)
        if (!_fingerUsed[i]) {
            _fingerUsed[i] = true;
            _fingers[i] = finger;
            return i;
        }
    // With ten fingers down, an eleventh gets no id and HandleEvent drops its events.
    return -1;
}

void SdlWindowBackend::HandleEvent(const SDL_Event& e, MainLoop& loop) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(_window, &ww, &wh);
    // Window points (y down) to drawable pixels (y up).
    auto mousePixels = [&](int x, int y) {
        // Adding 0.5 aims at the middle of the point. In an 800x600 window with a 1600x1200
        // drawable the scale is 2, so a click at 0,0 becomes x = 1, y = 1200 - 1 = 1199. A window
        // size of zero counts as 1 to avoid a division by zero.
        float sx = float(_drawableWidth) / float(ww > 0 ? ww : 1), sy = float(_drawableHeight) / float(wh > 0 ? wh : 1);
        return Vec2{(float(x) + 0.5f) * sx, float(_drawableHeight) - (float(y) + 0.5f) * sy};
    };
    // SDL gives touches as fractions of the window, so 0.25,0.25 on a 1600x1200 drawable becomes
    // 400,900.
    auto fingerPixels = [&](float x, float y) { return Vec2{x * _drawableWidth, (1 - y) * _drawableHeight}; };

    switch (e.type) {
        case SDL_QUIT: loop.RequestQuit(); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: loop.RequestQuit(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    RefreshSize();
                    RefreshPlacement();
                    break;
                case SDL_WINDOWEVENT_MOVED: RefreshPlacement(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED: _focused = true; break;
                case SDL_WINDOWEVENT_FOCUS_LOST: _focused = false; break;
                default: break;
            }
            break;
        // In this event the field is a device index, in the removed event below an instance id;
        // the two must not be swapped.
        case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (MapButton(e.cbutton.button, b)) Input::InjectPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            PadAxis a;
            float v = 0;
            if (MapAxis(e.caxis.axis, e.caxis.value, a, v)) Input::InjectPadAxis(a, v);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Dropped before anything else, so holding F11 toggles fullscreen once instead of
            // flickering.
            if (e.key.repeat) break;
            const bool down = e.type == SDL_KEYDOWN;
            Key k;
            if (MapKey(e.key.keysym.scancode, k)) Input::InjectKey(k, down);
            if (down && e.key.keysym.scancode == SDL_SCANCODE_F11) SetFullscreen(!_fullscreen);
            if (down && e.key.keysym.scancode == SDL_SCANCODE_ESCAPE && _fullscreen) SetFullscreen(false);
            break;
        }
        case SDL_TEXTINPUT: Input::InjectText(e.text.text); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button acts as a pointer. The touch check backs up the hint set in the
            // constructor; a touch arriving both as finger and as mouse would count twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            Input::InjectPointer(0, mousePixels(e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // Flipped (natural) scrolling arrives with its sign reversed; undoing that turns a
            // flipped -1.5 into 1.5, so Input gets one convention.
            const float steps = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY;
            Input::InjectScroll(steps);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::InjectPointerMove(0, mousePixels(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN: {
            // Only a down event may claim an id; motion and up look it up and ignore fingers
            // without one.
            int id = PointerIdFor(e.tfinger.fingerId, true);
            if (id >= 0) Input::InjectPointer(id, fingerPixels(e.tfinger.x, e.tfinger.y), true);
            break;
        }
        case SDL_FINGERMOTION: {
            int id = PointerIdFor(e.tfinger.fingerId, false);
            if (id >= 0) Input::InjectPointerMove(id, fingerPixels(e.tfinger.x, e.tfinger.y));
            break;
        }
        case SDL_FINGERUP: {
            int id = PointerIdFor(e.tfinger.fingerId, false);
            if (id >= 0) {
                // The release goes out while the id still belongs to this finger; after that
                // another finger may take it.
                Input::InjectPointer(id, fingerPixels(e.tfinger.x, e.tfinger.y), false);
                _fingerUsed[id] = false;
            }
            break;
        }
        default: break;
    }
}

void SdlWindowBackend::PumpEvents(MainLoop& loop) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, loop);
}

Rect SdlWindowBackend::SafeArea() const { return Screen::SafeArea(); }

bool SdlWindowBackend::OpenInBrowser(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("Cannot open '" + url + "': " + SDL_GetError());
        return false;
    }
    return true;
}

void SdlWindowBackend::Present(int targetFrameRate) {
    if (_options.framePacing) {
        // The wait comes before the swap and blocks the calling thread, so it delays the moment
        // the frame appears. With pacing off, only the swap itself can hold this method back.
        double wait = _pacer.WaitBeforePresent(SteadySeconds(), targetFrameRate);
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    SDL_GL_SwapWindow(_window);
}

}  // namespace Engine
