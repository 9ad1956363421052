#pragma once
// The desktop window's side of the game. The desktop has nothing that suspends a game whose window
// is left, so the game pauses itself (time scale 0) while the window lacks the keyboard focus and
// takes its speed back when the focus returns. The window's size, position and fullscreen state are
// kept between runs in a small text file beside the player's store: the window opens before the
// store does, so the play command reads the file first, and the game writes it as it quits.

#include <optional>
#include <string>

#include "engine/platform/window_backend.h"

namespace Engine {
class Runtime;
struct WindowOptions;
}  // namespace Engine

namespace Oskerra::Quorrin::AppCore {

class FocusPause {
public:
    /// Called once a frame with the window's focus: losing it remembers the time scale and sets 0;
    /// getting it back restores the remembered scale, unless something else set a scale meanwhile.
    void Follow(bool focused);
    bool Paused() const { return _paused; }

private:
    bool _paused = false;
    float _scale = 1;
};

namespace WindowSettings {

/// The placement file in a data folder.
std::string FileIn(const std::string& dataDirectory);
/// The stored placement; nothing when the file is missing or does not hold a sensible one.
std::optional<Engine::WindowPlacement> Load(const std::string& file);
/// Writes the placement through a temporary file, so that a crash leaves the old one whole. False
/// when it could not be written.
bool Save(const std::string& file, const Engine::WindowPlacement& placement);
/// Puts a stored placement into the options the window opens with.
void Apply(const Engine::WindowPlacement& placement, Engine::WindowOptions& options);

}  // namespace WindowSettings

/// Follows the focus of `runtime`'s window every frame (the null window's too, so that headless
/// runs can be paused from the console). AppBoot::Start calls it.
void FollowWindowFocus(Engine::Runtime& runtime);
/// Writes the placement of `runtime`'s device window to `placementFile` when the game quits.
void KeepWindowPlacement(Engine::Runtime& runtime, const std::string& placementFile);

}  // namespace Oskerra::Quorrin::AppCore
