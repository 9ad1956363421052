#pragma once
// Awaiting the first value of a stream (Signal, ReactiveValue, any Observable) from a task:
//     Manager* m = co_await FirstValue(_newRegisteredManager, [](Manager* m) { return m != nullptr; }, token);
//     std::optional<int> v = co_await FirstValue(signal, token).NoThrow();   // empty when cancelled
// A ReactiveValue's current value is tested first, so an await it already satisfies does not suspend.
// The task resumes inside the delivery that produced the value (synchronously, within Fire/SetValue).

#include <optional>

#include "engine/async/task.h"
#include "engine/reactive/observable.h"

namespace Engine {
namespace Detail {

template <class T, bool NoThrowForm>
class FirstValueAwait : public CancelableAwait {
public:
    FirstValueAwait(Observable<T> source, std::function<bool(const T&)> predicate, CancellationToken t)
        : _source(std::move(source)), _predicate(std::move(predicate)) {
        token = std::move(t);
    }
    FirstValueAwait(const FirstValueAwait&) = delete;  // its subscription points at this object
    ~FirstValueAwait() { _subscription.Dispose(); }

    /// The form that gives an empty optional instead of throwing when cancelled.
    FirstValueAwait<T, true> NoThrow() && { return FirstValueAwait<T, true>(std::move(_source), std::move(_predicate), std::move(token)); }

    bool await_ready() {
        if (CanceledBeforeSuspending()) return true;
        _subscription = _source.Subscribe([this](const T& v) {
            if (_value || (_predicate && !_predicate(v))) return;
            _value = v;
            if (!waiter) return;  // delivered inside Subscribe: await_ready reports it
            _subscription.Dispose();
            Wake();  // this object may be gone once the task has resumed
        });
        if (_value) _subscription.Dispose();
        return _value.has_value();
    }
    template <EnginePromise P>
    void await_suspend(std::coroutine_handle<P> h) {
        waiter = h.promise().base;
        WatchToken([this] { _subscription.Dispose(); });
        waiter->Suspended();
    }
    auto await_resume() {
        noThrow = NoThrowForm;
        const bool got = Outcome();
        if constexpr (NoThrowForm) return got ? _value : std::optional<T>();
        else return *_value;
    }

private:
    Observable<T> _source;
    std::function<bool(const T&)> _predicate;
    std::optional<T> _value;
    Disposable _subscription;
};

template <class S>
using StreamValue = typename decltype(std::declval<const S&>().AsObservable())::ValueType;

}  // namespace Detail

/// The first value `stream` delivers from now on (a ReactiveValue's current value counts).
template <class S>
Detail::FirstValueAwait<Detail::StreamValue<S>, false> FirstValue(const S& stream, CancellationToken token = {}) {
    return {stream.AsObservable(), nullptr, std::move(token)};
}
/// The first value that satisfies `predicate`.
template <class S, class P>
    requires std::is_invocable_r_v<bool, P&, const Detail::StreamValue<S>&>
Detail::FirstValueAwait<Detail::StreamValue<S>, false> FirstValue(const S& stream, P predicate, CancellationToken token = {}) {
    return {stream.AsObservable(), std::function<bool(const Detail::StreamValue<S>&)>(std::move(predicate)), std::move(token)};
}

}  // namespace Engine
