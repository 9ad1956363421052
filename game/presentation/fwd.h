#pragma once
// Declarations only, for headers that name the presentation services without using them.

namespace Oskerra::Quorrin::AppManagers {
class MCamera;        ///< the camera holder and its framing of the level
class MColorSchemes;  ///< the current colour scheme
class MTutorial;      ///< the tutorial's steps and their signals
class MSound;         ///< sounds and music
class MVibrations;    ///< haptic feedback
}  // namespace Oskerra::Quorrin::AppManagers
