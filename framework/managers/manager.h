#pragma once
// The base of every game-wide service. `Manager<>` is the plain base (the UI manager registers itself);
// `Manager<T>` (typed_manager.h) catalogues, initialises and registers itself in the managers
// container. Subclasses extend managers through hooks, never through the engine's entry points.

#include "framework/managers/mb_with_log.h"

namespace Trevalo::Core::ManagersCore {

template <class T = void>
class Manager;

/// The plain manager: the five behaviour hooks, overridable and empty.
template <>
class Manager<void> : public Trevalo::Utilities::MBWithLog {
protected:
    void WhenCreated() override {}
    void WhenStarted() override {}
    void WhenEnabled() override {}
    void WhenDisabled() override {}
    void WhenDestroyed() override {}
};

}  // namespace Trevalo::Core::ManagersCore
