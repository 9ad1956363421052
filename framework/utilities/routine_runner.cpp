/*
 * Keeps a list of started routines and steps them from a main-loop Update handler, after a first
 * step taken directly inside Start. A finished step, an exception, a stop and the owner's
 * destruction each set an entry's ended flag, and Prune later frees the flagged entries. The
 * counter _updating holds Prune back while a step is on the call stack, so steps may start and
 * stop routines. One destroy listener per owner ends that owner's routines.
 */
#include "framework/utilities/routine_runner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_name.h"

namespace Trevalo::Utilities {
namespace {
// The low 32 bits become the first field and the high 32 bits the second: 0x0000000200000005 gives
// {5, 2}.
Engine::ObjectId Unpack(std::uint64_t packed) {
    return {static_cast<std::uint32_t>(packed & 0xffffffffu), static_cast<std::uint32_t>(packed >> 32)};
}
}  // namespace

RoutineRunner::RoutineRunner(Engine::Runtime& runtime) : _runtime(runtime) {
    _updateHandler = runtime.Loop().AddHandler(Engine::FramePhase::Update, [this] { Update(); });
}

RoutineRunner::~RoutineRunner() {
    // The Update handler and the destroy listeners capture this, so both must be detached before
    // the runner is gone.
    _runtime.Loop().RemoveHandler(_updateHandler);
    for (auto& [packed, key] : _watched)
        if (Engine::Object* o = Engine::Object::Resolve(Unpack(packed))) o->RemoveDestroyListener(key);
}

RoutineRunner& RoutineRunner::Current() { return Engine::Runtime::Current().Service<RoutineRunner>(); }

RoutineHandle RoutineRunner::Start(const Engine::Behaviour* owner, Routine routine) {
    Engine::Handle<Engine::Behaviour> handle(const_cast<Engine::Behaviour*>(owner));
    if (!handle) throw Engine::ArgumentNullError("owner");
    WatchOwner(*owner);
    auto entry = std::make_unique<Entry>();
    entry->id = _nextId++;
    entry->owner = handle;
    entry->routine = std::move(routine);
    entry->startFrame = Engine::Time::FrameCount();
    Entry& started = *entry;
    // Listed before its first step, so that a Stop, StopAll or owner destruction inside that step
    // finds the entry.
    _entries.push_back(std::move(entry));
    // A counter rather than a flag, because a step may call Start itself: the inner decrement must
    // not let Prune free the outer entry.
    ++_updating;
    StepEntry(started, Engine::Time::DeltaTime());
    --_updating;
    // Copied before Prune, which frees the entry if its first step ended it.
    const RoutineHandle result{started.id};
    Prune();
    return result;
}

void RoutineRunner::Stop(RoutineHandle handle) {
    for (auto& e : _entries)
        if (e->id == handle.id) e->ended = true;
    Prune();
}

void RoutineRunner::StopAll(const Engine::Behaviour* owner) {
    if (!owner) return;
    const Engine::ObjectId id = owner->Id();
    for (auto& e : _entries)
        if (e->owner.Id() == id) e->ended = true;
    Prune();
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return handle && std::any_of(_entries.begin(), _entries.end(), [&](const std::unique_ptr<Entry>& e) {
               return e->id == handle.id && !e->ended && e->owner;
           });
}

std::size_t RoutineRunner::RunningCount() const {
    return std::count_if(_entries.begin(), _entries.end(), [](const std::unique_ptr<Entry>& e) { return !e->ended && e->owner; });
}

std::size_t RoutineRunner::RunningCount(const Engine::Behaviour* owner) const {
    if (!owner) return 0;
    const Engine::ObjectId id = owner->Id();
    return std::count_if(_entries.begin(), _entries.end(),
                         [&](const std::unique_ptr<Entry>& e) { return !e->ended && e->owner && e->owner.Id() == id; });
}

void RoutineRunner::Update() {
    const std::int64_t frame = Engine::Time::FrameCount();
    const float deltaTime = Engine::Time::DeltaTime();
    ++_updating;
    // By index: steps may start routines; those joined in this frame already had their first step.
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        Entry& e = *_entries[i];
        // A routine started in frame 10 had that frame's step in Start, so its next one comes in
        // frame 11.
        if (e.ended || e.startFrame == frame) continue;
        if (!e.owner) {
            e.ended = true;
            continue;
        }
        StepEntry(e, deltaTime);
    }
    --_updating;
    Prune();
}

void RoutineRunner::StepEntry(Entry& entry, float deltaTime) {
    std::string failure;
    try {
        if (!entry.routine.Step(deltaTime)) entry.ended = true;
        return;
    } catch (const std::exception& ex) {
        failure = ex.what();
    } catch (...) {
        failure = "unknown exception";
    }
    // When a step throws, Routine keeps its step function, so this flag is what prevents another
    // call.
    entry.ended = true;
    const Engine::Behaviour* owner = entry.owner.Get();
    Engine::Log::Error("[RoutineRunner]: Unhandled exception in a routine of " +
                           (owner ? Engine::TypeName::ShortOf(*owner) : std::string("a destroyed behaviour")) + ": " + failure,
                       owner ? &owner->GetSceneObject() : nullptr);
}

void RoutineRunner::WatchOwner(const Engine::Behaviour& owner) {
    const std::uint64_t packed = owner.Id().Packed();
    // One listener serves all routines of an owner and stays registered after they end, so a later
    // Start adds no second one.
    if (_watched.contains(packed)) return;
    const Engine::ObjectId id = owner.Id();
    _watched[packed] = const_cast<Engine::Behaviour&>(owner).AddDestroyListener([this, id] { OwnerDestroyed(id); });
}

void RoutineRunner::OwnerDestroyed(Engine::ObjectId owner) {
    _watched.erase(owner.Packed());
    for (auto& e : _entries)
        if (e->owner.Id() == owner) e->ended = true;
    Prune();
}

void RoutineRunner::Prune() {
    // Never while a step runs: the entry being stepped must outlive its own call.
    if (_updating > 0) return;
    // Entries ended during a step are removed here once the outermost Start or Update has lowered
    // the counter to 0.
    std::erase_if(_entries, [](const std::unique_ptr<Entry>& e) { return e->ended; });
}

RoutineHandle StartRoutine(const Engine::Behaviour& owner, Routine routine) { return RoutineRunner::Current().Start(&owner, std::move(routine)); }
void StopRoutine(RoutineHandle handle) { RoutineRunner::Current().Stop(handle); }
void StopAllRoutines(const Engine::Behaviour& owner) { RoutineRunner::Current().StopAll(&owner); }

}  // namespace Trevalo::Utilities
