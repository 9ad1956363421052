#pragma once
// Calls on the game clock for the gesture bindings: once after a delay, at every update, and a queue
// of delayed calls. All run in the update stage of the main loop (after the EachFrame hooks and the
// event system's pointer delivery) and stop when their disposable is disposed.

#include <functional>
#include <memory>

#include "engine/core/disposable.h"

namespace Trevalo::Modules::Input {

/// Runs `fn` once `seconds` of game time from now have passed.
Engine::Disposable AfterGameTime(float seconds, std::function<void()> fn);
/// Runs `fn` at every run of the update stage, from the next one on.
Engine::Disposable EveryUpdate(std::function<void()> fn);

/// Runs each added call the same `seconds` of game time after it was added, in order; pending calls
/// stay queued (and cost nothing per frame) until they are due or cancelled.
class DelayedCalls {
public:
    /// `seconds` >= 0.
    explicit DelayedCalls(float seconds);
    ~DelayedCalls();
    DelayedCalls(const DelayedCalls&) = delete;
    DelayedCalls& operator=(const DelayedCalls&) = delete;

    void Add(std::function<void()> fn);
    float Delay() const { return _seconds; }
    /// Drops every pending call.
    void Cancel();
    /// Pending calls.
    std::size_t PendingCount() const;
    /// A disposable that cancels what is pending when disposed (for a subscription bag).
    Engine::Disposable CancelAsDisposable() const;

private:
    struct State;
    std::shared_ptr<State> _state;
    float _seconds;
};

}  // namespace Trevalo::Modules::Input
