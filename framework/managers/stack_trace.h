#pragma once
// The calling thread's stack as text, for reports that must say where a wait was started.

#include <string>

namespace Trevalo::Core::ManagersCore {

struct StackTrace {
    /// One line per frame ("  at <function> in <module>"), innermost first, leaving out this
    /// function and `skipFrames` more. Functions that the executable does not export show as the
    /// module and address only.
    static std::string Capture(int skipFrames = 0);
};

}  // namespace Trevalo::Core::ManagersCore
