/*
 * Turns haptic requests into timed rumbles on one backend. A request is noted on the backend and,
 * if it can be played, replaces what is running: a pulse at offset 0 goes out at once and later
 * ones wait in `_pending`, which Advance drains from an Input phase handler. Comparing
 * `_elapsedMs` with `_busyUntilMs` is the whole playing state, and both at zero means idle. Stop,
 * the change of backend and the destructor all rely on that test.
 */
#include "engine/haptics/haptics_service.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/haptics/recording_haptics_backend.h"
#include "engine/haptics/sdl_haptics_backend.h"

namespace Engine {
namespace {
constexpr int kMaxVibrationMs = 10000;
}  // namespace

HapticsService::HapticsService(Runtime& runtime) : _runtime(runtime), _backend(std::make_unique<RecordingHapticsBackend>()) {
    // When SDL cannot start its haptic subsystems the service records, with one warning (UseDevice).
    const RuntimeOptions& options = runtime.Options();
    if (options.devices != DeviceMode::Headless && options.deviceHaptics) UseDevice();
    _frameHandler = runtime.Loop().AddHandler(FramePhase::Input, [this] { Advance(_runtime.GetClock().unscaledDeltaTime); });
}

HapticsService::~HapticsService() {
    // The handler captures `this`, so it must be gone before the members it uses are destroyed.
    _runtime.Loop().RemoveHandler(_frameHandler);
    if (IsPlaying()) _backend->StopRumble();
}

RecordingHapticsBackend* HapticsService::Recording() { return dynamic_cast<RecordingHapticsBackend*>(_backend.get()); }

bool HapticsService::UseDevice() {
    // Any backend other than a recording one counts as a device and is kept.
    if (!Recording()) return true;
    std::string error;
    auto device = OpenSdlHapticsBackend(error);
    if (!device) {
        Log::Warning("Haptics: SDL haptics are not available (" + error + "); vibrations are recorded, not played.");
        return false;
    }
    UseBackend(std::move(device));
    return true;
}

void HapticsService::UseBackend(std::unique_ptr<HapticsBackend> backend) {
    // Must run while the old backend is still held: it ends that backend's rumble and drops pulses
    // that would otherwise start on the new one.
    Stop();
    _backend = backend ? std::move(backend) : std::make_unique<RecordingHapticsBackend>();
}

HapticRequest HapticsService::MakeRequest(HapticRequest::Type type) const {
    HapticRequest r;
    r.type = type;
    r.realTime = _runtime.GetClock().realTime;
    r.frame = _runtime.GetClock().frameCount;
    return r;
}

bool HapticsService::PlayHaptic(HapticKind kind) {
    const std::vector<HapticPulse>& pattern = HapticPattern(kind);  // throws for a bad kind
    HapticRequest request = MakeRequest(HapticRequest::Type::Haptic);
    request.kind = kind;
    request.played = SupportsHaptics() && !pattern.empty();
    // Noted before the early return, so the backend also hears of requests that play nothing.
    // Those leave a running pattern alone.
    _backend->Note(request);
    if (!request.played) return false;

    Stop();
    _elapsedMs = 0;
    _startFrame = _runtime.GetClock().frameCount;
    for (const HapticPulse& p : pattern) {
        // The latest pulse end is the pattern's end: Failure gives max(40, 130, 240) = 240 ms,
        // with the pulses at 90 and 180 left pending.
        _busyUntilMs = std::max(_busyUntilMs, double(p.startMs + p.durationMs));
        if (p.startMs <= 0) _backend->Rumble(p.strength, p.durationMs);
        else _pending.push_back(p);
    }
    return true;
}

void HapticsService::Vibrate(int milliseconds, int amplitude) {
    if (milliseconds < 0 || milliseconds > kMaxVibrationMs)
        throw ArgumentOutOfRangeError("milliseconds", "A vibration lasts 0 to " + std::to_string(kMaxVibrationMs) + " ms.");
    if (amplitude < 0 || amplitude > 255) throw ArgumentOutOfRangeError("amplitude", "The amplitude lies in 0..255.");
    HapticRequest request = MakeRequest(HapticRequest::Type::Vibrate);
    request.milliseconds = milliseconds;
    request.amplitude = amplitude;
    request.played = milliseconds > 0 && amplitude > 0;
    _backend->Note(request);
    if (!request.played) return;

    Stop();
    _elapsedMs = 0;
    _startFrame = _runtime.GetClock().frameCount;
    _busyUntilMs = milliseconds;
    _backend->Rumble(amplitude / 255.0f, milliseconds);
}

void HapticsService::Stop() {
    if (IsPlaying()) _backend->StopRumble();
    _pending.clear();
    _busyUntilMs = 0;
    _elapsedMs = 0;
}

bool HapticsService::IsPlaying() const { return _elapsedMs < _busyUntilMs; }

void HapticsService::Advance(double seconds) {
    // Skips the frame of the request, whose delta measures time from before it.
    if (!IsPlaying() || _runtime.GetClock().frameCount <= _startFrame) return;
    _elapsedMs += seconds * 1000.0;
    std::size_t fired = 0;
    // Needs `_pending` in start order. If one step reaches 200 ms, both later Failure pulses fire,
    // and the one at 180 replaces the one at 90.
    while (fired < _pending.size() && _pending[fired].startMs <= _elapsedMs) {
        _backend->Rumble(_pending[fired].strength, _pending[fired].durationMs);
        ++fired;
    }
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(fired));
    if (!IsPlaying()) {
        _pending.clear();
        _busyUntilMs = _elapsedMs = 0;
    }
}

}  // namespace Engine
