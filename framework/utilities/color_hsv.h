#pragma once
// A colour as hue, saturation, value and alpha, convertible to and from the engine's RGBA colour.
// Deliberately outside every namespace, like the engine-wide value types it stands beside.

#include "engine/core/math.h"

struct ColorHSV {
    float h = 0;  ///< hue in degrees; 0 ≤ h < 360 for converted colours (−1 for black, NaN for greys)
    float s = 0;  ///< saturation 0 … 1
    float v = 0;  ///< value 0 … 1
    float a = 1;  ///< alpha 0 … 1

    constexpr ColorHSV() = default;
    constexpr ColorHSV(float _h, float _s, float _v, float _a) : h(_h), s(_s), v(_v), a(_a) {}
    constexpr ColorHSV(float _h, float _s, float _v) : h(_h), s(_s), v(_v), a(1) {}
    /// RGBtoHSV(rgb).
    ColorHSV(const Engine::Color& rgb) : ColorHSV(RGBtoHSV(rgb)) {}

    /// HSVtoRGB(*this).
    operator Engine::Color() const { return HSVtoRGB(*this); }

    /// Hues outside 0 … 360 are not wrapped: every sector past the fifth reads as the sixth.
    static Engine::Color HSVtoRGB(const ColorHSV& hsv);
    static ColorHSV RGBtoHSV(const Engine::Color& rgb);
};
