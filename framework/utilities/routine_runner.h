#pragma once
// Runs frame-stepped routines on behalf of behaviours. There is one runner per runtime.
//
// Timing: Start runs a routine's first step at once, with the current frame's scaled duration; every
// later step runs in the Update phase of each following frame (after the behaviours' EachFrame hooks),
// with Engine::Time::DeltaTime(). A routine ends when its step says so, when it is stopped, or when
// its owner behaviour is destroyed; stopping and destruction call no completion callback. Disabling
// the owner or deactivating its object does not pause or end its routines.
//
// An exception escaping a step is logged as an unhandled error and ends that routine only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/main_loop.h"
#include "engine/core/object.h"
#include "framework/utilities/routine.h"

namespace Trevalo::Utilities {

/// Identifies one started routine; the default value is no routine.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class RoutineRunner {
public:
    explicit RoutineRunner(Engine::Runtime& runtime);
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    /// The runner of the current runtime (created on first use).
    static RoutineRunner& Current();

    /// Starts `routine` for `owner` and runs its first step now. A null or destroyed owner throws
    /// ArgumentNullError("owner"). The handle of a routine that ended in its first step is already
    /// not running.
    RoutineHandle Start(const Engine::Behaviour* owner, Routine routine);
    /// Ends one routine without completion callbacks; unknown or ended handles are ignored. Safe from
    /// inside a step (also the routine's own).
    void Stop(RoutineHandle handle);
    /// Ends every routine of `owner`.
    void StopAll(const Engine::Behaviour* owner);

    bool IsRunning(RoutineHandle handle) const;
    /// Routines still running, of every owner or of one.
    std::size_t RunningCount() const;
    std::size_t RunningCount(const Engine::Behaviour* owner) const;

private:
    struct Entry {
        std::uint64_t id = 0;
        Engine::Handle<Engine::Behaviour> owner;
        Routine routine;
        std::int64_t startFrame = 0;
        bool ended = false;
    };
    void Update();
    void StepEntry(Entry& entry, float deltaTime);
    void WatchOwner(const Engine::Behaviour& owner);
    void OwnerDestroyed(Engine::ObjectId owner);
    void Prune();

    Engine::Runtime& _runtime;
    std::uint64_t _updateHandler = 0;
    std::uint64_t _nextId = 1;
    // Entries are heap nodes so that a step may start routines (growing the list) while it runs.
    std::vector<std::unique_ptr<Entry>> _entries;
    // Destroy-listener keys of the owners being watched, by packed object id.
    std::unordered_map<std::uint64_t, std::uint64_t> _watched;
    int _updating = 0;
};

/// RoutineRunner::Current().Start(&owner, routine).
RoutineHandle StartRoutine(const Engine::Behaviour& owner, Routine routine);
/// RoutineRunner::Current().Stop(handle).
void StopRoutine(RoutineHandle handle);
/// RoutineRunner::Current().StopAll(&owner).
void StopAllRoutines(const Engine::Behaviour& owner);

}  // namespace Trevalo::Utilities
