#pragma once
// How a process starts the game: scenes come from content, the player's store is opened, and the
// loading scene is loaded (its AppLoader loads "MainScene"). Used by `quorrin play`, the whole-game
// tests and the boot benchmark, so that they all boot the same way. The types are registered before,
// once per process, by Oskerra::Quorrin::RegisterGameTypes() (game/game_types.h), which sits above
// this folder.

#include <string>

namespace Engine { class Runtime; }

namespace Oskerra::Quorrin::AppCore {

class AppBoot {
public:
    /// Opens the player's store file in `dataDirectory` (created when missing) as the runtime's store;
    /// the runtime saves it at quit. "" keeps the default folder (Engine::DataDirectory).
    static void OpenPlayerStore(Engine::Runtime& runtime, const std::string& dataDirectory = "");
    /// Makes scene loads build content scenes and loads the loading scene at once. Throws
    /// InvalidOperationError when the game's types are not registered yet, ContentError when the
    /// content check fails (its first failing line) or the loading scene does not load.
    static void Start(Engine::Runtime& runtime);
};

}  // namespace Oskerra::Quorrin::AppCore
