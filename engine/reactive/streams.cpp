/*
 * Turns scheduler callbacks into streams: subscribing queues work with the current Scheduler, and
 * disposing the returned token cancels it. The token owns the shared state while queued callbacks
 * hold it only weakly, so a callback that finds the state gone or stopped delivers nothing. Each
 * subscription has its own state and timer.
 */
#include "engine/reactive/streams.h"

#include <cmath>

namespace Engine {
namespace {

struct Ticking {
    ScheduledWork work;
    bool stopped = false;
    // The flag covers a callback that is already running, and TryCurrent lets a token be disposed
    // when there is no current scheduler.
    void Stop() {
        stopped = true;
        if (auto* s = Scheduler::TryCurrent()) s->Cancel(work);
        work = {};
    }
};

double Now(bool realtime) { return realtime ? Time::RealtimeSinceStartup() : Time::GameTime(); }

// Queues one delivery, which then queues the next. The next due time is counted from the previous
// due time, not from the clock, so late frames add no drift: with a period of 0.5 and a first due
// time of 10.5, index 1 is due at 11.0 even if index 0 ran at 10.6.
void ScheduleInterval(const std::shared_ptr<Ticking>& state, bool realtime, double due, double period, std::int64_t index,
                      std::shared_ptr<Observer<std::int64_t>> observer) {
    std::weak_ptr<Ticking> weak = state;
    state->work = Scheduler::Current().AtTime(FrameStage::Update, realtime, due, [weak, realtime, due, period, index, observer] {
        auto s = weak.lock();
        if (!s || s->stopped) return;
        s->work = {};
        if (observer->next) observer->next(index);
        // The subscriber may have disposed its token inside next, so the flag is read again.
        if (!s->stopped) ScheduleInterval(s, realtime, due + period, period, index + 1, observer);
    });
}

}  // namespace

namespace Detail {
void CheckDelay(float seconds) {
    // The negated comparison also refuses NaN.
    if (!(seconds >= 0) || !std::isfinite(seconds)) throw ArgumentOutOfRangeError("seconds", "A delay must be a finite number of 0 or more.");
}
}  // namespace Detail

Observable<std::int64_t> EveryFrame(FrameStage stage) {
    return Observable<std::int64_t>([stage](Observer<std::int64_t> o) {
        auto state = std::make_shared<Ticking>();
        std::weak_ptr<Ticking> weak = state;
        // Queued while the stage runs, the series starts in the next run: at most once per run.
        state->work = Scheduler::Current().EveryRun(stage, [weak, o = std::move(o)] {
            auto s = weak.lock();
            if (!s || s->stopped) return false;
            if (o.next) o.next(Time::FrameCount());
            return !s->stopped;
        });
        return Disposable::Create([state] { state->Stop(); });
    });
}

Observable<Unit> Timer(float seconds, bool realtime) {
    Detail::CheckDelay(seconds);
    return Observable<Unit>([seconds, realtime](Observer<Unit> o) {
        auto state = std::make_shared<Ticking>();
        std::weak_ptr<Ticking> weak = state;
        state->work = Scheduler::Current().AtTime(FrameStage::Update, realtime, Now(realtime) + seconds, [weak, o = std::move(o)] {
            auto s = weak.lock();
            if (!s || s->stopped) return;
            s->work = {};
            // Marked finished before the subscriber runs; completion still follows if next
            // disposes the token.
            s->stopped = true;
            if (o.next) o.next(Unit{});
            if (o.completed) o.completed();
        });
        return Disposable::Create([state] { state->Stop(); });
    });
}

Observable<std::int64_t> Interval(float seconds, bool realtime) {
    if (!(seconds > 0) || !std::isfinite(seconds)) throw ArgumentOutOfRangeError("seconds", "An interval must be a finite number above 0.");
    return Observable<std::int64_t>([seconds, realtime](Observer<std::int64_t> o) {
        auto state = std::make_shared<Ticking>();
        ScheduleInterval(state, realtime, Now(realtime) + seconds, seconds, 0, std::make_shared<Observer<std::int64_t>>(std::move(o)));
        return Disposable::Create([state] { state->Stop(); });
    });
}

}  // namespace Engine
