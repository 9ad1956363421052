/*
 * Carries out cancellation on a state that a source shares with its tokens. Cancel and an expired
 * timer both end in CancelNow, which runs the registered callbacks and then drops them.
 */
#include "engine/async/cancellation.h"

#include "engine/core/main_loop.h"
#include "engine/core/time.h"

namespace Engine {
namespace {
void CancelNow(const std::shared_ptr<Detail::CancellationState>& state) {
    // Set before the callbacks run, so one that calls Cancel again returns at once and one that
    // registers another function has it run immediately.
    state->canceled = true;
    if (state->timer)
        if (auto* r = Runtime::TryCurrent())
            if (auto* s = r->FindService<Scheduler>()) s->Cancel(state->timer);
    state->timer = {};
    state->callbacks->Deliver(Unit{});
    state->callbacks->RemoveAll();
}
}  // namespace

Disposable CancellationToken::Register(std::function<void()> fn) const {
    if (!fn) throw ArgumentNullError("fn");
    if (!_state) return Disposable::Nothing();
    // The callback list is delivered only once, so a late function is called here instead of being
    // added.
    if (_state->canceled) {
        fn();
        return Disposable::Nothing();
    }
    auto& list = _state->callbacks;
    return list->TokenFor(list->Add([fn = std::move(fn)](const Unit&) { fn(); }));
}

void CancellationSource::Cancel() {
    if (!_state || _state->canceled) return;
    auto state = _state;  // a callback may destroy this source
    CancelNow(state);
}

void CancellationSource::CancelAfter(float seconds) { StartTimer(seconds, false); }
void CancellationSource::CancelAfterRealtime(float seconds) { StartTimer(seconds, true); }

void CancellationSource::StartTimer(float seconds, bool realtime) {
    // The negated comparison refuses NaN too.
    if (!(seconds >= 0)) throw ArgumentOutOfRangeError("seconds", "A cancellation delay cannot be negative.");
    if (!_state || _state->canceled) return;
    Scheduler& s = Scheduler::Current();
    s.Cancel(_state->timer);
    const double now = realtime ? Time::RealtimeSinceStartup() : Time::GameTime();
    // The timer holds only a weak reference, so a pending one does not keep the state alive.
    std::weak_ptr<Detail::CancellationState> weak = _state;
    _state->timer = s.AtTime(FrameStage::Update, realtime, now + seconds, [weak] {
        auto state = weak.lock();
        if (!state || state->canceled) return;
        // The timer is the work now running, so it is cleared and CancelNow does not try to cancel
        // it.
        state->timer = {};
        CancelNow(state);
    });
}

void CancellationSource::Dispose() {
    if (!_state || !_state->timer) return;
    // The runtime or its scheduler may already be gone when a source is destroyed; then only the
    // handle is cleared.
    if (auto* r = Runtime::TryCurrent())
        if (auto* s = r->FindService<Scheduler>()) s->Cancel(_state->timer);
    _state->timer = {};
}

}  // namespace Engine
