#pragma once
// A stream of values that can be subscribed to, and the few operators the game uses. Streams are
// synchronous: an operator passes a value on inside the call that delivered it. Subscribing starts
// the stream for that subscriber only; disposing the returned token stops it.
//
// Operators (members of Observable, Signal, ReactiveValue and ReadOnlyReactiveValue):
//   First, FirstWhere(pred)     the first (matching) value, then completion
//   Where(pred), Skip(n)        filtering
//   Select(f)                   mapping to another value type
//   ThrottleFirst(seconds)      one value, then nothing for `seconds` of game (or real) time
//   DelayEach(seconds)          each value again after `seconds` (engine/reactive/streams.h)

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/core/disposable.h"
#include "engine/core/errors.h"
#include "engine/core/subscribers.h"
#include "engine/core/time.h"

namespace Engine {

/// What a subscriber receives: values, then at most one completion.
template <class T>
struct Observer {
    std::function<void(const T&)> next;
    std::function<void()> completed;  ///< optional
};

template <class T>
class Observable;

/// The operators, shared by every stream type through `AsObservable()`.
template <class Derived, class T>
class StreamOps {
public:
    Observable<T> First() const;
    Observable<T> FirstWhere(std::function<bool(const T&)> predicate) const;
    Observable<T> Where(std::function<bool(const T&)> predicate) const;
    /// Drops the first `count` values (count >= 0).
    Observable<T> Skip(int count) const;
    template <class F, class U = std::decay_t<std::invoke_result_t<F&, const T&>>>
    Observable<U> Select(F f) const;
    /// Passes a value, then drops every value until `seconds` have passed since it (game time unless
    /// `realtime`). Needs a runtime.
    Observable<T> ThrottleFirst(float seconds, bool realtime = false) const;
    /// Delivers each value again `seconds` later (game time unless `realtime`), in the update stage.
    /// Pending deliveries end with the subscription. Defined in engine/reactive/streams.h.
    Observable<T> DelayEach(float seconds, bool realtime = false) const;

private:
    Observable<T> Self() const { return static_cast<const Derived*>(this)->AsObservable(); }
};

template <class T>
class Observable : public StreamOps<Observable<T>, T> {
public:
    using ValueType = T;
    using SubscribeFn = std::function<Disposable(Observer<T>)>;

    /// A stream that never delivers anything.
    Observable() = default;
    explicit Observable(SubscribeFn subscribe) : _subscribe(std::move(subscribe)) {}

    Disposable Subscribe(Observer<T> observer) const {
        if (!_subscribe) return Disposable::Nothing();
        return _subscribe(std::move(observer));
    }
    /// `onNext` takes (const T&) or nothing.
    template <class F>
    Disposable Subscribe(F&& onNext) const {
        return Subscribe(Observer<T>{Detail::AdaptHandler<T>(std::forward<F>(onNext)), nullptr});
    }
    template <class F, class C>
    Disposable Subscribe(F&& onNext, C&& onCompleted) const {
        return Subscribe(Observer<T>{Detail::AdaptHandler<T>(std::forward<F>(onNext)), std::function<void()>(std::forward<C>(onCompleted))});
    }
    Observable AsObservable() const { return *this; }

private:
    SubscribeFn _subscribe;
};

namespace Detail {

/// Shared by operators that end their upstream from inside a delivery (First): the first value may
/// arrive before Subscribe has even returned the upstream token.
struct OnceState {
    Disposable upstream;
    bool done = false;
    void Finish() {
        done = true;
        Disposable d = std::move(upstream);
        upstream = {};
        d.Dispose();
    }
};

template <class T>
Observable<T> FirstMatching(Observable<T> source, std::function<bool(const T&)> predicate) {
    return Observable<T>([source = std::move(source), predicate = std::move(predicate)](Observer<T> o) {
        auto state = std::make_shared<OnceState>();
        auto observer = std::make_shared<Observer<T>>(std::move(o));
        Disposable up = source.Subscribe(Observer<T>{[state, observer, predicate](const T& v) {
            if (state->done || (predicate && !predicate(v))) return;
            state->Finish();
            if (observer->next) observer->next(v);
            if (observer->completed) observer->completed();
        }, nullptr});
        if (state->done) up.Dispose();
        else state->upstream = up;
        return Disposable::Create([state] { state->Finish(); });
    });
}

}  // namespace Detail

template <class D, class T>
Observable<T> StreamOps<D, T>::First() const {
    return Detail::FirstMatching<T>(Self(), nullptr);
}

template <class D, class T>
Observable<T> StreamOps<D, T>::FirstWhere(std::function<bool(const T&)> predicate) const {
    if (!predicate) throw ArgumentNullError("predicate");
    return Detail::FirstMatching<T>(Self(), std::move(predicate));
}

template <class D, class T>
Observable<T> StreamOps<D, T>::Where(std::function<bool(const T&)> predicate) const {
    if (!predicate) throw ArgumentNullError("predicate");
    return Observable<T>([source = Self(), predicate = std::move(predicate)](Observer<T> o) {
        auto next = std::move(o.next);
        return source.Subscribe(Observer<T>{[next, predicate](const T& v) {
            if (predicate(v) && next) next(v);
        }, std::move(o.completed)});
    });
}

template <class D, class T>
Observable<T> StreamOps<D, T>::Skip(int count) const {
    if (count < 0) throw ArgumentOutOfRangeError("count", "The number of values to skip cannot be negative.");
    return Observable<T>([source = Self(), count](Observer<T> o) {
        auto left = std::make_shared<int>(count);
        auto next = std::move(o.next);
        return source.Subscribe(Observer<T>{[next, left](const T& v) {
            if (*left > 0) { --*left; return; }
            if (next) next(v);
        }, std::move(o.completed)});
    });
}

template <class D, class T>
template <class F, class U>
Observable<U> StreamOps<D, T>::Select(F f) const {
    return Observable<U>([source = Self(), f = std::move(f)](Observer<U> o) {
        auto next = std::move(o.next);
        return source.Subscribe(Observer<T>{[next, f](const T& v) mutable {
            if (next) next(f(v));
        }, std::move(o.completed)});
    });
}

template <class D, class T>
Observable<T> StreamOps<D, T>::ThrottleFirst(float seconds, bool realtime) const {
    if (!(seconds >= 0)) throw ArgumentOutOfRangeError("seconds", "The throttle window cannot be negative.");
    return Observable<T>([source = Self(), seconds, realtime](Observer<T> o) {
        auto passedAt = std::make_shared<std::optional<double>>();
        auto next = std::move(o.next);
        return source.Subscribe(Observer<T>{[next, passedAt, seconds, realtime](const T& v) {
            const double now = realtime ? Time::RealtimeSinceStartup() : Time::GameTime();
            // The small tolerance absorbs the float frame deltas summed into the clocks.
            if (*passedAt && now + 1e-6 < **passedAt + seconds) return;
            *passedAt = now;
            if (next) next(v);
        }, std::move(o.completed)});
    });
}

}  // namespace Engine
