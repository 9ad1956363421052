#pragma once
// The windows a round opens, which belong to the screens folder above gameplay. MGame calls them at
// fixed points of its sequences (see mgame.h); the screens folder implements and installs them.

#include "engine/async/task.h"

namespace Oskerra::Quorrin::AppManagers {

class RoundScreens {
public:
    static constexpr const char* kInstalledBy = "Oskerra::Quorrin::RegisterScreensTypes()";

    /// Launch, right after the switch to the gameplay view was started: opens the gameplay window.
    /// MGame does not wait for it.
    virtual Engine::Task<> OpenGameplayWindow() = 0;
    /// End, after OnRoundFinished and the level raise: waits (30 s at most) for the round-end window
    /// and opens it with the result; a window that never registers fails with NullReferenceError.
    virtual Engine::Task<> OpenRoundEndWindow(bool victory) = 0;

protected:
    ~RoundScreens() = default;
};

}  // namespace Oskerra::Quorrin::AppManagers
