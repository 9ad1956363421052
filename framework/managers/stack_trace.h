#pragma once
// The calling thread's stack, for reports that must say where a wait was started. Capturing keeps
// only the return addresses; names are looked up when the trace is turned into text, which only a
// report that is actually written pays for.

#include <string>
#include <vector>

namespace Trevalo::Core::ManagersCore {

class StackTrace {
public:
    /// The frames above the caller, leaving out `Capture` itself and `skipFrames` more.
    static StackTrace Capture(int skipFrames = 0);

    /// One line per frame ("  at <function> in <module>"), innermost first. Functions that the
    /// executable does not export show as the module and address only.
    std::string ToString() const;

private:
    std::vector<void*> _frames;
};

}  // namespace Trevalo::Core::ManagersCore
