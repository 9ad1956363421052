#pragma once
// Scales a screen-space canvas so that a layout authored for a reference resolution fits every
// screen: with ScaleWithScreenSize the factor blends the width and height ratios logarithmically
// (match 0 = follow width, 1 = follow height), so a 1080x1920 layout on 1080x2340 keeps its width.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/reflection.h"

namespace Engine {

enum class CanvasScaleMode {
    ConstantPixelSize,   ///< the fixed scale factor
    ScaleWithScreenSize, ///< from the reference resolution and the match
};
ENGINE_REFLECTED_ENUM(CanvasScaleMode)

class CanvasScaler : public Behaviour {
    ENGINE_REFLECTED(CanvasScaler)
public:
    CanvasScaleMode ScaleMode() const { return _scaleMode; }
    void SetScaleMode(CanvasScaleMode mode) { _scaleMode = mode; }
    /// Pixels of the screen the layout was made for; both components must be positive.
    Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 resolution);
    /// 0 matches the width, 1 the height; clamped to 0..1.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match) { _match = Clamp01(match); }
    /// Used in ConstantPixelSize mode; must be positive.
    float ConstantScaleFactor() const { return _constantScaleFactor; }
    void SetConstantScaleFactor(float factor);

    /// The factor for a screen of the given size in pixels.
    float ScaleFactorFor(float screenWidth, float screenHeight) const;
    /// The factor for the current screen.
    float ScaleFactor() const;

private:
    CanvasScaleMode _scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 _referenceResolution{1080, 1920};
    float _match = 0;
    float _constantScaleFactor = 1;
};

}  // namespace Engine
