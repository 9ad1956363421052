#pragma once
// The slot for the implementation of an interface that a lower folder of the game declares and a
// folder above it implements, so that the lower one can set off work of the upper one without
// including it (a round opening its windows, a panel running an application operation). The
// implementing folder's registration function installs it, next to its types, before any content
// loads. Implementations hold no state of a run (that stays with the managers and the UI), so one
// serves every runtime of the process.
//
//   class RoundScreens { public: static constexpr const char* kInstalledBy = "RegisterScreensTypes()"; ... };
//   Installed<RoundScreens>::Install(windows);           // in RegisterScreensTypes()
//   Installed<RoundScreens>::Get().OpenGameplayWindow();  // in MGame

#include <string>

#include "engine/core/errors.h"
#include "engine/core/type_name.h"

namespace Oskerra::Quorrin {

template <class I>
class Installed {
public:
    /// Installs `implementation`, which must outlive every use (static storage), in place of the
    /// previous one; tests put a recorder in place and restore the previous one afterwards.
    static void Install(I& implementation) { _implementation = &implementation; }
    /// The installed implementation; without one, InvalidOperationError naming the registration
    /// function that installs it.
    static I& Get() {
        if (!_implementation)
            throw Engine::InvalidOperationError(Engine::TypeName::Full<I>() + " has no implementation: " + I::kInstalledBy +
                                                " installs it (Oskerra::Quorrin::RegisterGameTypes() calls it at start-up).");
        return *_implementation;
    }
    /// The installed implementation, or null.
    static I* Find() { return _implementation; }

private:
    static inline I* _implementation = nullptr;
};

}  // namespace Oskerra::Quorrin
