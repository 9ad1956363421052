#include "game/config/mdata.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"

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
    BindVolume(MusicVolume, "MusicVolume");
    BindVolume(EffectsVolume, "EffectsVolume");
    {
        Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
        const auto kind = store.KindOf("ColourBlindSafe");
        if (kind && *kind != Engine::KeyValueStore::Kind::Int) {
            Engine::Log::Warning("[DataManager]: \"ColourBlindSafe\" held another kind, not an integer; repaired to false.");
            store.DeleteKey("ColourBlindSafe");
        }
        ColourBlindSafe = store.GetInt("ColourBlindSafe", 0) != 0;
        ColourBlindSafe.Subscribe([](bool on) {
            Engine::KeyValueStore& s = Engine::KeyValueStore::Current();
            if (s.HasKey("ColourBlindSafe") || on) s.SetInt("ColourBlindSafe", on ? 1 : 0);
        }).AddTo(LifetimeDisposables);
    }
    co_return;
}

float MData::CheckedVolume(float volume) { return std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f); }

void MData::BindVolume(Engine::ReactiveValue<float>& volume, const char* key) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    float loaded = 1;
    if (const auto kind = store.KindOf(key)) {
        if (*kind != Engine::KeyValueStore::Kind::Float) {
            // Read as a float it would be 0: a damaged store, not a muted player.
            Engine::Log::Warning(fmt::format("[DataManager]: \"{}\" held {}, not a float; repaired to 1.", key,
                                             *kind == Engine::KeyValueStore::Kind::Int ? "an integer" : "a string"));
            store.DeleteKey(key);
        } else {
            loaded = CheckedVolume(store.GetFloat(key));
            if (loaded != store.GetFloat(key)) {
                Engine::Log::Warning(fmt::format("[DataManager]: \"{}\" held {}, outside 0 to 1; repaired to {}.", key, store.GetFloat(key), loaded));
                store.SetFloat(key, loaded);
            }
        }
    }
    volume = loaded;
    // Written once changed, so that a player who never moved a slider keeps the fifteen keys alone.
    volume.Subscribe([key](float v) {
        Engine::KeyValueStore& s = Engine::KeyValueStore::Current();
        if (s.HasKey(key) || v != 1.0f) s.SetFloat(key, v);
    }).AddTo(LifetimeDisposables);
}

std::string MData::BestWaveKey(int level) { return "BestWave." + std::to_string(level); }

int MData::BestWave(int level) const { return GetIntFromPrefs(BestWaveKey(level), 0); }

void MData::SetBestWave(int level, int wave) { SetIntToPrefs(BestWaveKey(level), wave); }

}  // namespace Oskerra::Quorrin::AppManagers
