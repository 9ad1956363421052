/*
 * Computes how many screen pixels one canvas unit covers, either as a fixed factor or from the
 * screen size against the reference resolution. The setters reject sizes and factors that are not
 * positive, and the computation falls back to 1 when it meets one.
 */
#include "engine/ui/canvas_scaler.h"

#include <cmath>

#include "engine/platform/input.h"

namespace Engine {

ENGINE_ENUM(CanvasScaleMode) {
    ReflectEnum<CanvasScaleMode>({{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                  {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}},
                                 "Engine.UI.CanvasScaleMode");
}

ENGINE_REFLECT(CanvasScaler, "Engine.UI.CanvasScaler") {
    r.Base<Behaviour>()
        .Field("scaleMode", &CanvasScaler::_scaleMode)
        .Field("referenceResolution", &CanvasScaler::_referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::_match)
        .Field("scaleFactor", &CanvasScaler::_constantScaleFactor);
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) {
    // The negated comparisons also reject NaN.
    if (!(resolution.x > 0) || !(resolution.y > 0)) throw ArgumentOutOfRangeError("resolution", "Both sides must be positive.");
    _referenceResolution = resolution;
}

void CanvasScaler::SetConstantScaleFactor(float factor) {
    if (!(factor > 0)) throw ArgumentOutOfRangeError("factor", "The scale factor must be positive.");
    _constantScaleFactor = factor;
}

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    // The reflected fields are bound straight to the members, so a value may arrive without
    // passing the setter's check.
    if (_scaleMode == CanvasScaleMode::ConstantPixelSize) return _constantScaleFactor > 0 ? _constantScaleFactor : 1;
    // A zero or negative side would give the logarithms below no usable ratio.
    if (!(screenWidth > 0) || !(screenHeight > 0) || !(_referenceResolution.x > 0) || !(_referenceResolution.y > 0)) return 1;
    // Blending in log space makes a match of 0.5 treat halving the width like doubling the height.
    const float logW = std::log2(screenWidth / _referenceResolution.x);
    const float logH = std::log2(screenHeight / _referenceResolution.y);
    // With the 1080x1920 reference, a 540x3840 screen gives logs of -1 and 1: match 0 yields 0.5,
    // match 1 yields 2, and 0.5 yields 1.
    return std::exp2(Lerp(logW, logH, Clamp01(_match)));
}

float CanvasScaler::ScaleFactor() const { return ScaleFactorFor(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())); }

}  // namespace Engine
