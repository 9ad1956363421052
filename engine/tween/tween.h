#pragma once
// One tween: a value driven from its value at the tween's start to an end value over a duration,
// through a getter and a setter, tied to a target Object. A destroyed target ends the tween without
// callbacks. Time counts from the frame the tween is created in; the Tweens stage of the main loop
// advances it (game time, or real time after SetRealtime()). Create tweens with engine/tween/tweens.h.

#include <cmath>
#include <functional>
#include <memory>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/reflected.h"
#include "engine/tween/easing.h"

namespace Engine {

enum class LoopType { Restart, Yoyo };
ENGINE_REFLECTED_ENUM(LoopType)

class Sequence;

namespace Detail {

class SequenceCore;

/// What every tween and sequence shares: timing, easing, loops, state and callbacks.
class TweenCore {
public:
    enum class State { Active, Completed, Killed };
    virtual ~TweenCore() = default;

    /// Moves the tween to `elapsed` seconds since its creation; false once it is no longer active.
    virtual bool Goto(double elapsed);
    /// Ends the tween. With `complete`, the value jumps to its end and OnComplete runs.
    virtual void Kill(bool complete);
    bool IsActive() const { return state == State::Active; }
    /// Seconds from the end of the delay to the end of the last loop (infinite loops: one loop).
    double Span() const { return duration * (loops > 0 ? loops : 1); }

    float delay = 0;
    float duration = 0;
    float speed = 0;  ///< > 0: the duration is distance / speed, measured when the tween starts
    Ease ease = Ease::OutQuad;
    int loops = 1;    ///< -1: forever
    LoopType loopType = LoopType::Restart;
    bool realtime = false;
    bool paused = false;
    State state = State::Active;
    double elapsed = 0;
    bool started = false;
    ObjectId target;
    SequenceCore* parent = nullptr;  ///< set while a sequence drives this tween
    std::function<void()> onUpdate;
    std::function<void()> onComplete;

protected:
    enum class Exact { None, From, To };
    /// Captures the start value; may set `duration` from `speed`.
    virtual void Begin() {}
    /// Writes the value at eased progress `eased` (`exact` pins the end values).
    virtual void Apply(float eased, Exact exact) = 0;
    /// Distance between start and end, for speed-based tweens.
    virtual float Distance() const { return 0; }
    bool TargetAlive() const { return target.index == 0 || Object::Resolve(target) != nullptr; }

    void Finish();
};

/// How a value type is interpolated and measured.
template <class T> struct TweenValue;
template <> struct TweenValue<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Distance(float a, float b) { return std::fabs(b - a); }
};
template <> struct TweenValue<Vec2> {
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    static float Distance(Vec2 a, Vec2 b) { return Vec2::Distance(a, b); }
};
template <> struct TweenValue<Vec3> {
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
    static float Distance(const Vec3& a, const Vec3& b) { return Vec3::Distance(a, b); }
};
template <> struct TweenValue<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t}; }
    static float Distance(const Color& a, const Color& b) {
        return std::fmax(std::fmax(std::fabs(b.r - a.r), std::fabs(b.g - a.g)), std::fmax(std::fabs(b.b - a.b), std::fabs(b.a - a.a)));
    }
};
template <> struct TweenValue<Quat> {
    static Quat Lerp(const Quat& a, const Quat& b, float t);  ///< shortest arc; overshooting curves extrapolate
    static float Distance(const Quat& a, const Quat& b) { return Quat::Angle(a, b); }  ///< degrees
};

template <class T>
class ValueTween final : public TweenCore {
public:
    ValueTween(std::function<T()> get, std::function<void(const T&)> set, T end)
        : _get(std::move(get)), _set(std::move(set)), _to(std::move(end)) {}

protected:
    void Begin() override {
        _from = _get();
        if (speed > 0) duration = Distance() / speed;
    }
    void Apply(float eased, Exact exact) override {
        if (exact == Exact::To) _set(_to);
        else if (exact == Exact::From) _set(_from);
        else _set(TweenValue<T>::Lerp(_from, _to, eased));
    }
    float Distance() const override { return TweenValue<T>::Distance(_from, _to); }

private:
    std::function<T()> _get;
    std::function<void(const T&)> _set;
    T _from{};
    T _to;
};

}  // namespace Detail

/// A handle to a tween; copies refer to the same tween. An empty handle (default) is inactive, and
/// Kill on it does nothing; setting anything on it throws NullReferenceError.
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<Detail::TweenCore> core) : _core(std::move(core)) {}

    /// Seconds (game or real, as the tween runs) before it starts; the start value is read then.
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease);
    /// Runs on real time, ignoring the time scale.
    Tween& SetRealtime(bool realtime = true);
    /// `count` loops (-1: forever); Yoyo runs every second loop backwards.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    /// Runs after each update of the value.
    Tween& OnUpdate(std::function<void()> fn);
    /// Runs once, when the tween reaches its end (not when killed or when its target is destroyed).
    Tween& OnComplete(std::function<void()> fn);

    /// Ends the tween; with `complete` it first jumps to the end and runs OnComplete.
    void Kill(bool complete = false) const;
    void Pause() const;
    void Play() const;
    /// Neither completed nor killed (nor ended by its target's destruction).
    bool IsActive() const { return _core && _core->IsActive(); }
    /// Active and not paused.
    bool IsPlaying() const { return IsActive() && !_core->paused; }
    /// Seconds from creation to the end: delay + duration x loops (speed-based: known once started).
    float Duration() const;
    explicit operator bool() const { return _core != nullptr; }
    const std::shared_ptr<Detail::TweenCore>& Core() const { return _core; }

private:
    Detail::TweenCore& Checked() const;
    std::shared_ptr<Detail::TweenCore> _core;
};

}  // namespace Engine
