#include "game/config/mdata.h"

#include <limits>

namespace Oskerra::Quorrin::AppManagers {

ENGINE_REFLECT(MData, "Oskerra.Quorrin.AppManagers.MData") {}

const char* const MData::kKeys[15] = {"SoundEnabled", "VibrationEnabled", "Level",         "Money",       "TutorialCompleted",
                                      "TutorialMenuCompleted", "GamesPlayed", "RoundsPlayed", "WinsInARow", "LosesInARow",
                                      "Gems",         "PlayerLvlDmg",     "PlayerLvlFireRate", "PlayerLvlHp", "PlayerLvlRegenHp"};

Engine::Task<> MData::ManagerInitialization() {
    // Nothing stored is trusted: a value of another kind, a negative count or one beyond int (a store
    // edited by hand, or damaged) is repaired here rather than carried into play, where a negative
    // level index loads no level at all.
    constexpr int kNone = 0, kMost = std::numeric_limits<int>::max();
    BindBoolCheckedRP(SoundEnabled, "SoundEnabled", true, false);
    BindBoolCheckedRP(VibrationEnabled, "VibrationEnabled", true, false);
    BindIntInRangeRP(Level, "Level", 0, kNone, kMost, false);
    BindIntInRangeRP(Money, "Money", 80, kNone, kMost, false);
    BindBoolCheckedRP(TutorialCompleted, "TutorialCompleted", false, false);
    BindBoolCheckedRP(TutorialMenuCompleted, "TutorialMenuCompleted", false, false);
    BindIntInRangeRP(GamesPlayed, "GamesPlayed", 0, kNone, kMost, false);
    BindIntInRangeRP(RoundsPlayed, "RoundsPlayed", 0, kNone, kMost, false);
    BindIntInRangeRP(WinsInARow, "WinsInARow", 0, kNone, kMost, false);
    BindIntInRangeRP(LosesInARow, "LosesInARow", 0, kNone, kMost, false);
    BindIntInRangeRP(Gems, "Gems", 50, kNone, kMost, false);
    // Stat levels past the end of the menu table stay as stored: the tower and the menu clamp them
    // into the table when they read it.
    BindIntInRangeRP(PlayerLvlDmg, "PlayerLvlDmg", 0, kNone, kMost, false);
    BindIntInRangeRP(PlayerLvlFireRate, "PlayerLvlFireRate", 0, kNone, kMost, false);
    BindIntInRangeRP(PlayerLvlHp, "PlayerLvlHp", 0, kNone, kMost, false);
    BindIntInRangeRP(PlayerLvlRegenHp, "PlayerLvlRegenHp", 0, kNone, kMost, false);
    co_return;
}

std::string MData::BestWaveKey(int level) { return "BestWave." + std::to_string(level); }

int MData::BestWave(int level) const { return GetIntFromPrefs(BestWaveKey(level), 0); }

void MData::SetBestWave(int level, int wave) { SetIntToPrefs(BestWaveKey(level), wave); }

}  // namespace Oskerra::Quorrin::AppManagers
