/*
 * Turns the text of a window size or a safe area into numbers by splitting it and parsing each
 * part, and throws ParseError if any part does not fit.
 */
#include "engine/platform/window_options.h"

#include <charconv>
#include <vector>

#include "engine/core/errors.h"

namespace Engine {
namespace {

bool ParseNumber(const std::string& s, float& out) {
    if (s.empty()) return false;
    const char* end = s.data() + s.size();
    // The whole part has to be consumed, so "540px" fails.
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// Starts with one part, so "540 x 960" gives "540" and "960"; spaces are dropped anywhere.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == sep) parts.emplace_back();
        else if (c != ' ') parts.back() += c;
    }
    return parts;
}

}  // namespace

void ParseWindowSize(const std::string& text, int& width, int& height) {
    auto parts = Split(text, 'x');
    float w = 0, h = 0;
    // Fractions fail the int comparison (540.5 against 540). The outputs are written only after
    // all checks pass.
    if (parts.size() != 2 || !ParseNumber(parts[0], w) || !ParseNumber(parts[1], h) || w != int(w) || h != int(h) || w < 1 ||
        h < 1 || w > 16384 || h > 16384)
        throw ParseError("Window size '" + text + "' is not WIDTHxHEIGHT in pixels (for example 540x960).");
    width = int(w);
    height = int(h);
}

Rect ParseSafeArea(const std::string& text) {
    auto parts = Split(text, ',');
    float v[4];
    bool ok = parts.size() == 4;
    for (int i = 0; ok && i < 4; ++i) ok = ParseNumber(parts[i], v[i]);
    if (!ok || !(v[2] > 0) || !(v[3] > 0))
        throw ParseError("Safe area '" + text + "' is not x,y,width,height in pixels from the bottom-left (for example 0,80,1080,2180).");
    return {v[0], v[1], v[2], v[3]};
}

}  // namespace Engine
