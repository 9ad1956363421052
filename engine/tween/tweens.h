#pragma once
// Creating tweens. Every creator returns a playing Tween tied to a target: the tween ends without
// callbacks once the target is destroyed. Other modules add their own tweens (anchored positions,
// canvas-group alpha, colours of their components) with Tweens::To and a getter/setter pair.
//
//   Tweens::To<T>(target, get, set, end, seconds)   float, Vec2, Vec3, Color, Quat
//   Tweens::Move / MoveLocal / MoveLocalY          world and local position
//   Tweens::ScaleLocal                             local scale
//   Tweens::Rotate / RotateLocal                   to a rotation (shortest arc)
//   Tweens::RotateAtSpeed                          to a rotation at degrees per second
//   Tweens::CreateSequence, Tweens::KillTweensOf
// Durations are seconds of game time unless the tween is set to real time; 0 completes on the first
// update with the end value.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/transform.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace Engine {

class Runtime;

/// The per-runtime service that advances tweens in FramePhase::Tweens.
class TweenRunner {
public:
    explicit TweenRunner(Runtime& runtime);
    ~TweenRunner();
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    /// The current runtime's runner (created on first use).
    static TweenRunner& Current();

    /// Starts driving `core` from the next Tweens stage; returns its handle.
    void Add(std::shared_ptr<Detail::TweenCore> core);
    /// Advances every playing tween by the frame's game (or real) delta.
    void Update(float gameDelta, float realDelta);
    /// Kills the tweens whose target is `target` (with `complete`: jumping to their end). Returns how many.
    int KillTweensOf(const Object* target, bool complete = false);
    /// Tweens and sequences being driven (not counting tweens inside sequences).
    std::size_t ActiveCount() const;

private:
    Runtime& _runtime;
    std::vector<std::shared_ptr<Detail::TweenCore>> _tweens;
    std::uint64_t _handler = 0;
};

class Tweens {
public:
    /// Drives a value from get() (read when the tween starts) to `end` through `set`. `target` may
    /// be null (an untargeted tween); a non-null one ends the tween when destroyed.
    template <class T>
    static Tween To(const Object* target, std::function<T()> get, std::function<void(const T&)> set, T end, float seconds) {
        if (!get) throw ArgumentNullError("get");
        if (!set) throw ArgumentNullError("set");
        CheckDuration(seconds);
        auto core = std::make_shared<Detail::ValueTween<T>>(std::move(get), std::move(set), std::move(end));
        core->duration = seconds;
        if (target) core->target = target->Id();
        TweenRunner::Current().Add(core);
        return Tween(core);
    }
    /// A float from `from` to `to`, handed to `onValue` at each update.
    static Tween Value(const Object* target, float from, float to, float seconds, std::function<void(float)> onValue);

    static Tween Move(Transform* transform, const Vec3& worldPosition, float seconds);
    static Tween MoveLocal(Transform* transform, const Vec3& localPosition, float seconds);
    static Tween MoveLocalY(Transform* transform, float localY, float seconds);
    static Tween ScaleLocal(Transform* transform, const Vec3& localScale, float seconds);
    static Tween Rotate(Transform* transform, const Quat& worldRotation, float seconds);
    static Tween RotateLocal(Transform* transform, const Quat& localRotation, float seconds);
    /// Turns to `worldRotation` (`local`: local rotation) at `degreesPerSecond` (> 0); the duration is
    /// the angle still to turn when the tween starts divided by the speed.
    static Tween RotateAtSpeed(Transform* transform, const Quat& rotation, float degreesPerSecond, bool local = false);

    static Sequence CreateSequence();
    static int KillTweensOf(const Object* target, bool complete = false) { return TweenRunner::Current().KillTweensOf(target, complete); }

private:
    static void CheckDuration(float seconds);
};

}  // namespace Engine
