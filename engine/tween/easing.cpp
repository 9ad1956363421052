/*
 * Turns a linear progress into an eased one with tweeny's curve formulas. Evaluate is the way in:
 * it answers the two ends itself and passes only values strictly between 0 and 1 to Curve, which
 * picks the formula. The reflection table gives each curve a name, so a new curve has to be added
 * to the enum, the switch and the table.
 */
#include "engine/tween/easing.h"

#include <cstdint>  // tweeny's headers need it first
#include <tweeny/tweeny.h>

namespace Engine {
namespace {
using E = tweeny::easing;

// Each formula interpolates from a start to an end value; with 0 and 1 the result is the eased
// fraction itself. At p = 0.5, InQuad gives 0.25, OutQuad 0.75 and InOutQuad 0.5. The bounds are
// floats because tweeny returns their type, and an integer would lose the fraction.
float Curve(Ease ease, float p) {
    switch (ease) {
        case Ease::Linear: return E::linear.run(p, 0.0f, 1.0f);
        case Ease::InQuad: return E::quadraticIn.run(p, 0.0f, 1.0f);
        case Ease::OutQuad: return E::quadraticOut.run(p, 0.0f, 1.0f);
        case Ease::InOutQuad: return E::quadraticInOut.run(p, 0.0f, 1.0f);
        case Ease::InCubic: return E::cubicIn.run(p, 0.0f, 1.0f);
        case Ease::OutCubic: return E::cubicOut.run(p, 0.0f, 1.0f);
        case Ease::InOutCubic: return E::cubicInOut.run(p, 0.0f, 1.0f);
        case Ease::InQuart: return E::quarticIn.run(p, 0.0f, 1.0f);
        case Ease::OutQuart: return E::quarticOut.run(p, 0.0f, 1.0f);
        case Ease::InOutQuart: return E::quarticInOut.run(p, 0.0f, 1.0f);
        case Ease::InQuint: return E::quinticIn.run(p, 0.0f, 1.0f);
        case Ease::OutQuint: return E::quinticOut.run(p, 0.0f, 1.0f);
        case Ease::InOutQuint: return E::quinticInOut.run(p, 0.0f, 1.0f);
        case Ease::InSine: return E::sinusoidalIn.run(p, 0.0f, 1.0f);
        case Ease::OutSine: return E::sinusoidalOut.run(p, 0.0f, 1.0f);
        case Ease::InOutSine: return E::sinusoidalInOut.run(p, 0.0f, 1.0f);
        case Ease::InExpo: return E::exponentialIn.run(p, 0.0f, 1.0f);
        case Ease::OutExpo: return E::exponentialOut.run(p, 0.0f, 1.0f);
        case Ease::InOutExpo: return E::exponentialInOut.run(p, 0.0f, 1.0f);
        case Ease::InCirc: return E::circularIn.run(p, 0.0f, 1.0f);
        case Ease::OutCirc: return E::circularOut.run(p, 0.0f, 1.0f);
        case Ease::InOutCirc: return E::circularInOut.run(p, 0.0f, 1.0f);
        case Ease::InBounce: return E::bounceIn.run(p, 0.0f, 1.0f);
        case Ease::OutBounce: return E::bounceOut.run(p, 0.0f, 1.0f);
        case Ease::InOutBounce: return E::bounceInOut.run(p, 0.0f, 1.0f);
        // Back curves leave the 0 to 1 range: InBack at 0.5 gives about -0.088. The result is not
        // clamped, so code that interpolates with it must cope with values outside the range.
        case Ease::InBack: return E::backIn.run(p, 0.0f, 1.0f);
        case Ease::OutBack: return E::backOut.run(p, 0.0f, 1.0f);
        case Ease::InOutBack: return E::backInOut.run(p, 0.0f, 1.0f);
        case Ease::InElastic: return E::elasticIn.run(p, 0.0f, 1.0f);
        case Ease::OutElastic: return E::elasticOut.run(p, 0.0f, 1.0f);
        case Ease::InOutElastic: return E::elasticInOut.run(p, 0.0f, 1.0f);
    }
    // Reached only by a number cast to Ease that matches no enumerator. The switch has no default,
    // which lets a compiler warn when a new curve is not handled.
    throw ArgumentOutOfRangeError("ease", "Unknown easing curve.");
}
}  // namespace

// The table is kept by hand in the order of the enum, with each text spelled like its enumerator.
ENGINE_ENUM(Ease) {
    ReflectEnum<Ease>(
        {
            {"Linear", Ease::Linear},
            {"InQuad", Ease::InQuad},
            {"OutQuad", Ease::OutQuad},
            {"InOutQuad", Ease::InOutQuad},
            {"InCubic", Ease::InCubic},
            {"OutCubic", Ease::OutCubic},
            {"InOutCubic", Ease::InOutCubic},
            {"InQuart", Ease::InQuart},
            {"OutQuart", Ease::OutQuart},
            {"InOutQuart", Ease::InOutQuart},
            {"InQuint", Ease::InQuint},
            {"OutQuint", Ease::OutQuint},
            {"InOutQuint", Ease::InOutQuint},
            {"InSine", Ease::InSine},
            {"OutSine", Ease::OutSine},
            {"InOutSine", Ease::InOutSine},
            {"InExpo", Ease::InExpo},
            {"OutExpo", Ease::OutExpo},
            {"InOutExpo", Ease::InOutExpo},
            {"InCirc", Ease::InCirc},
            {"OutCirc", Ease::OutCirc},
            {"InOutCirc", Ease::InOutCirc},
            {"InBounce", Ease::InBounce},
            {"OutBounce", Ease::OutBounce},
            {"InOutBounce", Ease::InOutBounce},
            {"InBack", Ease::InBack},
            {"OutBack", Ease::OutBack},
            {"InOutBack", Ease::InOutBack},
            {"InElastic", Ease::InElastic},
            {"OutElastic", Ease::OutElastic},
            {"InOutElastic", Ease::InOutElastic},
        },
        "Engine.Ease");
}

// The negated comparison also catches NaN, which gives 0 instead of passing through the formula.
float Evaluate(Ease ease, float t) {
    // The ends are pinned: several curves (exponential ones) miss them by a little.
    if (!(t > 0)) return 0;
    // Both ends return before ease is looked at, so an unknown curve throws only for t between
    // them.
    if (t >= 1) return 1;
    return Curve(ease, t);
}

}  // namespace Engine
