#pragma once
// How the window opens, mapped 1:1 onto the `quorrin play` options.

#include <optional>
#include <string>

#include "engine/core/errors.h"
#include "engine/core/math.h"

namespace Engine {

struct WindowOptions {
    int width = 540;    ///< window size in screen points (portrait phone proportions by default)
    int height = 960;
    bool fullscreen = false;         ///< desktop-sized borderless fullscreen
    std::optional<Rect> safeArea;    ///< pixels, origin bottom-left; unset: the whole window
    std::string title = "Quorrin";
    bool vsync = true;               ///< ask for a swap interval of one
    bool framePacing = true;         ///< sleep so frames are at least 1 / target frame rate apart
};

/// Parses "WxH" (both 1..16384); throws ParseError naming the text otherwise.
void ParseWindowSize(const std::string& text, int& width, int& height);
/// Parses "x,y,w,h" in pixels (w and h positive); throws ParseError otherwise.
Rect ParseSafeArea(const std::string& text);

}  // namespace Engine
