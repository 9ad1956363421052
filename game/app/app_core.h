#pragma once
// The main scene's start sequence: application settings, the preload operation, every manager
// registered, every system initialised, optionally the level behind the menu, AppInitialized (which
// releases the loading screen), the publisher kit's set-up, then the main menu, or straight into a
// round for a player who has not finished the tutorial, and finally the screen fades in.

#include "engine/async/task.h"
#include "engine/core/reflection.h"
#include "engine/reactive/reactive_value.h"
#include "framework/managers/mb_with_log.h"

namespace Oskerra::Quorrin::AppCore {

class AppCore : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(AppCore)
public:
    /// Becomes true once per run, when the start sequence has initialised everything; never reset
    /// by the game (tests reset it between runs with ResetForNewRun).
    static Engine::ReactiveValue<bool> AppInitialized;
    /// Frames per second the start sequence asks the main loop for.
    static constexpr int kTargetFrameRate = 60;

    /// Test hook: a new runtime starts uninitialised.
    static void ResetForNewRun();

protected:
    void WhenStarted() override;

private:
    Engine::Task<> Run();
    Engine::Task<> StartSequence();
    void ApplySettings();
    void SetUpPublisherKit();
};

}  // namespace Oskerra::Quorrin::AppCore
