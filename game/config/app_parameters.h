#pragma once
// The start-up switch set in the main scene: whether the current level stands behind the menu.

#include "engine/core/reflection.h"
#include "framework/managers/mb_with_log.h"

namespace Oskerra::Quorrin::AppCore {

class AppParameters : public Trevalo::Utilities::MBWithLog {
    ENGINE_REFLECTED(AppParameters)
public:
    /// True: the current level is loaded before the menu is shown, which is drawn over it. Copied from
    /// the scene's value when the behaviour is created; tests may set it.
    static inline bool LoadLevelInMenu = false;

protected:
    void WhenCreated() override;

private:
    bool _loadLevelInMenu = false;
};

}  // namespace Oskerra::Quorrin::AppCore
