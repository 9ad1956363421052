/*
 * Makes the awaitables for frames, delays and predicates, and the wait for a list of tasks. Frame
 * and time waits become a ScheduledAwait with an absolute frame or time, worked out when the
 * function is called. WaitUntil and WaitWhile share PredicateAwait and differ only in the result
 * they expect; it schedules itself again after each check that fails.
 */
#include "engine/async/awaitables.h"

#include <cmath>

namespace Engine {
namespace Detail {

PredicateAwait::PredicateAwait(std::function<bool()> pred, bool expected, FrameStage stage, CancellationToken t)
    : _pred(std::move(pred)), _expected(expected), _stage(stage) {
    // Tests the member, because the parameter has already been moved from.
    if (!_pred) throw ArgumentNullError("predicate");
    token = std::move(t);
}

void PredicateAwait::Poll() {
    // Frame 0 sets no later frame to wait for, so the check falls on the next run of the stage.
    // The callback holds `this`, which is why the destructor calls Drop to cancel it.
    _work = Scheduler::Current().AtFrame(_stage, 0, [this] {
        // This piece of work is already running, so its handle is cleared before Poll stores a new
        // one or Drop looks at it.
        _work = {};
        bool done = false;
        try {
            done = _pred() == _expected;
        } catch (...) {
            _error = std::current_exception();  // rethrown in the awaiting task
            done = true;
        }
        if (done) Wake();
        else Poll();
    });
}

void PredicateAwait::Drop() {
    // Clearing the handle below makes a second call harmless: the token's callback and the
    // destructor can both get here.
    if (!_work) return;
    if (auto* s = Scheduler::TryCurrent()) s->Cancel(_work);
    _work = {};
}

}  // namespace Detail

namespace {
using Detail::ScheduledAwait;

double CheckedSeconds(float seconds) {
    // Written as a negated comparison so that NaN fails as well; infinity is caught by isfinite.
    if (!(seconds >= 0) || !std::isfinite(seconds)) throw ArgumentOutOfRangeError("seconds", "A delay must be a finite number of 0 or more.");
    return seconds;
}
}  // namespace

ScheduledAwait NextFrame(FrameStage stage, CancellationToken token) {
    // Called in frame 10, this waits for frame 11, even if the stage has yet to run in frame 10.
    return ScheduledAwait(ScheduledAwait::Kind::Frame, stage, static_cast<double>(Time::FrameCount() + 1), false, std::move(token));
}
ScheduledAwait NextFrame(CancellationToken token) { return NextFrame(FrameStage::Update, std::move(token)); }

ScheduledAwait Yield(FrameStage stage, CancellationToken token) {
    return ScheduledAwait(ScheduledAwait::Kind::Frame, stage, 0, false, std::move(token));
}

ScheduledAwait Frames(int frames, FrameStage stage, CancellationToken token) {
    if (frames < 0) throw ArgumentOutOfRangeError("frames", "A number of frames cannot be negative.");
    // In frame 10, a count of 3 gives frame 13. A count of 0 marks the await as ready, so the task
    // does not suspend.
    return ScheduledAwait(ScheduledAwait::Kind::Frame, stage, static_cast<double>(Time::FrameCount() + frames), frames == 0, std::move(token));
}
ScheduledAwait Frames(int frames, CancellationToken token) { return Frames(frames, FrameStage::Update, std::move(token)); }

ScheduledAwait Delay(float seconds, CancellationToken token, FrameStage stage) {
    const double s = CheckedSeconds(seconds);
    // The end time is fixed here and not at co_await: an awaitable that is stored first uses up
    // its delay meanwhile.
    return ScheduledAwait(ScheduledAwait::Kind::GameTime, stage, Time::GameTime() + s, s == 0, std::move(token));
}

ScheduledAwait DelayRealtime(float seconds, CancellationToken token, FrameStage stage) {
    const double s = CheckedSeconds(seconds);
    return ScheduledAwait(ScheduledAwait::Kind::RealTime, stage, Time::RealtimeSinceStartup() + s, s == 0, std::move(token));
}

Detail::PredicateAwait WaitUntil(std::function<bool()> predicate, FrameStage stage, CancellationToken token) {
    return Detail::PredicateAwait(std::move(predicate), true, stage, std::move(token));
}
Detail::PredicateAwait WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    return WaitUntil(std::move(predicate), FrameStage::Update, std::move(token));
}
Detail::PredicateAwait WaitWhile(std::function<bool()> predicate, FrameStage stage, CancellationToken token) {
    return Detail::PredicateAwait(std::move(predicate), false, stage, std::move(token));
}

Task<> WhenAll(std::vector<Task<>> tasks, CancellationToken token) {
    std::exception_ptr first;
    // Tasks are awaited one after another, so a failure is noticed only at that task's turn. Later
    // tasks are still awaited, and only the first failure is kept.
    for (auto& t : tasks) {
        if (!t.IsValid()) throw ArgumentNullError("tasks");
        token.ThrowIfCancellationRequested();
        try {
            co_await t.WithCancellation(token);
        } catch (const OperationCanceledError&) {
            // Tells two cancellations apart. If this wait's own token was cancelled, the wait ends
            // now; if only the task was cancelled, that counts as its failure.
            if (token.IsCancellationRequested()) throw;
            if (!first) first = std::current_exception();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

}  // namespace Engine
