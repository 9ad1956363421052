#pragma once
// Easing curves: a normalised progress (0..1) mapped to an eased progress. 0 maps to 0 and 1 to 1;
// back and elastic curves overshoot in between.

#include "engine/core/reflection.h"

namespace Engine {

enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBounce, OutBounce, InOutBounce,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
};
ENGINE_REFLECTED_ENUM(Ease)

/// The eased progress of `t` (clamped to 0..1); exactly 0 at 0 and exactly 1 at 1.
float Evaluate(Ease ease, float t);

}  // namespace Engine
