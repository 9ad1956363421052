/*
 * Gives the build-kind flag a readable name and holds the version text.
 */
#include "engine/core/build.h"

namespace Engine::Build {
const char* KindName() { return kIsDevelopment ? "development" : "release"; }
const char* Version() { return "0.1.0"; }
}  // namespace Engine::Build
