#pragma once
// The procedural clips an animator plays: one record per clip, declared in the template. A clip moves
// one channel (scale, rotation or position) of one transform along a curve of a given length.

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflected.h"

namespace Engine {

class Transform;

/// Which part of the target transform a clip offsets.
enum class AnimatorChannel {
    Scale,   ///< local scale multiplied by 1 + amplitude × curve on each axis weight
    Rotate,  ///< local rotation turned by amplitude × curve degrees about the axis (in the object's own frame)
    Move,    ///< local position moved by amplitude × curve units along the axis
};
ENGINE_REFLECTED_ENUM(AnimatorChannel)

/// The shape of one cycle, as a function of progress p in [0, 1].
enum class AnimatorCurve {
    Punch,   ///< sin(πp): out and back (a scale punch, a recoil tilt, a hop)
    Wave,    ///< sin(2πp): one way, back, the other way, back (a bob, a sway)
    Linear,  ///< p: a steady turn; meant for whole turns (amplitude 360), it snaps back at the end
    Hold,    ///< smoothstep ramp to full that stays (a death tilt); under a boolean it ramps back when false
};
ENGINE_REFLECTED_ENUM(AnimatorCurve)

/// One clip. A trigger named `parameter` plays it once from the start; a boolean named `parameter`
/// repeats it while true, and the cycle in progress finishes once the boolean turns false.
struct AnimatorClip {
    ENGINE_REFLECTED_RECORD(AnimatorClip)
    std::string name;                       ///< for IsClipPlaying and messages
    std::string parameter;                  ///< trigger or boolean that starts it
    AnimatorChannel channel = AnimatorChannel::Scale;
    AnimatorCurve curve = AnimatorCurve::Punch;
    float duration = 0.25f;                 ///< seconds of game time per cycle (ramp time for Hold); > 0
    float amplitude = 0.2f;                 ///< scale fraction, degrees or units, by channel
    Vec3 axis;                              ///< zero: (1,1,1) for Scale, +X for Rotate, +Y for Move
    Handle<Transform> target;               ///< unset: the animator's own transform
};

/// The curve's value at progress p (clamped to [0, 1]).
float EvaluateCurve(AnimatorCurve curve, float p);
/// The clip's axis, with the channel's default in place of the zero vector.
Vec3 EffectiveAxis(const AnimatorClip& clip);

}  // namespace Engine
