#pragma once
// The player's persistent data: one observable value per key of the key-value store, bound in the
// initialisation (loaded once per run and checked: a stored value of another kind, a negative one or
// one beyond int is repaired and the repair logged; written back on every change, never saved on
// change). Other code reads and changes progress only through these values; SaveData() flushes (the
// round's end and every purchase do), and the store is also saved when the application quits.

#include <string>

#include "engine/async/task.h"
#include "engine/core/reflection.h"
#include "engine/reactive/reactive_value.h"
#include "framework/modules/data/data_manager.h"

namespace Oskerra::Quorrin::AppManagers {

class MData : public Trevalo::Modules::Data::DataManager<MData> {
    ENGINE_REFLECTED(MData)
public:
    Engine::ReactiveValue<bool> SoundEnabled;           ///< "SoundEnabled", default true
    Engine::ReactiveValue<bool> VibrationEnabled;       ///< "VibrationEnabled", default true
    Engine::ReactiveValue<int> Level;                   ///< "Level", zero-based level index, default 0
    Engine::ReactiveValue<int> Money;                   ///< "Money", coins, default 80
    Engine::ReactiveValue<bool> TutorialCompleted;      ///< "TutorialCompleted", default false
    Engine::ReactiveValue<bool> TutorialMenuCompleted;  ///< "TutorialMenuCompleted", default false
    Engine::ReactiveValue<int> GamesPlayed;             ///< "GamesPlayed", default 0
    Engine::ReactiveValue<int> RoundsPlayed;            ///< "RoundsPlayed", default 0
    Engine::ReactiveValue<int> WinsInARow;              ///< "WinsInARow", default 0
    Engine::ReactiveValue<int> LosesInARow;             ///< "LosesInARow", default 0
    Engine::ReactiveValue<int> Gems;                    ///< "Gems", default 50
    Engine::ReactiveValue<int> PlayerLvlDmg;            ///< "PlayerLvlDmg", menu damage level, default 0
    Engine::ReactiveValue<int> PlayerLvlFireRate;       ///< "PlayerLvlFireRate", default 0
    Engine::ReactiveValue<int> PlayerLvlHp;             ///< "PlayerLvlHp", default 0
    Engine::ReactiveValue<int> PlayerLvlRegenHp;        ///< "PlayerLvlRegenHp", default 0
    // Beside the fifteen: the volumes under the sound switch, 0 to 1 (a stored value outside that,
    // or of another kind, is repaired to the nearer end or the default).
    Engine::ReactiveValue<float> MusicVolume;    ///< "MusicVolume", default 1
    Engine::ReactiveValue<float> EffectsVolume;  ///< "EffectsVolume", default 1
    /// "ColourBlindSafe", default false (written once changed): the colour-blind-safe colours.
    Engine::ReactiveValue<bool> ColourBlindSafe;

    /// The fifteen store keys, in binding order.
    static const char* const kKeys[15];

    /// Clamps a volume into 0..1; NaN is the full volume.
    static float CheckedVolume(float volume);

    /// The store key of a level's best wave: "BestWave.{level}" (zero-based level).
    static std::string BestWaveKey(int level);
    /// The highest wave number (one-based) reached on a level; 0 before its first round. Kept in its
    /// own key, outside the bound values, written only when a round ends.
    int BestWave(int level) const;
    void SetBestWave(int level, int wave);

protected:
    Engine::Task<> ManagerInitialization() override;

private:
    void BindVolume(Engine::ReactiveValue<float>& volume, const char* key);
};

}  // namespace Oskerra::Quorrin::AppManagers
