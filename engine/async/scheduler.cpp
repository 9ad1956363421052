/*
 * Runs queued callbacks from the main loop's three stages and ends the tasks still alive when the
 * scheduler goes away. Callbacks live in a table of reusable slots, while the queues hold just a
 * slot number, a generation and a due frame or time. Whoever takes a slot raises its generation,
 * so queue entries and handles left over from earlier work no longer match and are skipped. A
 * stage runs its frame entries first, then game-clock timers, then real-clock timers.
 */
#include "engine/async/scheduler.h"

#include <exception>

#include "engine/async/task.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"

namespace Engine {
namespace {
// Starts at 1 because serial 0 marks an empty ScheduledWork.
std::uint64_t g_nextSerial = 1;
// Timers compare clocks summed from float frame deltas; this absorbs their rounding.
constexpr double kTimeTolerance = 1e-6;

// Runs `fn`, logging what it throws instead of letting it out of the stage.
template <class F>
void Guarded(F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled exception in scheduled work: ") + e.what());
    } catch (...) {
        Log::Error("Unhandled exception in scheduled work.");
    }
}
}  // namespace

Scheduler::Scheduler(Runtime& runtime) : _runtime(runtime), _serial(g_nextSerial++) {
    MainLoop& loop = runtime.Loop();
    _handlerKeys.push_back(loop.AddHandler(FramePhase::PhysicsStep, [this] { RunStage(FrameStage::PhysicsStep); }));
    _handlerKeys.push_back(loop.AddHandler(FramePhase::UpdateTasks, [this] { RunStage(FrameStage::Update); }));
    _handlerKeys.push_back(loop.AddHandler(FramePhase::AfterFrame, [this] { RunStage(FrameStage::AfterFrame); }));
}

// The flag goes up first, so destructors run by Kill can queue nothing new. Kill untracks a
// suspended task, which is what shortens `_tasks` in the loop below.
Scheduler::~Scheduler() {
    _shuttingDown = true;
    // Destroying a frame may start or end other tasks: take them one at a time until none is left.
    while (!_tasks.empty()) _tasks.back()->Kill(Detail::TaskStateBase::KillMode::Shutdown);
    for (auto& s : _stages) {
        s.frames.clear();
        s.game = {};
        s.real = {};
    }
    std::vector<Work> work;
    // With the table empty, a Cancel made by a dying capture fails the bounds check in Take.
    work.swap(_work);  // callbacks' captures are released outside the table
    for (std::uint64_t key : _handlerKeys) _runtime.Loop().RemoveHandler(key);
}

Scheduler& Scheduler::Current() { return Runtime::Current().Service<Scheduler>(); }

Scheduler* Scheduler::TryCurrent() {
    Runtime* r = Runtime::TryCurrent();
    return r ? &r->Service<Scheduler>() : nullptr;
}

// The slot's generation is left alone, so callers read it from the table afterwards. Adding a slot
// may move the whole table: don't hold a Work reference across this call.
std::uint32_t Scheduler::Allocate(Callback fn) {
    std::uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_work.size());
        _work.push_back(Work{});
    }
    _work[slot].fn = std::move(fn);
    _work[slot].used = true;
    ++_pending;
    return slot;
}

// Claims a piece of work once. If slot 3 is taken at generation 5, it moves to 6, and a handle
// still holding 5 gets false even after the slot is reused.
bool Scheduler::Take(std::uint32_t slot, std::uint32_t generation, Callback& out) {
    if (slot >= _work.size()) return false;
    Work& w = _work[slot];
    if (!w.used || w.generation != generation) return false;
    out = std::move(w.fn);
    w.fn = nullptr;
    w.tick = nullptr;
    w.used = false;
    ++w.generation;
    _free.push_back(slot);
    --_pending;
    return true;
}

ScheduledWork Scheduler::AtFrame(FrameStage stage, std::int64_t frame, Callback fn) {
    if (!fn) throw ArgumentNullError("fn");
    if (_shuttingDown) return {};
    std::uint32_t slot = Allocate(std::move(fn));
    _stages[static_cast<int>(stage)].frames.push_back({slot, _work[slot].generation, frame});
    return {_serial, slot, _work[slot].generation};
}

// The sequence number runs timers with equal due times in the order they were queued, and lets
// RunTimers recognise those added during its pass.
ScheduledWork Scheduler::AtTime(FrameStage stage, bool realtime, double due, Callback fn) {
    if (!fn) throw ArgumentNullError("fn");
    if (_shuttingDown) return {};
    std::uint32_t slot = Allocate(std::move(fn));
    auto& q = _stages[static_cast<int>(stage)];
    (realtime ? q.real : q.game).push({due, _nextSeq++, slot, _work[slot].generation});
    return {_serial, slot, _work[slot].generation};
}

ScheduledWork Scheduler::EveryRun(FrameStage stage, std::function<bool()> tick) {
    if (!tick) throw ArgumentNullError("tick");
    if (_shuttingDown) return {};
    std::uint32_t slot = Allocate(nullptr);
    _work[slot].tick = std::move(tick);
    _stages[static_cast<int>(stage)].frames.push_back({slot, _work[slot].generation, 0});
    return {_serial, slot, _work[slot].generation};
}

void Scheduler::RunRepeating(const FrameEntry& e, StageQueues& q) {
    // Held here while it runs: it may cancel itself, or queue work that grows `_work`.
    std::function<bool()> tick = std::move(_work[e.slot].tick);
    bool again = false;  // stays false when it throws: the series ends
    Guarded([&] { again = tick(); });
    // Looked up again after the tick, since work queued by it may have moved the table.
    Work& w = _work[e.slot];
    if (!w.used || w.generation != e.generation) return;  // cancelled while it ran
    if (again && !_shuttingDown) {
        w.tick = std::move(tick);
        // Goes to the live queue, not the list RunStage is walking, so the next tick waits for the
        // next run.
        q.frames.push_back(e);
    } else {
        Callback none;
        Take(e.slot, e.generation, none);
    }
}

void Scheduler::Cancel(ScheduledWork work) {
    // Another scheduler's slot and generation could match live work here; the serial tells them
    // apart.
    if (work.scheduler != _serial) return;
    Callback dropped;
    Take(work.slot, work.generation, dropped);
    // The entry stays in its queue and is skipped; `dropped` releases the captures here.
}

void Scheduler::Invoke(Callback& fn) { Guarded(fn); }

void Scheduler::RunTimers(TimeHeap& heap, double now) {
    // If this is 12, a timer queued by a callback gets 12 or more and is set aside, even when
    // already due. A callback that keeps queuing due timers therefore can't hold the loop here.
    const std::uint64_t passStart = _nextSeq;
    std::vector<TimeEntry> later;
    while (!heap.empty() && heap.top().due <= now + kTimeTolerance) {
        TimeEntry e = heap.top();
        heap.pop();
        if (e.seq >= passStart) {  // queued during this run: next run
            later.push_back(e);
            continue;
        }
        Callback fn;
        // The slot is released before the callback runs, so cancelling its own handle from inside
        // does nothing.
        if (Take(e.slot, e.generation, fn)) Invoke(fn);
    }
    for (auto& e : later) heap.push(e);
}

void Scheduler::RunStage(FrameStage stage) {
    if (_shuttingDown) return;
    auto& q = _stages[static_cast<int>(stage)];
    const std::int64_t frame = _runtime.GetClock().frameCount;
    if (!q.frames.empty()) {
        std::vector<FrameEntry> entries = std::move(q.spare);
        entries.clear();
        // The queue and the spare list trade places: callbacks append to `q.frames` without
        // disturbing the iteration, and both buffers keep their capacity.
        entries.swap(q.frames);
        for (const FrameEntry& e : entries) {
            if (e.frame > frame) {
                q.frames.push_back(e);
                continue;
            }
            const Work& w = _work[e.slot];
            if (w.used && w.generation == e.generation && w.tick) {
                RunRepeating(e, q);
                continue;
            }
            Callback fn;
            if (Take(e.slot, e.generation, fn)) Invoke(fn);
        }
        entries.clear();
        q.spare = std::move(entries);
    }
    RunTimers(q.game, _runtime.GetClock().gameTime);
    RunTimers(q.real, _runtime.GetClock().realTime);
}

void Scheduler::Track(Detail::TaskStateBase* task) {
    task->_trackIndex = _tasks.size();
    _tasks.push_back(task);
}

void Scheduler::Untrack(Detail::TaskStateBase* task) {
    std::size_t i = task->_trackIndex;
    if (i >= _tasks.size() || _tasks[i] != task) return;
    // The last task fills the gap, so removal costs the same at any position but doesn't keep the
    // order. Removing index 1 of 4 moves the task at 3 to 1.
    _tasks[i] = _tasks.back();
    _tasks[i]->_trackIndex = i;
    _tasks.pop_back();
}

}  // namespace Engine
