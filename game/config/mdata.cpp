#include "game/config/mdata.h"

namespace Oskerra::Quorrin::AppManagers {

ENGINE_REFLECT(MData, "Oskerra.Quorrin.AppManagers.MData") {}

const char* const MData::kKeys[15] = {"SoundEnabled", "VibrationEnabled", "Level",         "Money",       "TutorialCompleted",
                                      "TutorialMenuCompleted", "GamesPlayed", "RoundsPlayed", "WinsInARow", "LosesInARow",
                                      "Gems",         "PlayerLvlDmg",     "PlayerLvlFireRate", "PlayerLvlHp", "PlayerLvlRegenHp"};

Engine::Task<> MData::ManagerInitialization() {
    BindBoolRP(SoundEnabled, "SoundEnabled", true, false);
    BindBoolRP(VibrationEnabled, "VibrationEnabled", true, false);
    BindIntRP(Level, "Level", 0, false);
    BindIntRP(Money, "Money", 80, false);
    BindBoolRP(TutorialCompleted, "TutorialCompleted", false, false);
    BindBoolRP(TutorialMenuCompleted, "TutorialMenuCompleted", false, false);
    BindIntRP(GamesPlayed, "GamesPlayed", 0, false);
    BindIntRP(RoundsPlayed, "RoundsPlayed", 0, false);
    BindIntRP(WinsInARow, "WinsInARow", 0, false);
    BindIntRP(LosesInARow, "LosesInARow", 0, false);
    BindIntRP(Gems, "Gems", 50, false);
    BindIntRP(PlayerLvlDmg, "PlayerLvlDmg", 0, false);
    BindIntRP(PlayerLvlFireRate, "PlayerLvlFireRate", 0, false);
    BindIntRP(PlayerLvlHp, "PlayerLvlHp", 0, false);
    BindIntRP(PlayerLvlRegenHp, "PlayerLvlRegenHp", 0, false);
    co_return;
}

std::string MData::BestWaveKey(int level) { return "BestWave." + std::to_string(level); }

int MData::BestWave(int level) const { return GetIntFromPrefs(BestWaveKey(level), 0); }

void MData::SetBestWave(int level, int wave) { SetIntToPrefs(BestWaveKey(level), wave); }

}  // namespace Oskerra::Quorrin::AppManagers
