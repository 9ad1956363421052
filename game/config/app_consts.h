#pragma once
// Constant names shared across the game.

namespace Oskerra::Quorrin::AppCore {

struct AppConsts {
    /// Animation trigger fired when a unit shoots.
    static constexpr const char* AnimShoot = "Shoot";
    /// Animation trigger fired when a unit dies.
    static constexpr const char* AnimDie = "Die";
    /// Animation boolean set while a bot walks.
    static constexpr const char* AnimWalking = "Walking";
    /// Step of the game-speed levels: time scale = 1 + level x TimeScaleStep.
    static constexpr float TimeScaleStep = 0.5f;
    /// The main scene's name (content/scenes/MainScene.json).
    static constexpr const char* MainSceneName = "MainScene";
    /// The first scene of the game: the loading screen.
    static constexpr const char* LoadingSceneName = "LoadingScene";
};

}  // namespace Oskerra::Quorrin::AppCore
