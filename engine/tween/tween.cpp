/*
 * Moves a single tween along its clock and manages how it ends. Goto turns elapsed time into a
 * loop cycle and a position within it, eases that position and hands it to Apply; Begin runs once,
 * when the delay is over. A tween ends as Completed through Finish or as Killed, and neither state
 * is left again here. Tween is a thin handle that checks for an empty core.
 */
#include "engine/tween/tween.h"

#include "engine/core/errors.h"
#include "engine/core/reflection.h"
#include "engine/tween/sequence.h"

namespace Engine {

ENGINE_ENUM(LoopType) {
    ReflectEnum<LoopType>({{"Restart", LoopType::Restart}, {"Yoyo", LoopType::Yoyo}}, "Engine.LoopType");
}

namespace Detail {

Quat TweenValue<Quat>::Lerp(const Quat& a, const Quat& b, float t) {
    if (t >= 0 && t <= 1) return Quat::Slerp(a, b, t);
    // Overshoot (back, elastic): continue the same arc beyond its ends.
    Quat delta = b * a.Inverse();
    // A quaternion and its negative are the same rotation; the one with w >= 0 turns by at most
    // 180 degrees, so the overshoot follows the short arc.
    if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
    const float angle = 2 * std::acos(Clamp(delta.w, -1, 1)) * kRad2Deg;
    const float s = std::sqrt(std::fmax(0.0f, 1 - delta.w * delta.w));
    // s is the sine of half the angle. Near zero the two rotations coincide and there is no axis
    // to divide out.
    if (s < 1e-6f) return b;
    const Vec3 axis{delta.x / s, delta.y / s, delta.z / s};
    return (Quat::AngleAxis(angle * t, axis) * a).Normalized();
}

bool TweenCore::Goto(double to) {
    if (state != State::Active) return false;
    if (!TargetAlive()) {
        state = State::Killed;  // the target is gone: no callbacks
        return false;
    }
    elapsed = to;
    if (elapsed < delay) return true;
    if (!started) {
        started = true;
        Begin();
        if (state != State::Active) return false;
    }
    const double local = elapsed - delay;
    bool finished = false;
    double t = 1;
    long long cycle = 0;
    if (duration <= 0) {
        finished = true;
        cycle = loops > 0 ? loops - 1 : 0;
    } else {
        // With a duration of 2 and local at 2.5, cycles is 1.25: cycle 1, t 0.25. Under Yoyo odd
        // cycles run backwards, so the eased input is 0.75. Two Yoyo loops finish on cycle 1,
        // hence at From.
        const double cycles = local / duration;
        if (loops > 0 && cycles >= loops) {
            finished = true;
            cycle = loops - 1;
        } else {
            cycle = static_cast<long long>(std::floor(cycles));
            t = cycles - static_cast<double>(cycle);
        }
    }
    const bool backwards = loopType == LoopType::Yoyo && (cycle % 2) == 1;
    if (finished) Apply(1, backwards ? Exact::From : Exact::To);
    else Apply(Evaluate(ease, static_cast<float>(backwards ? 1 - t : t)), Exact::None);
    if (onUpdate) onUpdate();
    if (finished && state == State::Active) Finish();
    return state == State::Active;
}

void TweenCore::Finish() {
    state = State::Completed;
    // Moved out before the call, so the handler runs at most once and may set a new one on the
    // same tween.
    auto fn = std::move(onComplete);
    onComplete = nullptr;
    if (fn) fn();
}

void TweenCore::Kill(bool complete) {
    if (state != State::Active) return;
    // A tween killed during its delay has not begun, so Begin must run before the end value is
    // applied.
    if (complete && TargetAlive()) {
        if (!started) {
            started = true;
            Begin();
        }
        Apply(1, Exact::To);
        if (state == State::Active) Finish();
        return;
    }
    state = State::Killed;
}

}  // namespace Detail

Detail::TweenCore& Tween::Checked() const {
    if (!_core) throw NullReferenceError("This tween handle is empty.");
    return *_core;
}

Tween& Tween::SetDelay(float seconds) {
    if (!(seconds >= 0)) throw ArgumentOutOfRangeError("seconds", "A tween delay cannot be negative.");
    Checked().delay = seconds;
    return *this;
}
Tween& Tween::SetEase(Ease ease) {
    Checked().ease = ease;
    return *this;
}
Tween& Tween::SetRealtime(bool realtime) {
    Checked().realtime = realtime;
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    if (count == 0 || count < -1) throw ArgumentOutOfRangeError("count", "Loops are -1 (forever) or 1 and more.");
    Checked().loops = count;
    Checked().loopType = type;
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    Checked().onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    Checked().onComplete = std::move(fn);
    return *this;
}
void Tween::Kill(bool complete) const {
    if (_core) _core->Kill(complete);
}
void Tween::Pause() const { Checked().paused = true; }
void Tween::Play() const { Checked().paused = false; }
float Tween::Duration() const {
    auto& c = Checked();
    return static_cast<float>(c.delay + c.Span());
}

}  // namespace Engine
