#pragma once
// Parsing of the `quorrin play` window options into WindowOptions (engine/core/runtime_options.h).

#include <string>

#include "engine/core/errors.h"
#include "engine/core/math.h"
#include "engine/core/runtime_options.h"

namespace Engine {

/// Parses "WxH" (both 1..16384); throws ParseError naming the text otherwise.
void ParseWindowSize(const std::string& text, int& width, int& height);
/// Parses "x,y,w,h" in pixels (w and h positive); throws ParseError otherwise.
Rect ParseSafeArea(const std::string& text);

}  // namespace Engine
