#include "engine/async/task.h"

#include "engine/core/log.h"
#include "engine/core/main_loop.h"

namespace Engine::Detail {

TaskStateBase::TaskStateBase() = default;

TaskStateBase::~TaskStateBase() {
    if (_status != Status::Faulted || _observed || !_error) return;
    try {
        std::rethrow_exception(_error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Unhandled exception in a task: ") + e.what());
    } catch (...) {
        Log::Error("Unhandled exception in a task.");
    }
}

void TaskStateBase::RethrowIfFailed() {
    if (_status == Status::Faulted || _status == Status::Canceled) {
        _observed = true;
        std::rethrow_exception(_error);
    }
}

std::uint64_t TaskStateBase::AddContinuation(std::function<void()> fn) {
    const std::uint64_t key = _nextKey++;
    _continuations.push_back({key, std::move(fn)});
    return key;
}

void TaskStateBase::RemoveContinuation(std::uint64_t key) {
    for (auto it = _continuations.begin(); it != _continuations.end(); ++it)
        if (it->key == key) {
            _continuations.erase(it);
            return;
        }
}

void TaskStateBase::BindTo(const Object* owner) {
    if (IsDone() || !owner) return;
    if (_owner.index != 0) Unbind();
    _owner = owner->Id();
    std::weak_ptr<TaskStateBase> weak = weak_from_this();
    _ownerListener = const_cast<Object*>(owner)->AddDestroyListener([weak] {
        if (auto s = weak.lock()) {
            s->_ownerListener = 0;  // the owner is dying: nothing to remove any more
            s->Kill(KillMode::Owner);
        }
    });
}

void TaskStateBase::Unbind() {
    if (_ownerListener)
        if (Object* o = Object::Resolve(_owner)) o->RemoveDestroyListener(_ownerListener);
    _ownerListener = 0;
}

void TaskStateBase::Started(std::coroutine_handle<> frame) {
    _frame = frame;
    _running = true;
    if (Runtime::TryCurrent()) {
        _scheduler = &Scheduler::Current();
        _scheduler->Track(this);
    }
}

void TaskStateBase::Suspended() {
    _running = false;
    if (_killPending) Kill(_killMode);
}

void TaskStateBase::Resume() {
    if (!_frame || _frameFreed) return;
    _running = true;
    _frame.resume();  // `this` may be gone once this returns
}

void TaskStateBase::Finish(Status status, std::exception_ptr error) {
    _status = status;
    _error = std::move(error);
    if (status == Status::Canceled) _observed = true;  // cancellations are never reported as unhandled
}

void TaskStateBase::FrameFreed() {
    auto keep = shared_from_this();
    _frameFreed = true;
    _frame = {};
    _running = false;
    Unbind();
    if (_scheduler) _scheduler->Untrack(this);
    _scheduler = nullptr;
    RunContinuations();
}

void TaskStateBase::RunContinuations() {
    auto keep = shared_from_this();
    // One at a time from the list itself: a continuation may remove others (their awaiters died).
    while (!_continuations.empty()) {
        std::function<void()> fn = std::move(_continuations.front().fn);
        _continuations.erase(_continuations.begin());
        fn();
    }
}

void TaskStateBase::Kill(KillMode mode) {
    if (_frameFreed || !_frame) return;
    if (_running) {  // cannot free a frame that is executing: do it when it next suspends
        _killPending = true;
        _killMode = mode;
        return;
    }
    auto keep = shared_from_this();
    std::coroutine_handle<> frame = _frame;
    _frame = {};
    _frameFreed = true;
    _status = Status::Canceled;
    _error = std::make_exception_ptr(OperationCanceledError("The task was destroyed with its owner."));
    _observed = true;
    Unbind();
    Scheduler* scheduler = _scheduler;
    if (_scheduler) _scheduler->Untrack(this);
    _scheduler = nullptr;
    frame.destroy();  // locals' destructors run; awaiters drop their wake-ups
    if (mode == KillMode::Shutdown || _continuations.empty()) {
        _continuations.clear();
        return;
    }
    // Awaiters learn of it at the next update stage, not inside the owner's destruction, where
    // other tasks of the same owner may not have been destroyed yet.
    if (scheduler && !scheduler->IsShuttingDown())
        scheduler->AtFrame(FrameStage::Update, 0, [keep] { keep->RunContinuations(); });
}

}  // namespace Engine::Detail
