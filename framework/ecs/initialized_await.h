#pragma once
// Awaiting the first moment a system's Initialized is true: at once when it already is, otherwise
// inside the assignment that sets it. A system destroyed while awaited ends the wait at the next
// update stage (never from inside its destruction).

#include <cstdint>

#include "engine/async/scheduler.h"
#include "engine/async/task.h"
#include "framework/ecs/base_system.h"

namespace Trevalo::Core::ECS {

class InitializedAwait : public Engine::Detail::CancelableAwait {
public:
    explicit InitializedAwait(BaseSystem* system) : _system(system) {}
    InitializedAwait(const InitializedAwait&) = delete;
    ~InitializedAwait() { Stop(); }

    bool await_ready() const {
        BaseSystem* s = _system.Get();
        return !s || s->IsDestroyRequested() || s->IsInitialized();
    }
    template <Engine::Detail::EnginePromise P>
    void await_suspend(std::coroutine_handle<P> h) {
        waiter = h.promise().base;
        BaseSystem* s = _system.Get();
        // Delivers the current value (false) first; only a later true ends the wait.
        _subscription = s->Initialized().Subscribe([this](bool initialized) {
            if (!initialized) return;
            Stop();
            Wake();
        });
        _destroyListener = s->AddDestroyListener([this] {
            _destroyListener = 0;
            Stop();
            if (auto* scheduler = Engine::Scheduler::TryCurrent(); scheduler && !scheduler->IsShuttingDown())
                _resume = scheduler->AtFrame(Engine::FrameStage::Update, 0, [this] {
                    _resume = {};
                    Wake();
                });
        });
        waiter->Suspended();
    }
    void await_resume() const {}

private:
    void Stop() {
        Engine::Disposable s = std::move(_subscription);
        _subscription = {};
        s.Dispose();
        if (_destroyListener)
            if (BaseSystem* system = _system.Get()) system->RemoveDestroyListener(_destroyListener);
        _destroyListener = 0;
        if (_resume)
            if (auto* scheduler = Engine::Scheduler::TryCurrent()) scheduler->Cancel(_resume);
        _resume = {};
    }

    Engine::Handle<BaseSystem> _system;
    Engine::Disposable _subscription;
    std::uint64_t _destroyListener = 0;
    Engine::ScheduledWork _resume;
};

}  // namespace Trevalo::Core::ECS
