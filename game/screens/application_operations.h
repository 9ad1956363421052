#pragma once
// The application operations the screens start, which belong to the app folder above them (the
// round-end window's continue and the pause panel's main-menu button go back to the menu, the
// settings panel's rate button opens the store page). The app folder implements and installs them.

#include "engine/async/task.h"

namespace Oskerra::Quorrin::UI {

class ApplicationOperations {
public:
    static constexpr const char* kInstalledBy = "Oskerra::Quorrin::RegisterAppTypes()";

    /// Runs the main-menu operation; completes when it completes.
    virtual Engine::Task<> OpenMainMenu() = 0;
    /// Runs the rate-us operation; completes when it completes.
    virtual Engine::Task<> ShowRateUs() = 0;

protected:
    ~ApplicationOperations() = default;
};

}  // namespace Oskerra::Quorrin::UI
