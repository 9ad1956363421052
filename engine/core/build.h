#pragma once
// What kind of build this is. Development builds (Debug, RelWithDebInfo) log; Release builds don't.

namespace Engine::Build {

#if defined(QUORRIN_RELEASE)
inline constexpr bool kIsDevelopment = false;
#else
inline constexpr bool kIsDevelopment = true;
#endif

/// "development" or "release".
const char* KindName();
/// The version of the game ("0.1.0").
const char* Version();

}  // namespace Engine::Build
