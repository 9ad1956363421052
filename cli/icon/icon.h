#pragma once
// The game's icon, drawn by code so that the window, the desktop entry and the package show the
// same picture at any size: a gun tower on a teal badge, aiming out of its range ring at a bot.

#include "engine/core/runtime_options.h"

namespace Quorrin::Cli {

/// A size x size picture (RGBA, top row first, transparent outside the badge); size >= 16.
Engine::IconPixels DrawIcon(int size);

}  // namespace Quorrin::Cli
