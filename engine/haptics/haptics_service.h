#pragma once
// The runtime's haptics service (Runtime::Current().Service<HapticsService>()): haptic kinds played
// as rumble patterns, and plain vibrations, on a device (SDL) or recorded (tests, headless runs).
// The backend follows the runtime's options when the service is created: SDL beside a window or
// offscreen (unless RuntimeOptions::deviceHaptics is off), recording headless.
//
// Timing: a pattern's first pulse starts inside PlayHaptic; the later ones start on the first frame
// at or after their offset, counted on the real clock from the next frame on (haptics ignore the
// time scale). A new request replaces whatever pattern or vibration is still running.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/haptics/haptic_kind.h"
#include "engine/haptics/haptics_backend.h"

namespace Engine {

class RecordingHapticsBackend;
class Runtime;

class HapticsService {
public:
    explicit HapticsService(Runtime& runtime);
    ~HapticsService();
    HapticsService(const HapticsService&) = delete;
    HapticsService& operator=(const HapticsService&) = delete;

    HapticsBackend& Backend() { return *_backend; }
    /// The recording backend, or nullptr while a device is used.
    RecordingHapticsBackend* Recording();
    /// Switches to SDL; on failure logs one warning and records instead. Returns whether SDL is used.
    bool UseDevice();
    /// Replaces the backend (null: a new recording backend without haptics support).
    void UseBackend(std::unique_ptr<HapticsBackend> backend);

    /// The device has haptics (a rumble device here; a haptic engine on a phone).
    bool SupportsHaptics() const { return _backend->SupportsHaptics(); }
    /// Plays the kind's pattern. Returns false, playing nothing, for None or without haptics
    /// support. A value outside the enumeration throws ArgumentOutOfRangeError.
    bool PlayHaptic(HapticKind kind);
    /// Vibrates for `milliseconds` (0..10000) at `amplitude` (0..255; 0 vibrates nothing), with or
    /// without haptics support. Values out of range throw ArgumentOutOfRangeError.
    void Vibrate(int milliseconds, int amplitude = 255);
    /// Stops the running pattern or vibration.
    void Stop();
    /// A pattern or a vibration is still running.
    bool IsPlaying() const;

    /// Moves the running pattern on by `seconds` of real time. The main loop calls it every frame.
    void Advance(double seconds);

private:
    HapticRequest MakeRequest(HapticRequest::Type type) const;

    Runtime& _runtime;
    std::unique_ptr<HapticsBackend> _backend;
    std::vector<HapticPulse> _pending;  // later pulses of the running pattern
    double _elapsedMs = 0;
    double _busyUntilMs = 0;
    std::int64_t _startFrame = 0;
    std::uint64_t _frameHandler = 0;
};

}  // namespace Engine
