#pragma once
// How one runtime meets the machine, given once when it is created (`Runtime runtime(options)`).
// Each device service reads these when it is created and picks its backend from them, so a runtime
// never changes devices half-way and two runtimes in sequence never share a choice. The core only
// carries the values: it knows no device module.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace Engine {

/// Which backends the device services pick.
enum class DeviceMode {
    Headless,   ///< null window, recording renderer, recording audio and haptics; SDL and GL are never touched
    Offscreen,  ///< SDL's offscreen video driver (no display needed) with the GL renderer, device audio and haptics
    Window,     ///< a window on the display (SDL_VIDEODRIVER may still pick the driver), GL renderer, device audio and haptics
};

/// RGBA8 pixels, top row first.
struct IconPixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  ///< width x height x 4 bytes
    bool Empty() const { return width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4; }
};

/// How the window opens, mapped 1:1 onto the `quorrin play` options.
struct WindowOptions {
    int width = 540;    ///< window size in screen points (portrait phone proportions by default)
    int height = 960;
    /// Top-left corner on the desktop in points; unset: centred. A corner that would put the window
    /// off every display is ignored.
    std::optional<int> x, y;
    bool fullscreen = false;         ///< desktop-sized borderless fullscreen
    std::optional<Rect> safeArea;    ///< pixels, origin bottom-left; unset: the whole window
    std::string title = "Quorrin";
    IconPixels icon;                 ///< what the window manager shows for the window; empty: none
    bool vsync = true;               ///< ask for a swap interval of one
    bool framePacing = true;         ///< sleep so frames are at least 1 / target frame rate apart
};

/// The screen a headless run reports (`quorrin play --headless --window WxH --safe-area x,y,w,h`).
struct HeadlessScreen {
    int width = 1080;              ///< pixels
    int height = 1920;
    std::optional<Rect> safeArea;  ///< pixels, origin bottom-left; unset: the whole screen
};

/// The default is headless, which is what tests and tools want.
struct RuntimeOptions {
    DeviceMode devices = DeviceMode::Headless;
    WindowOptions window;       ///< Window and Offscreen: the window the platform opens when it is created
    bool deviceAudio = true;    ///< Window and Offscreen: sound goes to the audio device (false: recorded, as headless)
    bool deviceHaptics = true;  ///< Window and Offscreen: rumble goes to a device (false: recorded, as headless)
    /// Headless: the screen the null window reports from when the platform is created. Unset, the
    /// screen stays as configured (1080x1920 and the whole screen safe unless a test set them).
    std::optional<HeadlessScreen> headlessScreen;
};

}  // namespace Engine
