/*
 * Describes the clip record and its enums to reflection by name, and holds the two stateless
 * helpers that give a clip's curve value and axis.
 */
#include "engine/animation/animator_clip.h"

#include <cmath>

#include "engine/core/reflection.h"
#include "engine/core/transform.h"

namespace Engine {

ENGINE_ENUM(AnimatorChannel) {
    ReflectEnum<AnimatorChannel>({{"Scale", AnimatorChannel::Scale},
                                  {"Rotate", AnimatorChannel::Rotate},
                                  {"Move", AnimatorChannel::Move}});
}
ENGINE_ENUM(AnimatorCurve) {
    ReflectEnum<AnimatorCurve>({{"Punch", AnimatorCurve::Punch},
                                {"Wave", AnimatorCurve::Wave},
                                {"Linear", AnimatorCurve::Linear},
                                {"Hold", AnimatorCurve::Hold}});
}

ENGINE_RECORD(AnimatorClip, "Engine.AnimatorClip") {
    r.Field("name", &AnimatorClip::name)
        .Field("parameter", &AnimatorClip::parameter)
        .Field("channel", &AnimatorClip::channel)
        .Field("curve", &AnimatorClip::curve)
        .Field("duration", &AnimatorClip::duration)
        .Field("amplitude", &AnimatorClip::amplitude)
        .Field("axis", &AnimatorClip::axis)
        .Field("target", &AnimatorClip::target);
}

// At p = 0.5 Punch peaks at 1; Wave reaches 1 at 0.25 and -1 at 0.75; Hold at 0.25 gives 0.0625 *
// 2.5, about 0.156.
float EvaluateCurve(AnimatorCurve curve, float p) {
    p = Clamp01(p);
    switch (curve) {
        case AnimatorCurve::Punch: return std::sin(kPi * p);
        case AnimatorCurve::Wave: return std::sin(2 * kPi * p);
        case AnimatorCurve::Linear: return p;
        case AnimatorCurve::Hold: return p * p * (3 - 2 * p);
    }
    return 0;
}

Vec3 EffectiveAxis(const AnimatorClip& clip) {
    // The limit is on the squared length, so an axis shorter than about 0.000001 counts as unset.
    // A set axis is returned without normalising, because for Scale its components are weights:
    // (1,0,0) stretches x alone.
    if (clip.axis.SqrLength() > 1e-12f) return clip.axis;
    switch (clip.channel) {
        case AnimatorChannel::Scale: return Vec3::One();
        case AnimatorChannel::Rotate: return Vec3::Right();
        case AnimatorChannel::Move: return Vec3::Up();
    }
    return Vec3::One();
}

}  // namespace Engine
