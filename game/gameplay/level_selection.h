#pragma once
// Which entry of the level list a level index plays, once every authored level has been passed too.

#include "framework/utilities/int2.h"
#include "game/config/levels_config.h"

namespace Oskerra::Quorrin::AppManagers {

/// The index into a list of `count` levels for `levelIndex` (>= 0). Below `count` it is the index
/// itself; past the end it follows `choice`: a random index of the list, the index modulo `count`, a
/// random index of `interval` (inclusive), or the interval looped from its first index. A LoopInterval
/// whose interval has length 0 or less falls back to LoopAll (logged as an error). Random choices use
/// the engine's global generator. A choice outside the enumeration throws
/// ArgumentOutOfRangeError("WhenAllLevelsCompletedChoose"); the result is not checked against the list.
int ChooseLevelIndex(int levelIndex, int count, Configs::LevelsConfig::OnAllCompletedChoose choice, Trevalo::Utilities::Int2 interval);

}  // namespace Oskerra::Quorrin::AppManagers
