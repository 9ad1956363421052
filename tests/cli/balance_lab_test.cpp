// `quorrin balance`: a sweep's rows are the autoplay runs it stands for, in a fixed order whatever
// order the workers end in; shards put together with merge give the unsharded sweep byte for byte;
// charts are drawn by gnuplot, and without it the sweep says how to get it and still writes its rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"

namespace {

namespace fs = std::filesystem;
using CliTest::Quoted;
using CliTest::Quorrin;
using CliTest::ReadText;

// Three seeds, two policies and two levels make 12 runs. The full sweep and its shards share this
// string, because their files can be compared only if they cover the same runs.
constexpr const char* kSweep = "balance sweep --seeds 3 --policies cheapest,none --levels 1,3 --no-charts";

// A final newline adds no empty element, so the size is the number of rows, header included.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(BalanceSweep, RowsAreTheAutoplayRunsInTheSweepsOrderAndShardsMergeIntoTheSameFiles) {
    CliTest::TempFolder t;
    // Four workers here and two for each shard below: the files must come out the same whatever
    // the number of jobs.
    const CliTest::Result full = Quorrin(std::string(kSweep) + " --jobs 4 --out " + Quoted(t.Path() / "full"));
    ASSERT_EQ(full.exitCode, 0) << full.err;
    EXPECT_NE(full.out.find("balance sweep: 12 runs, 12 rounds in "), std::string::npos) << full.out;
    const std::vector<std::string> rounds = Lines(ReadText(t.Path() / "full" / "rounds.csv"));
    // The header and one row for each of the 12 single-round runs.
    ASSERT_EQ(rounds.size(), 13u);
    EXPECT_EQ(rounds[0], "level,policy,speed,seed,round,arena,waves,kills,money,gems,seconds,menu_upgrades,round_upgrades,damage,firerate,hp,regenhp,capped,won");
    // Level, then policy as listed, then seed.
    EXPECT_EQ(rounds[1].rfind("1,cheapest,1,1,1,Level1,", 0), 0u);
    // The seed changes fastest, then the policy, then the level, so policies start 3 rows apart
    // and levels 6 apart. Level 3, policy none, seed 3 is row 1 + 6 + 3 + 2 = 12.
    EXPECT_EQ(rounds[4].rfind("1,none,1,1,1,Level1,", 0), 0u);
    EXPECT_EQ(rounds[7].rfind("3,cheapest,1,1,1,Level3,", 0), 0u);
    EXPECT_EQ(rounds[12].rfind("3,none,1,3,1,Level3,", 0), 0u);
    // A row is what autoplay prints for its run.
    const CliTest::Result one = Quorrin("play --headless --autoplay --csv --quiet --seed 3 --policy none --level 3");
    ASSERT_EQ(one.exitCode, 0) << one.err;
    // Autoplay puts the kind of row in front, while the sweep keeps each kind in its own file and
    // leaves that column out.
    EXPECT_EQ("round," + rounds[12], Lines(one.out).front());
    const std::string waves = ReadText(t.Path() / "full" / "waves.csv");
    // Dropping the five characters of "wave," gives the row as the file holds it. The newline
    // added to the search text keeps a row from matching one whose last cell is longer.
    for (const std::string& line : Lines(one.out))
        if (line.rfind("wave,", 0) == 0) EXPECT_NE(waves.find(line.substr(5) + "\n"), std::string::npos) << line;

    std::string shards;
    // Shards count from 0, and the 12 runs split evenly into 4 for each of the three.
    for (int i = 0; i < 3; ++i) {
        const fs::path out = t.Path() / ("shard" + std::to_string(i));
        const CliTest::Result r = Quorrin(std::string(kSweep) + " --jobs 2 --shard " + std::to_string(i) + "/3 --out " + Quoted(out));
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.out.find("balance sweep: 4 runs"), std::string::npos) << r.out;
        // Each folder is put in front, so merge receives them as 2, 1, 0 and has to restore the
        // order itself.
        shards = Quoted(out) + " " + shards;  // in any order
    }
    const CliTest::Result merged = Quorrin("balance merge --no-charts --out " + Quoted(t.Path() / "merged") + " " + shards);
    ASSERT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_NE(merged.out.find("balance merge: 3 shards, 12 rounds"), std::string::npos) << merged.out;
    // Whole files are compared, so the header, the row order and the number formatting must all
    // match the unsharded sweep.
    EXPECT_EQ(ReadText(t.Path() / "merged" / "rounds.csv"), ReadText(t.Path() / "full" / "rounds.csv"));
    EXPECT_EQ(ReadText(t.Path() / "merged" / "waves.csv"), waves);
}

TEST(BalanceSweep, MergeRefusesAMissingOrRepeatedShardAndAnotherSweepsShard) {
    CliTest::TempFolder t;
    // Runs a small sweep into its own folder and returns the quoted path, ready to be joined with
    // spaces into the arguments of merge.
    auto shard = [&](const std::string& name, const std::string& args) {
        const CliTest::Result r = Quorrin("balance sweep --policies none --levels 1 --no-charts " + args + " --out " + Quoted(t.Path() / name));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return Quoted(t.Path() / name);
    };
    // The second folder has the index that the first one lacks, but comes from a sweep of three
    // seeds instead of two. Index and count fit together, so only the differing sweep can be the
    // reason to refuse the pair.
    const std::string a = shard("a", "--seeds 2 --shard 0/2"), other = shard("other", "--seeds 3 --shard 1/2");
    struct Case {
        std::string shards, message;
    };
    for (const Case& c : {Case{a, "the sweep has 2 shards and this one is missing: 1"}, Case{a + " " + a, "are both shard 0"},
                          Case{a + " " + other, "holds a slice of another sweep"}}) {
        SCOPED_TRACE(c.shards);
        const CliTest::Result r = Quorrin("balance merge --no-charts --out " + Quoted(t.Path() / "m") + " " + c.shards);
        // A merge refused for what its folders hold exits with 1, while a malformed option, as in
        // the shard check below, exits with 2.
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Indexes start at 0, so with two shards the last valid one is 1/2 and 2/2 is just out of
    // range.
    const CliTest::Result bad = Quorrin("balance sweep --shard 2/2 --out " + Quoted(t.Path() / "x"));
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--shard takes I/N with 0 <= I < N"), std::string::npos) << bad.err;
}

TEST(BalanceSweep, ChartsAreDrawnWithGnuplotAndWithoutItTheSweepSaysHowToGetIt) {
    CliTest::TempFolder t;
    const std::string sweep = "balance sweep --seeds 2 --policies cheapest,defence --levels 1,2 --out ";
    // With a PATH that leads nowhere gnuplot cannot be found, even on a machine that has it.
    const CliTest::Result without = Quorrin(sweep + Quoted(t.Path() / "plain"), "PATH=/nonexistent");
    // Missing charts do not fail the sweep: the rows and the gnuplot script are still written, and
    // only the pictures are absent.
    EXPECT_EQ(without.exitCode, 0) << without.err;
    EXPECT_NE(without.err.find("gnuplot is not installed, so the charts were not drawn"), std::string::npos) << without.err;
    EXPECT_NE(without.err.find("sudo apt-get install gnuplot-nox"), std::string::npos) << without.err;
    EXPECT_TRUE(fs::exists(t.Path() / "plain" / "rounds.csv"));
    EXPECT_TRUE(fs::exists(t.Path() / "plain" / "charts" / "charts.gp"));
    EXPECT_FALSE(fs::exists(t.Path() / "plain" / "charts" / "money.png"));

    const CliTest::Result with = Quorrin(sweep + Quoted(t.Path() / "drawn"));
    ASSERT_EQ(with.exitCode, 0) << with.err;
    // Stops here when the tool is missing, so the failure names the cause instead of four absent
    // pictures.
    ASSERT_EQ(with.err.find("gnuplot is not installed"), std::string::npos)
        << "gnuplot-nox is one of the test tools (./quorrin.sh test installs it)";
    for (const char* chart : {"waves_survived.png", "money.png", "gems.png", "wave_time.png"}) {
        SCOPED_TRACE(chart);
        const std::string png = ReadText(t.Path() / "drawn" / "charts" / chart);
        // Checked first and as an assertion, because substr(1, 3) throws on an empty string. A PNG
        // file begins with one non-text byte followed by the letters PNG.
        ASSERT_GT(png.size(), 1000u);
        EXPECT_EQ(png.substr(1, 3), "PNG");
    }
    // Drawn again from the folder alone (after gnuplot was installed, or the script edited).
    fs::remove(t.Path() / "plain" / "charts" / "charts.gp");
    // The folder held no pictures and its script has just been removed, so the chart has to be
    // made from the files that are left.
    const CliTest::Result again = Quorrin("balance charts " + Quoted(t.Path() / "plain"));
    EXPECT_EQ(again.exitCode, 0) << again.err;
    EXPECT_TRUE(fs::exists(t.Path() / "plain" / "charts" / "money.png"));
}

}  // namespace
