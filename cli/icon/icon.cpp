#include "cli/icon/icon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/errors.h"

namespace Quorrin::Cli {
namespace {

struct Rgba {
    float r, g, b, a;
};

// Coverage tests in unit coordinates: x to the right, y downward, the picture spans 0..1.
bool InRoundedSquare(float x, float y, float inset, float radius) {
    const float lo = inset + radius, hi = 1 - inset - radius;
    const float dx = std::max({lo - x, 0.0f, x - hi}), dy = std::max({lo - y, 0.0f, y - hi});
    return x >= inset && x <= 1 - inset && y >= inset && y <= 1 - inset && dx * dx + dy * dy <= radius * radius;
}
bool InCircle(float x, float y, float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }
bool InRing(float x, float y, float cx, float cy, float r, float width) {
    const float d = std::hypot(x - cx, y - cy);
    return std::fabs(d - r) <= width / 2;
}
// The segment from (ax, ay) to (bx, by), `width` across.
bool InBar(float x, float y, float ax, float ay, float bx, float by, float width) {
    const float vx = bx - ax, vy = by - ay;
    const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    return std::hypot(x - (ax + t * vx), y - (ay + t * vy)) <= width / 2;
}
// The tower's base: a trapezoid narrowing upward.
bool InBase(float x, float y) {
    constexpr float top = 0.60f, bottom = 0.82f, topHalf = 0.13f, bottomHalf = 0.21f;
    if (y < top || y > bottom) return false;
    const float half = topHalf + (bottomHalf - topHalf) * (y - top) / (bottom - top);
    return std::fabs(x - 0.5f) <= half;
}

// Painter's order: later layers cover earlier ones.
Rgba Sample(float x, float y) {
    const Rgba clear{0, 0, 0, 0};
    if (!InRoundedSquare(x, y, 0.03f, 0.2f)) return clear;
    // The badge: a vertical gradient from teal to a deep blue-green.
    Rgba c{0.13f + (0.06f - 0.13f) * y, 0.42f + (0.2f - 0.42f) * y, 0.48f + (0.26f - 0.48f) * y, 1};
    auto over = [&c](Rgba top) {
        c = {c.r + (top.r - c.r) * top.a, c.g + (top.g - c.g) * top.a, c.b + (top.b - c.b) * top.a, 1};
    };
    const Rgba ring{0.62f, 0.9f, 0.88f, 0.45f}, tower{0.95f, 0.93f, 0.88f, 1}, shade{0.78f, 0.76f, 0.7f, 1};
    const Rgba bot{0.9f, 0.28f, 0.24f, 1}, flash{1.0f, 0.62f, 0.2f, 1};
    constexpr float cx = 0.5f, cy = 0.56f;
    if (InRing(x, y, cx, cy, 0.36f, 0.03f)) over(ring);
    if (InCircle(x, y, 0.86f, 0.24f, 0.055f)) over(bot);  // outside the ring, the target
    if (InCircle(x, y, 0.15f, 0.86f, 0.04f)) over(bot);
    if (InBase(x, y)) over(x < cx ? tower : shade);
    // The barrel points from the turret toward the target at the upper right.
    constexpr float muzzleX = cx + 0.24f, muzzleY = cy - 0.2f;
    if (InBar(x, y, cx, cy, muzzleX, muzzleY, 0.085f)) over(tower);
    if (InCircle(x, y, cx, cy, 0.15f)) over(InCircle(x, y, cx - 0.03f, cy - 0.03f, 0.12f) ? tower : shade);
    if (InCircle(x, y, muzzleX + 0.035f, muzzleY - 0.03f, 0.045f)) over(flash);
    return c;
}

}  // namespace

Engine::IconPixels DrawIcon(int size) {
    if (size < 16) throw Engine::ArgumentOutOfRangeError("size", "An icon is at least 16 pixels across.");
    constexpr int kSub = 4;  // samples per pixel along each axis: smooth edges at small sizes
    Engine::IconPixels icon;
    icon.width = icon.height = size;
    icon.rgba.resize(std::size_t(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const Rgba s = Sample((px + (sx + 0.5f) / kSub) / size, (py + (sy + 0.5f) / kSub) / size);
                    r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;  // premultiplied, so edges do not darken
                }
            std::uint8_t* out = &icon.rgba[(std::size_t(py) * size + px) * 4];
            const float n = kSub * kSub;
            out[3] = static_cast<std::uint8_t>(std::lround(255 * a / n));
            if (a > 0) {
                out[0] = static_cast<std::uint8_t>(std::lround(255 * std::clamp(r / a, 0.0f, 1.0f)));
                out[1] = static_cast<std::uint8_t>(std::lround(255 * std::clamp(g / a, 0.0f, 1.0f)));
                out[2] = static_cast<std::uint8_t>(std::lround(255 * std::clamp(b / a, 0.0f, 1.0f)));
            }
        }
    return icon;
}

}  // namespace Quorrin::Cli
