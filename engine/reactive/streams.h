#pragma once
// Streams driven by the main loop, and DelayEach. Values are delivered by the runtime's Scheduler
// (engine/async/scheduler.h) in the stage named; disposing a subscription stops its timer at once.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/async/scheduler.h"
#include "engine/core/time.h"
#include "engine/reactive/observable.h"

namespace Engine {

/// Time::FrameCount() at every run of `stage`, starting with its next run.
Observable<std::int64_t> EveryFrame(FrameStage stage = FrameStage::Update);
/// One value after `seconds` of game time (real time when `realtime`), then completion.
Observable<Unit> Timer(float seconds, bool realtime = false);
/// 0, 1, 2, ... every `seconds` (> 0) of game (or real) time, at most once per frame.
Observable<std::int64_t> Interval(float seconds, bool realtime = false);

namespace Detail {
/// Pending deliveries of one DelayEach subscription.
struct DelayedDeliveries {
    std::vector<ScheduledWork> pending;
    Disposable upstream;
    bool stopped = false;
    bool upstreamCompleted = false;
    void Stop() {
        stopped = true;
        if (auto* s = Scheduler::TryCurrent())
            for (auto& w : pending) s->Cancel(w);
        pending.clear();
        Disposable up = std::move(upstream);
        upstream = {};
        up.Dispose();
    }
};
void CheckDelay(float seconds);
}  // namespace Detail

template <class D, class T>
Observable<T> StreamOps<D, T>::DelayEach(float seconds, bool realtime) const {
    Detail::CheckDelay(seconds);
    return Observable<T>([source = Self(), seconds, realtime](Observer<T> o) {
        auto state = std::make_shared<Detail::DelayedDeliveries>();
        auto observer = std::make_shared<Observer<T>>(std::move(o));
        std::weak_ptr<Detail::DelayedDeliveries> weak = state;
        auto finishIfDone = [observer](Detail::DelayedDeliveries& s) {
            if (s.upstreamCompleted && s.pending.empty() && !s.stopped && observer->completed) observer->completed();
        };
        Disposable up = source.Subscribe(Observer<T>{
            [weak, observer, seconds, realtime, finishIfDone](const T& v) {
                auto s = weak.lock();
                if (!s || s->stopped) return;
                const double now = realtime ? Time::RealtimeSinceStartup() : Time::GameTime();
                auto slot = std::make_shared<ScheduledWork>();
                *slot = Scheduler::Current().AtTime(FrameStage::Update, realtime, now + seconds, [weak, observer, v, slot, finishIfDone] {
                    auto st = weak.lock();
                    if (!st || st->stopped) return;
                    std::erase_if(st->pending, [&](const ScheduledWork& w) { return w.slot == slot->slot && w.generation == slot->generation; });
                    if (observer->next) observer->next(v);
                    finishIfDone(*st);
                });
                s->pending.push_back(*slot);
            },
            [weak, finishIfDone] {
                if (auto s = weak.lock()) {
                    s->upstreamCompleted = true;
                    finishIfDone(*s);
                }
            }});
        if (state->stopped) up.Dispose();
        else state->upstream = up;
        return Disposable::Create([state] { state->Stop(); });
    });
}

}  // namespace Engine
