/*
 * Books callbacks with the engine's scheduler in the update stage and hands back ways to cancel
 * them. One-shot and queued calls are due at a game time, while repeating ones book themselves
 * again at each run. Handles are cleared or dequeued before the user's function runs, so that
 * function may itself cancel or add calls.
 */
#include "framework/modules/input/game_time_calls.h"

#include <deque>

#include "engine/async/scheduler.h"
#include "engine/core/errors.h"
#include "engine/core/time.h"

namespace Trevalo::Modules::Input {

namespace {
// With no current scheduler there is nothing to cancel, but the handle is still emptied, so a
// second call does nothing.
void CancelWork(Engine::ScheduledWork& work) {
    if (work)
        if (auto* s = Engine::Scheduler::TryCurrent()) s->Cancel(work);
    work = {};
}
}  // namespace

Engine::Disposable AfterGameTime(float seconds, std::function<void()> fn) {
    if (!fn) throw Engine::ArgumentNullError("fn");
    // The handle is shared because the callback is built before AtTime returns it; the callback
    // empties it on firing, so a later dispose finds nothing to cancel.
    auto work = std::make_shared<Engine::ScheduledWork>();
    *work = Engine::Scheduler::Current().AtTime(Engine::FrameStage::Update, false, Engine::Time::GameTime() + seconds, [work, fn = std::move(fn)] {
        *work = {};
        fn();
    });
    return Engine::Disposable::Create([work] { CancelWork(*work); });
}

namespace {
struct Repeating : std::enable_shared_from_this<Repeating> {
    std::function<void()> fn;
    Engine::ScheduledWork work;
    bool stopped = false;
    void Next() {
        // The scheduled callback holds only a weak reference; the disposable's closure is the
        // owner.
        std::weak_ptr<Repeating> weak = weak_from_this();
        // A frame already reached means the next run of the stage.
        work = Engine::Scheduler::Current().AtFrame(Engine::FrameStage::Update, Engine::Time::FrameCount(), [weak] {
            auto self = weak.lock();
            if (!self || self->stopped) return;
            self->work = {};
            // Booked before fn runs, so that disposing from inside fn finds the next run in `work`
            // and cancels it. The local `self` keeps the object alive meanwhile.
            self->Next();
            self->fn();
        });
    }
};
}  // namespace

Engine::Disposable EveryUpdate(std::function<void()> fn) {
    if (!fn) throw Engine::ArgumentNullError("fn");
    auto r = std::make_shared<Repeating>();
    r->fn = std::move(fn);
    // Needs the shared pointer made above: weak_from_this is empty without an owner.
    r->Next();
    return Engine::Disposable::Create([r] {
        r->stopped = true;
        CancelWork(r->work);
    });
}

struct DelayedCalls::State {
    std::deque<Engine::ScheduledWork> pending;  // in due order: every call waits the same way
    void Cancel() {
        std::deque<Engine::ScheduledWork> all;
        // Emptied first, so the queue already counts as cleared while the handles are being
        // cancelled.
        all.swap(pending);
        for (auto& w : all) CancelWork(w);
    }
};

DelayedCalls::DelayedCalls(float seconds) : _state(std::make_shared<State>()), _seconds(seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds >= 0)) throw Engine::ArgumentOutOfRangeError("seconds", "A delay cannot be negative.");
}
DelayedCalls::~DelayedCalls() { _state->Cancel(); }

void DelayedCalls::Add(std::function<void()> fn) {
    if (!fn) throw Engine::ArgumentNullError("fn");
    std::weak_ptr<State> weak = _state;
    _state->pending.push_back(Engine::Scheduler::Current().AtTime(Engine::FrameStage::Update, false, Engine::Time::GameTime() + _seconds,
                                                                   [weak, fn = std::move(fn)] {
                                                                       // The firing call is the front one: with a delay of
                                                                       // 0.5, calls added at 1.0 and 1.2 fall due at 1.5
                                                                       // and 1.7. It leaves the queue before fn runs, so
                                                                       // PendingCount no longer includes it.
                                                                       if (auto s = weak.lock(); s && !s->pending.empty()) s->pending.pop_front();
                                                                       fn();
                                                                   }));
}

void DelayedCalls::Cancel() { _state->Cancel(); }
std::size_t DelayedCalls::PendingCount() const { return _state->pending.size(); }

Engine::Disposable DelayedCalls::CancelAsDisposable() const {
    // Weak, so the disposable may outlive the queue and then does nothing. Disposing does not
    // close the queue: calls added later still run.
    std::weak_ptr<State> weak = _state;
    return Engine::Disposable::Create([weak] {
        if (auto s = weak.lock()) s->Cancel();
    });
}

}  // namespace Trevalo::Modules::Input
