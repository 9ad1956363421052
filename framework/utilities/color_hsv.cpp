/*
 * Converts between RGBA and HSV by dividing the hue circle into six sectors of 60 degrees.
 */
#include "framework/utilities/color_hsv.h"

#include <algorithm>
#include <cmath>

Engine::Color ColorHSV::HSVtoRGB(const ColorHSV& hsv) {
    const float v = hsv.v;
    // Greys leave before the hue is read, so the NaN or -1 that RGBtoHSV gives them does no harm.
    if (hsv.s == 0) return {v, v, v, hsv.a};
    // For hue 90 with s = v = 1, sector is 1.5, so i = 1, f = 0.5 and the result is (0.5, 1, 0).
    const float sector = hsv.h / 60.0f;
    const float i = std::floor(sector);
    const float f = sector - i;
    const float p = v * (1 - hsv.s);
    const float q = v * (1 - hsv.s * f);
    const float t = v * (1 - hsv.s * (1 - f));
    // Compared as floats: a huge or non-finite hue must not go through an int conversion.
    if (i == 0) return {v, t, p, hsv.a};
    if (i == 1) return {q, v, p, hsv.a};
    if (i == 2) return {p, v, t, hsv.a};
    if (i == 3) return {p, q, v, hsv.a};
    if (i == 4) return {t, p, v, hsv.a};
    return {v, p, q, hsv.a};
}

ColorHSV ColorHSV::RGBtoHSV(const Engine::Color& rgb) {
    const float max = std::max({rgb.r, rgb.g, rgb.b});
    const float min = std::min({rgb.r, rgb.g, rgb.b});
    const float d = max - min;
    float h;
    if (rgb.r == max) h = (rgb.g - rgb.b) / d;
    else if (rgb.g == max) h = 2 + (rgb.b - rgb.r) / d;
    else h = 4 + (rgb.r - rgb.g) / d;
    ColorHSV out;
    if (max == 0) {
        out.h = -1;
        out.s = 0;
    } else {
        h *= 60;
        // Red-dominant colours with more blue than green come out negative: (1, 0, 0.5) gives -30,
        // stored as 330.
        if (h < 0) h += 360;
        out.h = h;
        out.s = d / max;
    }
    out.v = max;
    out.a = rgb.a;
    return out;
}
