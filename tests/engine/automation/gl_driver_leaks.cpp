// The screenshot test loads Mesa's GL driver: the same LeakSanitizer suppressions and driver pinning
// as the UI tests' (one definition, shared).
#include "tests/engine/ui/gl_driver_leaks.cpp"
