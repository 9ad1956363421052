/*
 * Owns the running engine and drives its frames. The single Runtime publishes itself and its clock
 * through two globals, which the static Time functions read. MainLoop::RunFrame advances that
 * clock, runs as many fixed physics steps as game time calls for, then takes the world and the
 * registered handlers through the remaining phases in a fixed order. On destruction the quit
 * handlers run first, then the world, the services and the loop are taken down, and the globals
 * are cleared last.
 */
#include "engine/core/main_loop.h"

#include <cmath>
#include <utility>

#include "engine/core/errors.h"
#include "engine/core/type_name.h"

namespace Engine {
namespace {
// Neither pointer owns anything; the Runtime constructor sets both and its destructor clears them.
Runtime* g_runtime = nullptr;
Clock* g_clock = nullptr;

Clock& CurrentClock() {
    if (!g_clock) throw InvalidOperationError("No engine runtime exists; time is not available.");
    return *g_clock;
}
}  // namespace

float Time::DeltaTime() { return CurrentClock().deltaTime; }
float Time::UnscaledDeltaTime() { return CurrentClock().unscaledDeltaTime; }
double Time::GameTime() { return CurrentClock().gameTime; }
double Time::RealtimeSinceStartup() { return CurrentClock().realTime; }
std::int64_t Time::FrameCount() { return CurrentClock().frameCount; }
float Time::TimeScale() { return CurrentClock().timeScale; }
void Time::SetTimeScale(float scale) {
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected along
    // with negative numbers. Zero is accepted and stops game time.
    if (!(scale >= 0) || !std::isfinite(scale)) throw ArgumentOutOfRangeError("scale", "The time scale must be a finite number of 0 or more.");
    CurrentClock().timeScale = scale;
}
float Time::FixedDeltaTime() { return CurrentClock().fixedDeltaTime; }
double Time::FixedTime() { return CurrentClock().fixedTime; }

MainLoop::MainLoop(Clock& clock, World& world) : _clock(clock), _world(world) {}
MainLoop::~MainLoop() = default;

std::uint64_t MainLoop::AddHandler(FramePhase phase, Handler handler) {
    // Phase handlers and quit handlers draw keys from the same counter, so a key never names one
    // of each.
    std::uint64_t key = _nextKey++;
    _handlers[phase].push_back({key, std::move(handler)});
    return key;
}

void MainLoop::RemoveHandler(std::uint64_t key) {
    for (auto& [phase, v] : _handlers)
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->key == key) {
                // Cleared, not erased: a handler may remove itself while its phase runs.
                it->fn = nullptr;
                return;
            }
}

// Goes by index and reads the size again each time, so a handler added to this phase during the
// pass still runs in it. Entries cleared by RemoveHandler are erased only after the loop, when no
// index depends on them.
void MainLoop::RunHandlers(FramePhase phase) {
    _phase = phase;
    auto found = _handlers.find(phase);
    if (found == _handlers.end()) return;
    auto& v = found->second;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (v[i].fn) {
            auto fn = v[i].fn;  // copy: the vector may grow during the call
            fn();
        }
    std::erase_if(v, [](const Entry& e) { return !e.fn; });
}

void MainLoop::RunFrame(float unscaledDelta) {
    // Turns a negative or NaN delta into 0, so the clock never runs backwards.
    if (!(unscaledDelta >= 0)) unscaledDelta = 0;
    // Runs before the clock moves: handlers of this phase still see the previous frame's count and
    // times.
    RunHandlers(FramePhase::FrameStart);
    Clock& c = _clock;
    ++c.frameCount;
    c.unscaledDeltaTime = unscaledDelta;
    c.deltaTime = unscaledDelta * c.timeScale;
    c.realTime += unscaledDelta;
    c.gameTime += c.deltaTime;

    RunHandlers(FramePhase::Input);

    // Fixed steps follow game time; a frame exactly one step long runs exactly one step.
    _accumulator += c.deltaTime;
    _stepsLastFrame = 0;
    const double step = c.fixedDeltaTime;
    // The small tolerance keeps rounding from delaying a due step. With a step of 0.02, a frame of
    // 0.05 runs two steps and carries 0.01 over; another 0.05 makes 0.06 and runs three.
    while (_accumulator + 1e-7 >= step && _stepsLastFrame < _maxSteps) {
        c.inFixedStep = true;
        // During a step Time::DeltaTime reads the fixed step; the frame's own delta is put back
        // afterwards for the per-frame hooks.
        const float frameDelta = c.deltaTime;
        c.deltaTime = c.fixedDeltaTime;
        c.fixedTime += step;
        _phase = FramePhase::PhysicsStep;
        // Starts come before the dispatch, so that WhenStarted precedes a behaviour's first
        // physics step.
        _world.RunPendingStarts();
        _world.DispatchPhysicsStep();
        RunHandlers(FramePhase::PhysicsStep);
        c.deltaTime = frameDelta;
        c.inFixedStep = false;
        _accumulator -= step;
        ++_stepsLastFrame;
    }
    if (_stepsLastFrame == _maxSteps && _accumulator > step) _accumulator = 0;  // drop what cannot be caught up

    _phase = FramePhase::Update;
    // Needed again here: a short frame may have run no physics step, and the steps may have
    // enabled new behaviours.
    _world.RunPendingStarts();
    _world.DispatchEachFrame();
    RunHandlers(FramePhase::Update);
    RunHandlers(FramePhase::UpdateTasks);
    RunHandlers(FramePhase::Tweens);
    _phase = FramePhase::AfterFrame;
    _world.DispatchAfterFrame();
    RunHandlers(FramePhase::AfterFrame);
    _phase = FramePhase::EndOfFrame;
    _world.EndOfFrame(c.gameTime);
    RunHandlers(FramePhase::EndOfFrame);
    RunHandlers(FramePhase::Render);
}

void MainLoop::StepFrames(int frames, float delta) {
    // The quit request is checked between frames, so a frame that asks to quit still runs to its
    // end.
    for (int i = 0; i < frames && !_quitRequested; ++i) RunFrame(delta);
}

void MainLoop::StepSeconds(float seconds, float delta) {
    if (delta <= 0) throw ArgumentOutOfRangeError("delta");
    // Rounds up to whole frames, less a margin for float error: a quotient of 10.00001 gives 10
    // frames, 10.5 gives 11.
    int frames = static_cast<int>(std::ceil(seconds / delta - 1e-4));
    StepFrames(frames, delta);
}

std::uint64_t MainLoop::AddQuitHandler(Handler handler) {
    std::uint64_t key = _nextKey++;
    _quitHandlers.push_back({key, std::move(handler)});
    return key;
}

std::uint64_t MainLoop::AddFirstQuitHandler(Handler handler) {
    std::uint64_t key = _nextKey++;
    // Goes behind the earlier "first" handlers but ahead of the ordinary ones: A then B added here
    // run as A, B, then the rest.
    _quitHandlers.insert(_quitHandlers.begin() + static_cast<std::ptrdiff_t>(_firstQuitHandlers++), {key, std::move(handler)});
    return key;
}

// Clears the function but keeps the entry, so the indices used by RunQuitHandlers and the count of
// first handlers stay valid.
void MainLoop::RemoveQuitHandler(std::uint64_t key) {
    for (auto& h : _quitHandlers)
        if (h.key == key) h.fn = nullptr;
}

void MainLoop::Fail(std::string message) {
    // The first failure is the cause; what breaks after it is usually its consequence.
    if (!_failed) {
        _failed = true;
        _failure = std::move(message);
    }
    _quitRequested = true;
}

void MainLoop::RunQuitHandlers() {
    if (_quitHandlersRan) return;
    // Set before the loop, so a handler that leads back here does not start a second round.
    _quitHandlersRan = true;
    for (std::size_t i = 0; i < _quitHandlers.size(); ++i)
        if (auto fn = _quitHandlers[i].fn) fn();  // a copy: a handler may remove itself
}

Runtime::Runtime(RuntimeOptions options) : _options(std::move(options)) {
    // Throws before the globals are touched, so a second runtime leaves the first one's in place.
    if (g_runtime) throw InvalidOperationError("An engine runtime already exists; only one may run at a time.");
    g_runtime = this;
    g_clock = &_clock;
    _world = std::make_unique<World>();
    _loop = std::make_unique<MainLoop>(_clock, *_world);
}

void* Runtime::FindServiceOf(const std::type_info& type) const {
    auto it = FindOfType(_services.begin(), _services.end(), type, [](const ServiceEntry& e) -> const std::type_info& { return *e.type; });
    return it == _services.end() ? nullptr : it->service.get();
}

Runtime::~Runtime() {
    // Quit handlers run while the world, the services and the loop all still exist.
    _loop->RunQuitHandlers();
    // The world goes first: its behaviours' disable and destroy hooks still reach the services.
    _world->Shutdown();
    _world.reset();
    while (!_services.empty()) _services.pop_back();
    // The loop outlasts the services, and the globals outlast both, so Time and Runtime::Current
    // still answer during the teardown.
    _loop.reset();
    g_clock = nullptr;
    g_runtime = nullptr;
}

Runtime& Runtime::Current() {
    if (!g_runtime) throw InvalidOperationError("No engine runtime exists.");
    return *g_runtime;
}
Runtime* Runtime::TryCurrent() { return g_runtime; }

}  // namespace Engine
