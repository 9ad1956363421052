/*
 * Drives one rumble device through SDL, preferring a game controller to a plain haptic device.
 * Open starts the subsystems and makes the first search; after that, the support query, Rumble and
 * StopRumble each call Follow first, so a changed set of controllers is noticed at the next use
 * rather than by an event. At most one of `_controller` and `_haptic` is held at a time.
 */
#include "engine/haptics/sdl_haptics_backend.h"

#include <SDL.h>

#include <algorithm>

namespace Engine {
namespace {

// SDL counts subsystem starts, so the same flags must be passed to the start and the quit.
constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC;

class SdlHapticsBackend final : public HapticsBackend {
public:
    ~SdlHapticsBackend() override {
        // After a failed Open there is nothing to release. Otherwise the devices are closed first,
        // while their subsystems still run.
        if (!_initialised) return;
        if (_controller) SDL_GameControllerClose(_controller);
        if (_haptic) SDL_HapticClose(_haptic);
        SDL_QuitSubSystem(kSubsystems);
    }

    bool Open(std::string& error) {
        if (SDL_InitSubSystem(kSubsystems) != 0) {
            error = SDL_GetError();
            return false;
        }
        _initialised = true;
        Find();
        return true;
    }

    std::string_view Name() const override { return "sdl"; }
    bool SupportsHaptics() const override {
        Follow();
        return _controller || _haptic;
    }

    void Rumble(float strength, int milliseconds) override {
        Follow();
        strength = std::clamp(strength, 0.0f, 1.0f);
        // A negative duration would wrap to a huge unsigned one, hence the floor at 0.
        const Uint32 ms = static_cast<Uint32>(std::max(milliseconds, 0));
        if (_controller) {
            // The clamp above keeps this within 16 bits: strength 0.5 gives 32767, and 1 gives
            // 65535.
            const auto motor = static_cast<Uint16>(strength * 0xFFFF);
            SDL_GameControllerRumble(_controller, motor, motor, ms);
        } else if (_haptic) {
            SDL_HapticRumblePlay(_haptic, strength, ms);
        }
    }

    void StopRumble() override {
        Follow();
        if (_controller) SDL_GameControllerRumble(_controller, 0, 0, 0);
        else if (_haptic) SDL_HapticRumbleStop(_haptic);
    }

private:
    // The first controller with rumble, else the first haptic device that rumbles.
    void Find() const {
        for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i) {
            if (!SDL_IsGameController(i)) continue;
            SDL_GameController* gc = SDL_GameControllerOpen(i);
            if (gc && SDL_GameControllerHasRumble(gc)) _controller = gc;
            else if (gc) SDL_GameControllerClose(gc);
        }
        for (int i = 0; i < SDL_NumHaptics() && !_controller && !_haptic; ++i) {
            SDL_Haptic* h = SDL_HapticOpen(i);
            // SDL requires the rumble to be initialised before SDL_HapticRumblePlay, so a device
            // failing that step is closed and the search goes on.
            if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) _haptic = h;
            else if (h) SDL_HapticClose(h);
        }
        _joysticksSeen = SDL_NumJoysticks();
    }
    // Controllers come and go: an unplugged one is let go, and a new one is looked for whenever the
    // number of joysticks changed (the window's event pump keeps SDL's list current).
    void Follow() const {
        if (!_initialised) return;
        if (_controller && !SDL_GameControllerGetAttached(_controller)) {
            SDL_GameControllerClose(_controller);
            _controller = nullptr;
            // No real count equals -1, so the test below searches again even when another
            // controller took the lost one's place and the number is unchanged.
            _joysticksSeen = -1;
        }
        if (!_controller && SDL_NumJoysticks() != _joysticksSeen) {
            // The haptic device is released so that Find starts afresh and a newly plugged
            // controller can take precedence over it.
            if (_haptic) {
                SDL_HapticClose(_haptic);
                _haptic = nullptr;
            }
            Find();
        }
    }

    bool _initialised = false;
    // Mutable because the const SupportsHaptics may change devices through Follow.
    mutable SDL_GameController* _controller = nullptr;
    mutable SDL_Haptic* _haptic = nullptr;
    mutable int _joysticksSeen = 0;
};

}  // namespace

std::unique_ptr<HapticsBackend> OpenSdlHapticsBackend(std::string& error) {
    auto backend = std::make_unique<SdlHapticsBackend>();
    if (!backend->Open(error)) return nullptr;
    return backend;
}

}  // namespace Engine
