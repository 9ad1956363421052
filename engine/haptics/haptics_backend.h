#pragma once
// The device side of haptics: the service times the patterns; a backend only starts and stops
// rumbles on a device (SDL haptic or game controller) or records them.

#include <cstdint>
#include <string_view>

#include "engine/haptics/haptic_kind.h"

namespace Engine {

/// What the game asked for, handed to the backend before any rumble of it starts.
struct HapticRequest {
    enum class Type { Haptic, Vibrate };
    Type type = Type::Haptic;
    HapticKind kind = HapticKind::None;  ///< Haptic requests
    int milliseconds = 0;                ///< Vibrate requests
    int amplitude = 0;                   ///< Vibrate requests, 0..255
    bool played = false;                 ///< false: a haptic kind asked of a device without haptics
    double realTime = 0;                 ///< seconds since start
    std::int64_t frame = 0;
};

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    /// "sdl", "recording".
    virtual std::string_view Name() const = 0;
    /// A haptic device (or a controller with rumble) is there.
    virtual bool SupportsHaptics() const = 0;
    /// Rumbles at `strength` (0..1) for `milliseconds`, replacing any rumble in progress.
    virtual void Rumble(float strength, int milliseconds) = 0;
    virtual void StopRumble() = 0;
    /// Told of every request (recording keeps them; devices ignore them).
    virtual void Note(const HapticRequest& request) {}
};

}  // namespace Engine
