#pragma once
// The SDL haptics backend: the first game controller with rumble, otherwise the first haptic
// device that can rumble, followed as controllers are plugged in and out. Its SDL code stays in the
// .cpp.

#include <memory>
#include <string>

#include "engine/haptics/haptics_backend.h"

namespace Engine {

/// Starts SDL's controller and haptic subsystems and looks for a rumble device (finding none is
/// fine: the backend then reports no support). Returns nullptr and sets `error` when SDL fails.
std::unique_ptr<HapticsBackend> OpenSdlHapticsBackend(std::string& error);

}  // namespace Engine
