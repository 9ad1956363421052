// The run history in the player store: what a recorded round adds (the round itself, the totals, the
// arena's and the level's best waves, the streak), the last 200 rounds kept past that, the record read
// back from the file after a restart, a save that dies half-way or a process killed while saving
// leaving the previous history whole, and an unreadable record kept aside.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/storage/key_value_store.h"
#include "game/config/mdata.h"
#include "game/config/run_history.h"
#include "tests/support/engine_test.h"

namespace {

namespace fs = std::filesystem;
using namespace Oskerra::Quorrin::AppManagers;

RunRecord Round(int level, int arena, bool won, int waveReached, int kills = 10) {
    RunRecord r;
    r.Date = 1'700'000'000 + level * 1000 + waveReached;
    r.Level = level;
    r.Arena = arena;
    r.Won = won;
    r.Waves = waveReached - 1;
    r.WaveReached = waveReached;
    r.Kills = kills;
    r.Money = kills * 7;
    r.Gems = kills / 2;
    r.Seconds = 33.5f * static_cast<float>(waveReached);
    r.Speed = won ? 2.0f : 1.5f;
    return r;
}

class RunHistoryTest : public Testing::EngineTest {
protected:
    RunHistoryTest() {
        dir = fs::temp_directory_path() / ("quorrin_history_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "player.db").string();
    }
    ~RunHistoryTest() override { fs::remove_all(dir); }
    Engine::KeyValueStore& OpenFile() { return Engine::KeyValueStore::OpenForRuntime(runtime, path); }

    fs::path dir;
    std::string path;
};

TEST_F(RunHistoryTest, ARecordedRoundAddsItselfTheTotalsAndTheBestWaves) {
    struct Step {
        RunRecord round;
        int bestOnLevel;
        bool newBest;
        int streak;
    };
    const Step steps[] = {
        {Round(0, 0, false, 4), 4, true, -1},
        {Round(0, 0, false, 3), 4, false, -2},  // shorter: the best stays
        {Round(0, 0, true, 7), 7, true, 1},
        {Round(1, 1, false, 5), 5, true, -1},   // a new level starts its own best
        {Round(3, 1, true, 9), 9, true, 1},     // the list looped: level 3 plays arena 1 again
    };
    int rounds = 0, wins = 0, kills = 0;
    for (const Step& s : steps) {
        const RecordedRound recorded = RunHistory::Record(s.round);
        EXPECT_EQ(recorded.bestWaveOnLevel, s.bestOnLevel);
        EXPECT_EQ(recorded.newBestOnLevel, s.newBest);
        EXPECT_EQ(RunHistory::BestWaveOnLevel(s.round.Level), s.bestOnLevel);
        ++rounds, wins += s.round.Won, kills += s.round.Kills;
        const RunHistoryData h = RunHistory::Load();
        ASSERT_EQ(h.Rounds.size(), static_cast<std::size_t>(rounds));
        EXPECT_EQ(Engine::ToJsonText(h.Rounds.back()), Engine::ToJsonText(s.round));
        EXPECT_EQ(h.Totals.Rounds, rounds);
        EXPECT_EQ(h.Totals.Wins, wins);
        EXPECT_EQ(h.Totals.Kills, kills);
        EXPECT_EQ(h.Streak(), s.streak);
    }
    const RunHistoryData h = RunHistory::Load();
    EXPECT_EQ(h.BestWaveInArena(0), 7);
    EXPECT_EQ(h.BestWaveInArena(1), 9);
    EXPECT_EQ(h.BestWaveInArena(2), 0);  // never played
    EXPECT_EQ(RunHistory::BestWaveOnLevel(2), 0);
    // The level's best is the key the player data has always read.
    EXPECT_EQ(Engine::KeyValueStore::Current().GetInt(MData::BestWaveKey(0)), 7);
    EXPECT_NEAR(h.Totals.Seconds, 33.5 * (4 + 3 + 7 + 5 + 9), 1e-3);
}

TEST_F(RunHistoryTest, OnlyTheLast200RoundsAreKeptWhileTheTotalsAndBestsCountThemAll) {
    for (int i = 1; i <= 205; ++i) RunHistory::Record(Round(i % 3, i % 3, i % 2 == 0, i == 3 ? 40 : 5, i));
    const RunHistoryData h = RunHistory::Load();
    ASSERT_EQ(h.Rounds.size(), RunHistory::kRoundsKept);
    EXPECT_EQ(h.Rounds.front().Kills, 6);  // rounds 1 to 5 went
    EXPECT_EQ(h.Rounds.back().Kills, 205);
    EXPECT_EQ(h.Totals.Rounds, 205);
    EXPECT_EQ(h.Totals.Wins, 102);
    EXPECT_EQ(h.Totals.Kills, 205 * 206 / 2);
    EXPECT_EQ(h.BestWaveInArena(0), 40);  // round 3, no longer kept, still holds the best
    EXPECT_EQ(RunHistory::BestWaveOnLevel(0), 40);
}

TEST_F(RunHistoryTest, TheHistorySurvivesARestartAndASaveThatDiesHalfWay) {
    {
        Engine::KeyValueStore& store = OpenFile();
        RunHistory::Record(Round(0, 0, false, 4));
        RunHistory::Record(Round(0, 0, true, 7));
        ASSERT_TRUE(store.Save());
    }
    // A restart reads it back whole.
    Engine::KeyValueStore& store = OpenFile();
    const std::string saved = store.GetString(RunHistory::kKey);
    RunHistoryData h = RunHistory::Load();
    ASSERT_EQ(h.Rounds.size(), 2u);
    EXPECT_EQ(Engine::ToJsonText(h.Rounds[1]), Engine::ToJsonText(Round(0, 0, true, 7)));
    EXPECT_EQ(RunHistory::BestWaveOnLevel(0), 7);

    // The next round's save dies after its first row, as a crash or a full disk would end it.
    RunHistory::Record(Round(1, 1, false, 9));
    store.SetWriteHook([](std::size_t row) { return row < 1; });
    EXPECT_FALSE(store.Save());
    {
        Engine::KeyValueStore disk(path);
        EXPECT_EQ(disk.GetString(RunHistory::kKey), saved);
        EXPECT_FALSE(disk.HasKey(MData::BestWaveKey(1)));
    }
    store.SetWriteHook(nullptr);
    ASSERT_TRUE(store.Save());
    Engine::KeyValueStore disk(path);
    EXPECT_EQ(disk.GetInt(MData::BestWaveKey(1)), 9);
    EXPECT_NE(disk.GetString(RunHistory::kKey), saved);
}

TEST_F(RunHistoryTest, AProcessKilledWhileSavingLeavesAWholeHistoryBehind) {
    { OpenFile().Save(); }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Records and saves rounds until it is killed.
        Engine::KeyValueStore& store = OpenFile();
        for (int i = 1; i < 1'000'000; ++i) {
            RunHistory::Record(Round(i, 0, false, 1 + i % 50, i));
            if (!store.Save()) ::_exit(3);
        }
        ::_exit(0);
    }
    ::usleep(300'000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself with " << status;

    Engine::KeyValueStore& store = OpenFile();
    EXPECT_EQ(store.RecoveryNote(), "");
    const RunHistoryData h = RunHistory::Load();
    ASSERT_GT(h.Totals.Rounds, 0) << "no save finished before the kill";
    // Whatever save was the last to finish, it is there entirely: the rounds, the totals and the best
    // wave of the last level recorded agree with each other.
    const int n = h.Totals.Rounds;
    EXPECT_EQ(h.Rounds.size(), std::min<std::size_t>(static_cast<std::size_t>(n), RunHistory::kRoundsKept));
    EXPECT_EQ(h.Rounds.back().Level, n);
    EXPECT_EQ(h.Totals.Kills, static_cast<std::int64_t>(n) * (n + 1) / 2);
    EXPECT_EQ(RunHistory::BestWaveOnLevel(n), 1 + n % 50);
    EXPECT_FALSE(store.HasKey(MData::BestWaveKey(n + 1)));
    EXPECT_TRUE(Logged().Texts(Engine::LogLevel::Error).empty());
}

TEST_F(RunHistoryTest, AnUnreadableRecordIsKeptAsideAndANewHistoryStarts) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Current();
    store.SetString(RunHistory::kKey, "{\"Rounds\": [1, 2");
    EXPECT_TRUE(RunHistory::Load().Rounds.empty());
    EXPECT_EQ(Logged().Count(Engine::LogLevel::Error), 1);
    RunHistory::Record(Round(0, 0, true, 6));
    EXPECT_EQ(store.GetString(RunHistory::kUnreadableKey), "{\"Rounds\": [1, 2");
    EXPECT_EQ(RunHistory::Load().Rounds.size(), 1u);
}

}  // namespace
