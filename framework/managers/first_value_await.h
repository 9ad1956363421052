#pragma once
// Awaiting the first value of a ReactiveValue that passes a predicate, the current value included,
// ended early by a cancellation token. The await resumes inside the assignment that delivers the
// value, and gives an empty optional when cancelled (it never throws for cancellation).

#include <functional>
#include <optional>
#include <utility>

#include "engine/async/task.h"
#include "engine/reactive/reactive_value.h"

namespace Trevalo::Core::ManagersCore {

template <class T>
class FirstValueAwait : public Engine::Detail::CancelableAwait {
public:
    FirstValueAwait(const Engine::ReactiveValue<T>& source, std::function<bool(const T&)> predicate, Engine::CancellationToken t)
        : _source(source), _predicate(std::move(predicate)) {
        token = std::move(t);
        noThrow = true;
    }
    FirstValueAwait(const FirstValueAwait&) = delete;
    ~FirstValueAwait() { _subscription.Dispose(); }

    bool await_ready() {
        if (CanceledBeforeSuspending()) return true;
        if (_predicate(_source.Value())) _result = _source.Value();
        return _result.has_value();
    }
    template <Engine::Detail::EnginePromise P>
    void await_suspend(std::coroutine_handle<P> h) {
        waiter = h.promise().base;
        // The current value was tested in await_ready; only later values can end the wait.
        _subscription = _source.Subscribe([this, skipCurrent = true](const T& value) mutable {
            if (std::exchange(skipCurrent, false) || _result || !_predicate(value)) return;
            _result = value;
            Stop();
            Wake();
        });
        WatchToken([this] { Stop(); });
        waiter->Suspended();
    }
    std::optional<T> await_resume() { return Outcome() ? _result : std::nullopt; }

private:
    void Stop() {
        Engine::Disposable s = std::move(_subscription);
        _subscription = {};
        s.Dispose();
    }
    const Engine::ReactiveValue<T>& _source;
    std::function<bool(const T&)> _predicate;
    std::optional<T> _result;
    Engine::Disposable _subscription;
};

}  // namespace Trevalo::Core::ManagersCore
