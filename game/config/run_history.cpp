/*
 * Keeps the player's past rounds as one stored record and answers questions about them. Recording
 * a round loads the whole record, appends to it, updates the totals and the arena's best wave, and
 * writes all of it back under one key. The best wave of a level lives apart, under a key of its
 * own, and is read and written through StoredValues. There is no cached copy, so each call works
 * from what the store holds at that moment.
 */
#include "game/config/run_history.h"

#include <algorithm>

#include "engine/assets/json_text.h"
#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"
#include "framework/modules/data/stored_values.h"
#include "game/config/mdata.h"

namespace Oskerra::Quorrin::AppManagers {

using Trevalo::Modules::Data::StoredValues;

ENGINE_RECORD(RunRecord, "Oskerra.Quorrin.AppManagers.RunRecord") {
    r.Field("Date", &RunRecord::Date)
        .Field("Level", &RunRecord::Level)
        .Field("Arena", &RunRecord::Arena)
        .Field("Won", &RunRecord::Won)
        .Field("Waves", &RunRecord::Waves)
        .Field("WaveReached", &RunRecord::WaveReached)
        .Field("Kills", &RunRecord::Kills)
        .Field("Money", &RunRecord::Money)
        .Field("Gems", &RunRecord::Gems)
        .Field("Seconds", &RunRecord::Seconds)
        .Field("Speed", &RunRecord::Speed);
}

ENGINE_RECORD(RunTotals, "Oskerra.Quorrin.AppManagers.RunTotals") {
    r.Field("Rounds", &RunTotals::Rounds)
        .Field("Wins", &RunTotals::Wins)
        .Field("Kills", &RunTotals::Kills)
        .Field("Money", &RunTotals::Money)
        .Field("Gems", &RunTotals::Gems)
        .Field("Seconds", &RunTotals::Seconds);
}

ENGINE_RECORD(RunHistoryData, "Oskerra.Quorrin.AppManagers.RunHistoryData") {
    r.Field("Rounds", &RunHistoryData::Rounds).Field("BestWaveByArena", &RunHistoryData::BestWaveByArena).Field("Totals", &RunHistoryData::Totals);
}

// Takes an unknown arena (-1) as well as one past the end, since the list only grows as far as the
// highest arena recorded.
int RunHistoryData::BestWaveInArena(int arena) const {
    if (arena < 0 || arena >= static_cast<int>(BestWaveByArena.size())) return 0;
    return BestWaveByArena[static_cast<std::size_t>(arena)];
}

// Counts back from the newest round until the result changes. With win, loss, loss at the end of
// the list it stops after two and returns -2.
int RunHistoryData::Streak() const {
    if (Rounds.empty()) return 0;
    const bool won = Rounds.back().Won;
    int n = 0;
    for (auto it = Rounds.rbegin(); it != Rounds.rend() && it->Won == won; ++it) ++n;
    return won ? n : -n;
}

namespace {

// False when the key holds a text that does not read as a history; `out` is then empty.
bool ReadStored(RunHistoryData& out) {
    Engine::KeyValueStore& store = StoredValues::Store();
    out = {};
    if (!store.HasKey(RunHistory::kKey)) return true;
    if (Engine::TryFromJsonText(store.GetString(RunHistory::kKey, ""), out)) return true;
    // A failed read may have filled some fields already, so the record is emptied again before the
    // caller builds on it.
    out = {};
    Engine::Log::Error(std::string("[RunHistory]: the stored history does not read; the next round recorded keeps it under \"") +
                       RunHistory::kUnreadableKey + "\" and starts a new one");
    return false;
}

}  // namespace

RunHistoryData RunHistory::Load() {
    RunHistoryData history;
    ReadStored(history);
    return history;
}

RecordedRound RunHistory::Record(const RunRecord& round) {
    Engine::KeyValueStore& store = StoredValues::Store();
    RunHistoryData history;
    // A text that no longer reads is kept aside rather than lost under the new one.
    if (!ReadStored(history)) store.SetString(kUnreadableKey, store.GetString(kKey, ""));

    history.Rounds.push_back(round);
    // Drops from the front, where the oldest rounds are: with 201 entries one goes. The totals
    // below are added up separately, so trimming takes nothing from them.
    if (history.Rounds.size() > kRoundsKept)
        history.Rounds.erase(history.Rounds.begin(), history.Rounds.begin() + static_cast<std::ptrdiff_t>(history.Rounds.size() - kRoundsKept));
    RunTotals& t = history.Totals;
    ++t.Rounds;
    t.Wins += round.Won ? 1 : 0;
    t.Kills += round.Kills;
    t.Money += round.Money;
    t.Gems += round.Gems;
    t.Seconds += round.Seconds;
    // A round with an unknown arena still counts in the list and the totals, but has no slot to
    // update here.
    if (round.Arena >= 0) {
        // Arena 3 with two entries stored grows the list to four; the skipped arena 2 gets 0,
        // which reads as no round yet.
        if (history.BestWaveByArena.size() <= static_cast<std::size_t>(round.Arena))
            history.BestWaveByArena.resize(static_cast<std::size_t>(round.Arena) + 1, 0);
        std::int32_t& best = history.BestWaveByArena[static_cast<std::size_t>(round.Arena)];
        best = std::max(best, round.WaveReached);
    }
    StoredValues::SetSerializable(kKey, history);

    RecordedRound out;
    // Read before the SetInt below overwrites it; read afterwards, no round could ever count as a
    // new best.
    const int before = BestWaveOnLevel(round.Level);
    // Equalling the old best is not a new one: with 7 stored, reaching 7 gives false and 8 gives
    // true.
    out.newBestOnLevel = round.WaveReached > before;
    out.bestWaveOnLevel = std::max(before, round.WaveReached);
    StoredValues::SetInt(MData::BestWaveKey(round.Level), out.bestWaveOnLevel);
    return out;
}

int RunHistory::BestWaveOnLevel(int level) { return StoredValues::GetInt(MData::BestWaveKey(level), 0); }

}  // namespace Oskerra::Quorrin::AppManagers
