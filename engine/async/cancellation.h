#pragma once
// Cancellation sources and the tokens they hand out. Every awaitable of the async module accepts a
// token: a cancelled await throws OperationCanceledError in the awaiting task, or gives false (an
// empty optional) when awaited through NoThrow().

#include <memory>

#include "engine/async/scheduler.h"
#include "engine/core/errors.h"
#include "engine/core/subscribers.h"

namespace Engine {

/// An await ended by its cancellation token, or a task destroyed with its owner.
class OperationCanceledError : public Error {
public:
    OperationCanceledError() : Error("The operation was canceled.") {}
    explicit OperationCanceledError(const std::string& detail) : Error(detail) {}
};

namespace Detail {
struct CancellationState {
    bool canceled = false;
    std::shared_ptr<Subscribers<Unit>> callbacks = std::make_shared<Subscribers<Unit>>();
    ScheduledWork timer;
};
}  // namespace Detail

/// A view of a source's cancellation. A default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return _state && _state->canceled; }
    /// False for tokens that can never be cancelled (no source).
    bool CanBeCanceled() const { return _state != nullptr; }
    /// Runs `fn` when cancellation is requested (at once when it already was). Disposing the token
    /// stops that; callbacks run in registration order inside Cancel.
    Disposable Register(std::function<void()> fn) const;
    /// Throws OperationCanceledError when cancellation was requested.
    void ThrowIfCancellationRequested() const {
        if (IsCancellationRequested()) throw OperationCanceledError();
    }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> s) : _state(std::move(s)) {}
    std::shared_ptr<Detail::CancellationState> _state;
};

/// Owns a cancellation; move-only. Destroying or disposing the source stops its timer; tokens
/// already handed out keep their state.
class CancellationSource {
public:
    CancellationSource() : _state(std::make_shared<Detail::CancellationState>()) {}
    ~CancellationSource() { Dispose(); }
    CancellationSource(CancellationSource&&) noexcept = default;
    CancellationSource& operator=(CancellationSource&& other) noexcept {
        if (this != &other) {
            Dispose();
            _state = std::move(other._state);
        }
        return *this;
    }
    CancellationSource(const CancellationSource&) = delete;
    CancellationSource& operator=(const CancellationSource&) = delete;

    CancellationToken Token() const { return CancellationToken(_state); }
    bool IsCancellationRequested() const { return _state && _state->canceled; }
    /// Requests cancellation once; registered callbacks (and so cancelled awaits) run before it returns.
    void Cancel();
    /// Cancels after `seconds` of game time (follows the time scale); replaces an earlier timer.
    void CancelAfter(float seconds);
    /// Cancels after `seconds` of real time (ignores the time scale); replaces an earlier timer.
    void CancelAfterRealtime(float seconds);
    /// Stops the timer, if any.
    void Dispose();

private:
    void StartTimer(float seconds, bool realtime);
    std::shared_ptr<Detail::CancellationState> _state;
};

}  // namespace Engine
