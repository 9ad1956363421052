#pragma once
// The player's run history: every finished round in the player store, the last kRoundsKept of them
// in full and the best figures and totals of all of them. One record under kKey (the JSON text of
// RunHistoryData) plus the per-level best waves under MData::BestWaveKey, so that recording a round
// is one group of writes that the store's next save commits together or not at all.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/reflection.h"

namespace Oskerra::Quorrin::AppManagers {

/// One finished round.
struct RunRecord {
    ENGINE_REFLECTED_RECORD(RunRecord)
    std::int64_t Date = 0;         ///< when it ended: seconds since 1970-01-01 UTC
    std::int32_t Level = 0;        ///< zero-based level index played
    std::int32_t Arena = -1;       ///< position in the level list of the arena it played; -1 unknown
    bool Won = false;              ///< the arena was cleared
    std::int32_t Waves = 0;        ///< waves whose timer ran out
    std::int32_t WaveReached = 0;  ///< one-based number of the wave running at the end
    std::int32_t Kills = 0;
    std::int32_t Money = 0;        ///< credited during the round
    std::int32_t Gems = 0;
    float Seconds = 0;             ///< game time survived
    float Speed = 1;               ///< the game speed most of the round was played at (1, 1.5, 2)
};

/// Every round ever recorded, added up (also those no longer kept in full).
struct RunTotals {
    ENGINE_REFLECTED_RECORD(RunTotals)
    std::int32_t Rounds = 0;
    std::int32_t Wins = 0;
    std::int64_t Kills = 0;
    std::int64_t Money = 0;
    std::int64_t Gems = 0;
    double Seconds = 0;
};

struct RunHistoryData {
    ENGINE_REFLECTED_RECORD(RunHistoryData)
    /// Oldest first; at most RunHistory::kRoundsKept.
    std::vector<RunRecord> Rounds;
    /// The best wave reached in each arena (by its position in the level list); 0 before its first round.
    std::vector<std::int32_t> BestWaveByArena;
    RunTotals Totals;

    /// BestWaveByArena of `arena`, 0 when there is none.
    int BestWaveInArena(int arena) const;
    /// The run of equal results the last rounds end with: +n for n wins, -n for n losses, 0 for none.
    int Streak() const;
};

/// What recording a round changed.
struct RecordedRound {
    int bestWaveOnLevel = 0;  ///< the level's best wave, this round included
    bool newBestOnLevel = false;
};

class RunHistory {
public:
    /// The store key of the history record.
    static constexpr const char* kKey = "RunHistory";
    /// Where an unreadable history text is moved before a new one replaces it.
    static constexpr const char* kUnreadableKey = "RunHistory.Unreadable";
    static constexpr std::size_t kRoundsKept = 200;

    /// The history in the current store: empty before the first round. An unreadable text logs an
    /// error and reads as empty (Record keeps it under kUnreadableKey).
    static RunHistoryData Load();
    /// Appends a round: the oldest kept round goes past kRoundsKept, the totals and the arena's and
    /// the level's best waves follow. Writes the store without saving it.
    static RecordedRound Record(const RunRecord& round);
    /// The best wave reached on a level index (MData::BestWaveKey); 0 before its first round.
    static int BestWaveOnLevel(int level);
};

}  // namespace Oskerra::Quorrin::AppManagers
