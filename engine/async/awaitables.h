#pragma once
// What a task can await. Every awaitable takes a cancellation token: cancelling it ends the await
// with OperationCanceledError, or with `false` when awaited through `.NoThrow()`:
//     co_await Delay(1.0f, token);                    // throws when cancelled
//     bool finished = co_await Delay(1.0f, token).NoThrow();
//
//   NextFrame(stage)         the given stage of the next frame
//   Yield(stage)             the next run of the stage (this frame when it has not run yet)
//   Frames(n, stage)         the stage of the frame n frames from now (n = 0: at once)
//   Delay(seconds)           game time (scaled; never ends while the time scale is 0)
//   DelayRealtime(seconds)   real time (ignores the time scale)
//   WaitUntil(pred, stage)   checked at once, then at every run of the stage
//   WhenAll(tasks...)        every task done; the first failure (in argument order) is rethrown
//   task.WithCancellation(token) / task.NoThrow(token)   (engine/async/task.h)
//   FirstValue(stream, ...)  the first value of a signal or reactive value (engine/reactive/await.h)
// Awaits resume on the main loop in their stage (Update by default, see engine/async/scheduler.h).

#include <functional>
#include <vector>

#include "engine/async/scheduler.h"
#include "engine/async/task.h"
#include "engine/core/time.h"

namespace Engine {
namespace Detail {

/// An await that parks the task in the scheduler until a frame or a time.
class ScheduledAwait : public CancelableAwait {
public:
    enum class Kind { Frame, GameTime, RealTime };
    ScheduledAwait(Kind kind, FrameStage stage, double when, bool ready, CancellationToken t)
        : _kind(kind), _stage(stage), _when(when), _ready(ready) {
        token = std::move(t);
    }
    ScheduledAwait(const ScheduledAwait&) = default;
    ~ScheduledAwait() { Drop(); }

    /// The form that gives true (finished) or false (cancelled) instead of throwing.
    ScheduledAwait& NoThrow() & {
        noThrow = true;
        return *this;
    }
    ScheduledAwait&& NoThrow() && {
        noThrow = true;
        return std::move(*this);
    }

    bool await_ready() { return _ready || CanceledBeforeSuspending(); }
    template <EnginePromise P>
    void await_suspend(std::coroutine_handle<P> h) {
        waiter = h.promise().base;
        Scheduler& s = Scheduler::Current();
        auto wake = [this] {
            _work = {};
            Wake();
        };
        if (_kind == Kind::Frame) _work = s.AtFrame(_stage, static_cast<std::int64_t>(_when), wake);
        else _work = s.AtTime(_stage, _kind == Kind::RealTime, _when, wake);
        WatchToken([this] { Drop(); });
        waiter->Suspended();
    }
    bool await_resume() { return Outcome(); }

private:
    void Drop() {
        if (!_work) return;
        if (auto* s = Scheduler::TryCurrent()) s->Cancel(_work);
        _work = {};
    }
    Kind _kind;
    FrameStage _stage;
    double _when;
    bool _ready;
    ScheduledWork _work;
};

/// Polls a predicate once per run of a stage.
class PredicateAwait : public CancelableAwait {
public:
    PredicateAwait(std::function<bool()> pred, bool expected, FrameStage stage, CancellationToken t);
    PredicateAwait(const PredicateAwait&) = default;
    ~PredicateAwait() { Drop(); }
    PredicateAwait& NoThrow() & {
        noThrow = true;
        return *this;
    }
    PredicateAwait&& NoThrow() && {
        noThrow = true;
        return std::move(*this);
    }
    bool await_ready() { return CanceledBeforeSuspending() || _pred() == _expected; }
    template <EnginePromise P>
    void await_suspend(std::coroutine_handle<P> h) {
        waiter = h.promise().base;
        Poll();
        WatchToken([this] { Drop(); });
        waiter->Suspended();
    }
    bool await_resume() {
        if (_error) std::rethrow_exception(_error);
        return Outcome();
    }

private:
    void Poll();
    void Drop();
    std::exception_ptr _error;
    std::function<bool()> _pred;
    bool _expected;
    FrameStage _stage;
    ScheduledWork _work;
};

}  // namespace Detail

/// Resumes in `stage` of the next frame.
Detail::ScheduledAwait NextFrame(FrameStage stage = FrameStage::Update, CancellationToken token = {});
Detail::ScheduledAwait NextFrame(CancellationToken token);
/// Resumes at the next run of `stage`: later in this frame when the stage has not run yet.
Detail::ScheduledAwait Yield(FrameStage stage = FrameStage::Update, CancellationToken token = {});
/// Resumes in `stage` of the frame `frames` from now; 0 continues at once. Negative throws.
Detail::ScheduledAwait Frames(int frames, FrameStage stage = FrameStage::Update, CancellationToken token = {});
Detail::ScheduledAwait Frames(int frames, CancellationToken token);
/// Resumes once `seconds` of game time have passed (0 continues at once; negative or NaN throws).
Detail::ScheduledAwait Delay(float seconds, CancellationToken token = {}, FrameStage stage = FrameStage::Update);
/// Resumes once `seconds` of real time have passed, whatever the time scale.
Detail::ScheduledAwait DelayRealtime(float seconds, CancellationToken token = {}, FrameStage stage = FrameStage::Update);
/// Continues once `predicate` returns true: checked at once, then at every run of `stage`.
Detail::PredicateAwait WaitUntil(std::function<bool()> predicate, FrameStage stage = FrameStage::Update, CancellationToken token = {});
Detail::PredicateAwait WaitUntil(std::function<bool()> predicate, CancellationToken token);
/// Continues once `predicate` returns false.
Detail::PredicateAwait WaitWhile(std::function<bool()> predicate, FrameStage stage = FrameStage::Update, CancellationToken token = {});

/// Completes when every task is done. A failure (the first in order) is rethrown once all are done;
/// a cancelled token ends the wait at once, leaving the tasks running.
Task<> WhenAll(std::vector<Task<>> tasks, CancellationToken token = {});
template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks, CancellationToken token = {}) {
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& t : tasks) results.push_back(co_await t.WithCancellation(token));
    co_return results;
}
/// Any number of tasks of any value types; their values are dropped.
template <class... Ts>
    requires(sizeof...(Ts) > 0)
Task<> WhenAll(Task<Ts>... tasks) {
    std::exception_ptr first;
    auto one = [&](auto& t) -> Task<> {
        try {
            co_await t;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    };
    (co_await one(tasks), ...);
    if (first) std::rethrow_exception(first);
}

}  // namespace Engine
