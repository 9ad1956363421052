// The screenshot test loads Mesa's GL driver, which keeps a few allocations until the process ends
// and is unloaded when SDL shuts video down; LeakSanitizer would then report them from an unnamed
// module. Pinning the driver keeps its frames named so that only leaks inside it are ignored.
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\nleak:kms_swrast_dri.so\nleak:libgallium\nleak:libLLVM\nleak:libEGL_mesa.so\nleak:libglapi.so\n";
}

namespace {
[[maybe_unused]] const bool kDriverPinned = [] {
    for (const char* lib : {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
        dlopen(lib, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    return true;
}();
}  // namespace
