#pragma once
// The per-runtime queue of work that waits for a later frame or a later time: resumption of tasks,
// timers of streams and cancellation sources. Work runs on the main loop, in the stage it asked for:
//   PhysicsStep  after the physics step's hooks (0 or more times per frame)
//   Update       FramePhase::UpdateTasks, after every EachFrame hook
//   AfterFrame   FramePhase::AfterFrame, after the AfterFrame hooks
// Work queued while a stage runs never runs in that same run. On runtime destruction every pending
// piece of work is dropped and every suspended task frame is destroyed, never resumed.

#include <cstdint>
#include <functional>
#include <queue>
#include <vector>

namespace Engine {

class Runtime;

namespace Detail {
class TaskStateBase;
}

enum class FrameStage { PhysicsStep, Update, AfterFrame };

/// Refers to one queued piece of work; stays harmless after the work ran or its scheduler is gone.
struct ScheduledWork {
    std::uint64_t scheduler = 0;  ///< serial of the scheduler that queued it (0: nothing)
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return scheduler != 0; }
};

class Scheduler {
public:
    explicit Scheduler(Runtime& runtime);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// The current runtime's scheduler (created on first use); throws InvalidOperationError without
    /// a runtime.
    static Scheduler& Current();
    /// The current runtime's scheduler, or nullptr when there is no runtime (never creates one).
    static Scheduler* TryCurrent();

    using Callback = std::function<void()>;
    /// Runs `fn` once, in the first run of `stage` of frame `frame` or later (frames as counted by
    /// Time::FrameCount). A frame already reached means the next run of the stage.
    ScheduledWork AtFrame(FrameStage stage, std::int64_t frame, Callback fn);
    /// Runs `fn` once, in the first run of `stage` at which the game clock (or the real clock) has
    /// reached `due` seconds.
    ScheduledWork AtTime(FrameStage stage, bool realtime, double due, Callback fn);
    /// Runs `tick` in every run of `stage` from the next one on, until it returns false, throws or
    /// is cancelled. One piece of work for the whole series, however many runs it lasts.
    ScheduledWork EveryRun(FrameStage stage, std::function<bool()> tick);
    /// Drops queued work; nothing happens when it already ran or belongs to another scheduler.
    void Cancel(ScheduledWork work);

    /// Work still queued (benchmarks and tests).
    std::size_t PendingCount() const { return _pending; }
    /// Tasks that are suspended or running.
    std::size_t LiveTaskCount() const { return _tasks.size(); }
    bool IsShuttingDown() const { return _shuttingDown; }

    /// Runs a stage now (the main loop's handlers call it; tests without a loop may too).
    void RunStage(FrameStage stage);

private:
    friend class Detail::TaskStateBase;
    void Track(Detail::TaskStateBase* task);
    void Untrack(Detail::TaskStateBase* task);

    struct Work {
        Callback fn;
        std::function<bool()> tick;  // set instead of `fn` for a repeating series
        std::uint32_t generation = 1;
        bool used = false;
    };
    struct FrameEntry {
        std::uint32_t slot, generation;
        std::int64_t frame;
    };
    struct TimeEntry {
        double due;
        std::uint64_t seq;
        std::uint32_t slot, generation;
        bool operator>(const TimeEntry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };
    using TimeHeap = std::priority_queue<TimeEntry, std::vector<TimeEntry>, std::greater<TimeEntry>>;
    struct StageQueues {
        std::vector<FrameEntry> frames;
        std::vector<FrameEntry> spare;  // the last run's list, cleared, kept for its capacity
        TimeHeap game, real;
    };

    std::uint32_t Allocate(Callback fn);
    bool Take(std::uint32_t slot, std::uint32_t generation, Callback& out);
    void Invoke(Callback& fn);
    void RunRepeating(const FrameEntry& entry, StageQueues& q);
    void RunTimers(TimeHeap& heap, double now);

    Runtime& _runtime;
    std::uint64_t _serial;
    std::vector<Work> _work{Work{}};  // slot 0 is never used
    std::vector<std::uint32_t> _free;
    StageQueues _stages[3];
    std::uint64_t _nextSeq = 1;
    std::size_t _pending = 0;
    std::vector<Detail::TaskStateBase*> _tasks;
    std::vector<std::uint64_t> _handlerKeys;
    bool _shuttingDown = false;
};

}  // namespace Engine
