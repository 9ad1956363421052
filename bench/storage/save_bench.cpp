// One save of the player's store as the game makes them: after a purchase (two keys changed) and at
// a round's end (six), on a store of the game's fifteen keys in a file on disk. A save is one SQLite
// transaction with a synchronous commit, then the backup written beside it (VACUUM INTO and a rename).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/storage/key_value_store.h"

namespace {

namespace fs = std::filesystem;

const char* const kKeys[] = {"SoundEnabled", "VibrationEnabled", "Level", "Money", "TutorialCompleted",
                             "TutorialMenuCompleted", "GamesPlayed", "RoundsPlayed", "WinsInARow", "LosesInARow",
                             "Gems", "PlayerLvlDmg", "PlayerLvlFireRate", "PlayerLvlHp", "PlayerLvlRegenHp"};

void Save(benchmark::State& state, const std::vector<const char*>& changed) {
    std::random_device rd;
    const fs::path dir = fs::temp_directory_path() / ("quorrin-save-bench-" + std::to_string(rd()));
    {
        Engine::KeyValueStore store((dir / "player.db").string());
        for (const char* key : kKeys) store.SetInt(key, 1);
        store.Save();
        int value = 1;
        for (auto _ : state) {
            ++value;
            for (const char* key : changed) store.SetInt(key, value);
            if (!store.Save()) state.SkipWithError("the save failed");
        }
    }
    fs::remove_all(dir);
}

void BM_SaveAfterAPurchase(benchmark::State& state) { Save(state, {"Gems", "PlayerLvlDmg"}); }
void BM_SaveAtARoundsEnd(benchmark::State& state) { Save(state, {"Level", "Money", "Gems", "RoundsPlayed", "WinsInARow", "LosesInARow"}); }

BENCHMARK(BM_SaveAfterAPurchase)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_SaveAtARoundsEnd)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
