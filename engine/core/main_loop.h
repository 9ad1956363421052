#pragma once
// The frame and its phases, the services that hook into them, and the deterministic headless driver.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/runtime_options.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace Engine {

/// The phases of one frame, in order. Each phase runs its behaviour hooks (if any), then the
/// handlers services registered for it, in registration order.
enum class FramePhase {
    Input,        ///< the platform polls events; input state describes this frame from here on
    PhysicsStep,  ///< once per fixed step (0 or more per frame): EachPhysicsStep hooks, then the physics world
    Update,       ///< pending WhenStarted hooks, then EachFrame hooks
    UpdateTasks,  ///< tasks waiting for the update stage resume
    Tweens,       ///< the tween runner advances
    AfterFrame,   ///< AfterFrame hooks, then tasks waiting for the after-frame stage
    EndOfFrame,   ///< due destructions and scene loads, then the handlers (entity bookkeeping, ...)
    Render,       ///< drawing; does nothing headless
};

class MainLoop {
public:
    MainLoop(Clock& clock, World& world);
    ~MainLoop();

    using Handler = std::function<void()>;
    /// Adds a handler to a phase; returns a key for RemoveHandler.
    std::uint64_t AddHandler(FramePhase phase, Handler handler);
    void RemoveHandler(std::uint64_t key);

    /// One frame of `unscaledDelta` seconds of real time.
    void RunFrame(float unscaledDelta);
    /// Headless: n frames of a fixed delta (60 frames per second by default).
    void StepFrames(int frames, float delta = 1.0f / 60.0f);
    /// Headless: as many fixed-delta frames as cover `seconds` of real time.
    void StepSeconds(float seconds, float delta = 1.0f / 60.0f);

    /// Upper bound of physics steps in one frame, so that a long frame cannot stall the game.
    void SetMaxPhysicsStepsPerFrame(int steps) { _maxSteps = steps; }
    int PhysicsStepsLastFrame() const { return _stepsLastFrame; }

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }
    /// Forgets a quit request, so that the loop can run on (the play command keeps a failed run's
    /// window open to show the failure until the player closes it).
    void CancelQuit() { _quitRequested = false; }

    /// The run cannot go on (content that does not load, a start sequence that broke): keeps the
    /// first message and requests quit. Whoever drives the loop reports it: one line on standard
    /// error and a non-zero exit, in every build, since release builds write no log.
    void Fail(std::string message);
    bool Failed() const { return _failed; }
    /// The first failure's message ("" while none).
    const std::string& Failure() const { return _failure; }
    /// Runs at quit (normal quit, window close, SIGINT, SIGTERM, SIGHUP, SIGQUIT), in registration order.
    std::uint64_t AddQuitHandler(Handler handler);
    void RunQuitHandlers();

    FramePhase CurrentPhase() const { return _phase; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

private:
    void RunHandlers(FramePhase phase);
    Clock& _clock;
    World& _world;
    struct Entry {
        std::uint64_t key;
        Handler fn;
    };
    std::map<FramePhase, std::vector<Entry>> _handlers;
    std::vector<Entry> _quitHandlers;
    std::uint64_t _nextKey = 1;
    double _accumulator = 0;
    int _maxSteps = 8;
    int _stepsLastFrame = 0;
    bool _quitRequested = false;
    bool _quitHandlersRan = false;
    bool _failed = false;
    std::string _failure;
    int _targetFrameRate = 60;
    FramePhase _phase = FramePhase::Input;
};

/// One running engine: clock, world and main loop, plus per-runtime services created on demand.
/// Exactly one exists at a time (the game, or one test).
class Runtime {
public:
    /// `options` choose the device backends of the services created later (headless by default).
    explicit Runtime(RuntimeOptions options = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* TryCurrent();

    Clock& GetClock() { return _clock; }
    World& GetWorld() { return *_world; }
    MainLoop& Loop() { return *_loop; }
    /// What the runtime was created with; fixed for its whole life.
    const RuntimeOptions& Options() const { return _options; }

    /// The runtime's single service of type T, created on first use with T(Runtime&). Services are
    /// destroyed after the world, in reverse order of creation.
    template <class T>
    T& Service() {
        if (void* found = FindServiceOf(typeid(T))) return *static_cast<T*>(found);
        auto holder = std::shared_ptr<void>(new T(*this), [](void* p) { delete static_cast<T*>(p); });
        T* raw = static_cast<T*>(holder.get());
        _services.push_back({&typeid(T), std::move(holder)});
        return *raw;
    }
    template <class T>
    T* FindService() {
        return static_cast<T*>(FindServiceOf(typeid(T)));
    }

private:
    RuntimeOptions _options;
    Clock _clock;
    std::unique_ptr<World> _world;
    std::unique_ptr<MainLoop> _loop;
    void* FindServiceOf(const std::type_info& type) const;
    struct ServiceEntry {
        const std::type_info* type;
        std::shared_ptr<void> service;
    };
    std::vector<ServiceEntry> _services;
};

}  // namespace Engine
