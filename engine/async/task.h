#pragma once
// Task<T> and Task<> (void): eager C++20 coroutines resumed by the main loop.
//
// - A task's body runs synchronously, inside the call that creates it, up to its first await that
//   is not complete; awaiting a completed task continues synchronously.
// - A task completes with a value, with an exception (rethrown in every awaiter), or cancelled.
// - Dropping every Task handle, or calling Forget(), leaves the task running. An exception that
//   nobody observed (by awaiting, Result() or Exception()) is logged as an unhandled error when the
//   task is finished and forgotten; cancellations are not logged.
// - Owner binding: a task bound to an Object (BindTo, or automatically when the coroutine's first
//   parameter is an Object: `this` of a member coroutine of a behaviour) is destroyed, never
//   resumed, when its owner is destroyed: its frame is freed and its locals' destructors run. The
//   owner's own destructor has already run by then, so locals must not touch the owner in theirs.
// - When the runtime goes away, every suspended task frame is destroyed the same way.
// Awaitables: engine/async/awaitables.h.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "engine/async/cancellation.h"
#include "engine/core/disposable.h"
#include "engine/core/object.h"

namespace Engine {

template <class T = void>
class Task;

namespace Detail {

/// The part of a task that outlives its coroutine frame: status, outcome, awaiters, owner.
class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
public:
    enum class Status { Running, Succeeded, Faulted, Canceled };
    enum class KillMode {
        Owner,    ///< owner destroyed: awaiters get OperationCanceledError at the next update stage
        Shutdown  ///< runtime gone: nothing is resumed
    };

    TaskStateBase();
    virtual ~TaskStateBase();
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    Status GetStatus() const { return _status; }
    bool IsDone() const { return _status != Status::Running; }
    std::exception_ptr Error() const { return _error; }
    void MarkObserved() { _observed = true; }
    /// Rethrows the task's exception (marking it observed) when it failed or was cancelled.
    void RethrowIfFailed();

    /// Runs `fn` once the task is done (at once when it is). Returns a key for RemoveContinuation.
    std::uint64_t AddContinuation(std::function<void()> fn);
    void RemoveContinuation(std::uint64_t key);

    void BindTo(const Object* owner);
    ObjectId Owner() const { return _owner; }
    /// Destroys the suspended frame; deferred to the next suspension when the body is running.
    void Kill(KillMode mode);

    // Coroutine protocol (promise and awaiters).
    void Started(std::coroutine_handle<> frame);
    void Suspended();
    void Resume();
    void Finish(Status status, std::exception_ptr error);
    void FrameFreed();

private:
    friend class ::Engine::Scheduler;
    void Unbind();
    void RunContinuations();

    Status _status = Status::Running;
    std::exception_ptr _error;
    bool _observed = false;
    bool _running = false;
    bool _killPending = false;
    KillMode _killMode = KillMode::Owner;
    bool _frameFreed = false;
    std::coroutine_handle<> _frame;
    Scheduler* _scheduler = nullptr;
    std::size_t _trackIndex = 0;
    ObjectId _owner;
    std::uint64_t _ownerListener = 0;
    struct Continuation {
        std::uint64_t key;
        std::function<void()> fn;
    };
    std::vector<Continuation> _continuations;
    std::uint64_t _nextKey = 1;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> value;
};
template <>
class TaskState<void> : public TaskStateBase {};

/// Every promise of the module; awaiters reach the awaiting task's state through it.
struct PromiseBase {
    TaskStateBase* base = nullptr;
};

template <class P>
concept EnginePromise = std::is_base_of_v<PromiseBase, P>;

template <class T>
struct TaskPromiseCommon : PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

    TaskPromiseCommon() { base = state.get(); }
    template <class Self, class... Rest>
    // A pointer conversion, not is_base_of: a lambda's closure type is still incomplete here.
        requires std::is_convertible_v<std::remove_cvref_t<Self>*, const Object*>
    explicit TaskPromiseCommon(Self& owner, Rest&...) : TaskPromiseCommon() {
        state->BindTo(&owner);
    }

    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> h) noexcept {
            std::shared_ptr<TaskState<T>> keep = h.promise().state;
            h.destroy();
            keep->FrameFreed();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept {
        std::exception_ptr e = std::current_exception();
        bool canceled = false;
        try {
            std::rethrow_exception(e);
        } catch (const OperationCanceledError&) {
            canceled = true;
        } catch (...) {
        }
        state->Finish(canceled ? TaskStateBase::Status::Canceled : TaskStateBase::Status::Faulted, e);
    }
};

template <class T>
struct TaskPromise : TaskPromiseCommon<T> {
    using TaskPromiseCommon<T>::TaskPromiseCommon;
    Task<T> get_return_object();
    template <class U>
    void return_value(U&& v) {
        this->state->value.emplace(std::forward<U>(v));
        this->state->Finish(TaskStateBase::Status::Succeeded, nullptr);
    }
};

template <>
struct TaskPromise<void> : TaskPromiseCommon<void> {
    using TaskPromiseCommon<void>::TaskPromiseCommon;
    Task<void> get_return_object();
    void return_void() { state->Finish(TaskStateBase::Status::Succeeded, nullptr); }
};

/// Shared by the awaitables: cancellation through a token, and the NoThrow() form.
struct CancelableAwait {
    CancellationToken token;
    Disposable tokenRegistration;
    TaskStateBase* waiter = nullptr;
    bool canceled = false;
    bool noThrow = false;

    /// True when the token is already cancelled (the await then ends at once).
    bool CanceledBeforeSuspending() {
        if (token.IsCancellationRequested()) canceled = true;
        return canceled;
    }
    /// `stop` drops the awaitable's own wake-up; the awaiting task then resumes as cancelled.
    template <class Stop>
    void WatchToken(Stop stop) {
        if (!token.CanBeCanceled()) return;
        tokenRegistration = token.Register([this, stop]() mutable {
            canceled = true;
            stop();
            Wake();
        });
    }
    void Wake() {
        Disposable reg = std::move(tokenRegistration);
        tokenRegistration = {};
        reg.Dispose();
        if (waiter) {
            TaskStateBase* w = waiter;
            waiter = nullptr;
            w->Resume();
        }
    }
    /// Throws OperationCanceledError, or returns false in the NoThrow form.
    bool Outcome() const {
        if (!canceled) return true;
        if (noThrow) return false;
        throw OperationCanceledError();
    }
    ~CancelableAwait() { tokenRegistration.Dispose(); }
};

}  // namespace Detail

template <class T>
class Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using ValueType = T;

    /// An empty task: IsValid() is false; awaiting or reading it throws InvalidOperationError.
    Task() = default;

    bool IsValid() const { return _state != nullptr; }
    /// Done in any way: succeeded, failed or cancelled.
    bool IsCompleted() const { return State().IsDone(); }
    bool IsSucceeded() const { return State().GetStatus() == Detail::TaskStateBase::Status::Succeeded; }
    bool IsFaulted() const { return State().GetStatus() == Detail::TaskStateBase::Status::Faulted; }
    bool IsCanceled() const { return State().GetStatus() == Detail::TaskStateBase::Status::Canceled; }
    /// The failure of a faulted or cancelled task (marks it observed), else null.
    std::exception_ptr Exception() const {
        State().MarkObserved();
        return State().Error();
    }

    /// The value of a succeeded task; rethrows a failure; InvalidOperationError while it runs.
    decltype(auto) Result() const {
        auto& s = State();
        if (!s.IsDone()) throw InvalidOperationError("The task has not completed yet.");
        s.RethrowIfFailed();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*_state->value);
    }

    /// Calls `fn` once the task is done (inside this call when it already is). Disposing the token
    /// stops that. The callback does not observe a failure; read it with Exception().
    Disposable OnCompleted(std::function<void()> fn) const {
        if (!fn) throw ArgumentNullError("fn");
        auto& s = State();
        if (s.IsDone()) {
            fn();
            return Disposable::Nothing();
        }
        const std::uint64_t key = s.AddContinuation(std::move(fn));
        std::weak_ptr<Detail::TaskState<T>> weak = _state;
        return Disposable::Create([weak, key] {
            if (auto st = weak.lock()) st->RemoveContinuation(key);
        });
    }

    /// Destroys this task's frame when `owner` is destroyed (in addition to an automatic owner).
    Task& BindTo(const Object* owner) {
        if (!owner) throw ArgumentNullError("owner");
        State().BindTo(owner);
        return *this;
    }
    /// Lets the task run on its own; this handle becomes empty.
    void Forget() { _state.reset(); }

    template <bool NoThrowForm>
    struct Awaiter : Detail::CancelableAwait {
        std::shared_ptr<Detail::TaskState<T>> awaited;
        std::uint64_t continuation = 0;
        bool await_ready() { return awaited->IsDone() || CanceledBeforeSuspending(); }
        template <Detail::EnginePromise P>
        void await_suspend(std::coroutine_handle<P> h) {
            waiter = h.promise().base;
            continuation = awaited->AddContinuation([this] {
                continuation = 0;
                Wake();
            });
            WatchToken([this] {
                awaited->RemoveContinuation(continuation);
                continuation = 0;
            });
            waiter->Suspended();
        }
        auto await_resume() {
            noThrow = NoThrowForm;
            const bool completed = Outcome();
            if constexpr (NoThrowForm) {
                if constexpr (std::is_void_v<T>) {
                    if (completed) awaited->RethrowIfFailed();
                    return completed;
                } else {
                    if (!completed) return std::optional<T>();
                    awaited->RethrowIfFailed();
                    return std::optional<T>(*awaited->value);
                }
            } else {
                awaited->RethrowIfFailed();
                if constexpr (!std::is_void_v<T>) return T(*awaited->value);
            }
        }
        ~Awaiter() {
            if (continuation) awaited->RemoveContinuation(continuation);
        }
    };
    /// Awaiting gives the value (a copy; void for Task<>), or rethrows the task's failure.
    Awaiter<false> operator co_await() const {
        Awaiter<false> a;
        a.awaited = CheckedState();
        return a;
    }
    /// Awaits the task, or stops waiting (the task goes on) when `token` is cancelled.
    Awaiter<false> WithCancellation(CancellationToken token) const {
        Awaiter<false> a;
        a.awaited = CheckedState();
        a.token = std::move(token);
        return a;
    }
    /// As WithCancellation, but a cancellation gives false (Task<>) or an empty optional instead of
    /// throwing. The task's own failure is still rethrown.
    Awaiter<true> NoThrow(CancellationToken token) const {
        Awaiter<true> a;
        a.awaited = CheckedState();
        a.token = std::move(token);
        return a;
    }

    /// A task that has already succeeded.
    template <class U = T>
        requires(!std::is_void_v<U>)
    static Task FromResult(U value);
    static Task Completed()
        requires std::is_void_v<T>;

private:
    friend struct Detail::TaskPromise<T>;
    explicit Task(std::shared_ptr<Detail::TaskState<T>> s) : _state(std::move(s)) {}
    Detail::TaskState<T>& State() const { return *CheckedState(); }
    const std::shared_ptr<Detail::TaskState<T>>& CheckedState() const {
        if (!_state) throw InvalidOperationError("This task is empty (default-constructed or forgotten).");
        return _state;
    }
    std::shared_ptr<Detail::TaskState<T>> _state;
};

namespace Detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    this->state->Started(std::coroutine_handle<TaskPromise<T>>::from_promise(*this));
    return Task<T>(this->state);
}
inline Task<void> TaskPromise<void>::get_return_object() {
    state->Started(std::coroutine_handle<TaskPromise<void>>::from_promise(*this));
    return Task<void>(state);
}
}  // namespace Detail

template <class T>
template <class U>
    requires(!std::is_void_v<U>)
Task<T> Task<T>::FromResult(U value) {
    co_return value;
}

template <class T>
Task<T> Task<T>::Completed()
    requires std::is_void_v<T>
{
    co_return;
}

}  // namespace Engine
