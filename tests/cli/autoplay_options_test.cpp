// What the balance lab asks of autoplay: an upgrade policy that buys only what it says, a level to
// play, machine-readable rows that agree with the summary lines, and the state hash every N frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"

namespace {

using CliTest::Quorrin;

std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) out.push_back(cell);
    return out;
}

// The "round" row of a one-round --csv run, by column.
std::map<std::string, std::string> RoundRow(const std::string& args) {
    const CliTest::Result r = Quorrin("play --headless --autoplay --csv --quiet " + args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> columns{"kind", "level", "policy", "speed", "seed", "round", "arena", "waves", "kills", "money", "gems",
                                           "seconds", "menu_upgrades", "round_upgrades", "damage", "firerate", "hp", "regenhp", "capped", "won"};
    std::map<std::string, std::string> row;
    const std::vector<std::string> cells = Cells(r.out.substr(0, r.out.find('\n')));
    EXPECT_EQ(cells.size(), columns.size()) << r.out;
    for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) row[columns[i]] = cells[i];
    return row;
}

TEST(AutoplayOptions, EachPolicyBuysOnlyTheStatsItNames) {
    struct Case {
        const char* policy;
        bool attack, defence;  // may buy
    };
    for (const Case& c : {Case{"attack", true, false}, Case{"defence", false, true}, Case{"none", false, false}, Case{"balanced", true, true}}) {
        SCOPED_TRACE(c.policy);
        auto row = RoundRow(std::string("--seed 2 --policy ") + c.policy);
        const int attack = std::stoi(row["damage"]) + std::stoi(row["firerate"]), defence = std::stoi(row["hp"]) + std::stoi(row["regenhp"]);
        EXPECT_EQ(row["policy"], c.policy);
        EXPECT_EQ(attack > 0, c.attack);
        EXPECT_EQ(defence > 0, c.defence);
        EXPECT_EQ(std::stoi(row["round_upgrades"]), attack + defence);
        if (!c.attack && !c.defence) EXPECT_EQ(row["menu_upgrades"], "0");
    }
    // Balanced keeps the four stats within one purchase of each other.
    auto balanced = RoundRow("--seed 2 --policy balanced");
    const int counts[] = {std::stoi(balanced["damage"]), std::stoi(balanced["firerate"]), std::stoi(balanced["hp"]), std::stoi(balanced["regenhp"])};
    EXPECT_LE(*std::max_element(std::begin(counts), std::end(counts)) - *std::min_element(std::begin(counts), std::end(counts)), 1);
}

TEST(AutoplayOptions, TheRowsAgreeWithTheSummaryLineAndTheLevelPicksTheArena) {
    const CliTest::Result human = Quorrin("play --headless --autoplay --quiet --seed 5 --level 2");
    ASSERT_EQ(human.exitCode, 0) << human.err;
    auto row = RoundRow("--seed 5 --level 2");
    EXPECT_EQ(row["level"], "2");
    EXPECT_EQ(row["arena"], "Level2");
    EXPECT_EQ(row["policy"], "cheapest");
    const std::string result = row["won"] == "1" ? "won" : row["won"] == "0" ? "lost" : "?";
    EXPECT_NE(human.out.find("round 1: level " + row["level"] + ", " + result + ", "), std::string::npos) << human.out;
    const std::string expected = ", waves " + row["waves"] + ", kills " + row["kills"] + ", money +" + row["money"] + ", gems +" + row["gems"];
    EXPECT_NE(human.out.find(expected), std::string::npos) << human.out << "\nexpected: " << expected;
    EXPECT_NE(human.out.find("upgrades " + row["menu_upgrades"] + " in the menu and " + row["round_upgrades"] + " in the round"), std::string::npos)
        << human.out;
    EXPECT_EQ(RoundRow("--seed 5")["arena"], "Level1");
}

// A wave's row counts the bots the waves table sends in it, and its clear time waits for those
// alone: the first bot of a wave comes in the frame the wave begins, and counted in the wave
// before it would hold that wave's clear time until the bot died.
TEST(AutoplayOptions, EachWaveRowCountsTheBotsTheWavesTableSends) {
    std::map<int, int> table;  // wave -> TotalNumberOfEnemies
    {
        std::istringstream in(CliTest::ReadText(std::string(QUORRIN_SOURCE_DIR) + "/content/balance/EnemyBalanceConfig.csv"));
        std::string line;
        std::getline(in, line);
        const std::vector<std::string> header = Cells(line);
        const auto total = std::find(header.begin(), header.end(), "TotalNumberOfEnemies") - header.begin();
        while (std::getline(in, line)) {
            const std::vector<std::string> cells = Cells(line);
            if (static_cast<std::ptrdiff_t>(cells.size()) > total) table[std::stoi(cells[0])] = std::stoi(cells[static_cast<std::size_t>(total)]);
        }
    }
    const CliTest::Result r = Quorrin("play --headless --autoplay --csv --quiet --seed 1 --level 3");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::vector<std::string>> waves;
    std::istringstream rows(r.out);
    for (std::string line; std::getline(rows, line);)
        if (line.rfind("wave,", 0) == 0) waves.push_back(Cells(line));
    ASSERT_GT(waves.size(), 8u) << r.out;  // level 3's strongest policy goes past the waves of one fast bot
    // Every wave but the one the tower fell in has sent all its bots (kind, level, ..., alive, bots, clear).
    for (std::size_t i = 0; i + 1 < waves.size(); ++i) {
        const std::vector<std::string>& w = waves[i];
        ASSERT_GE(w.size(), 15u) << r.out;  // an empty clear time is the last cell
        SCOPED_TRACE("wave " + w[6]);
        EXPECT_EQ(std::stoi(w[6]), static_cast<int>(i) + 1);
        EXPECT_EQ(std::stoi(w[14]), table.at(std::stoi(w[6])));
    }
}

TEST(AutoplayOptions, TheStateHashIsPrintedEveryNFramesAndRepeatsWithTheSeed) {
    const std::string args = "play --headless --autoplay --quiet --seed 3 --hash-every 1000";
    const CliTest::Result first = Quorrin(args), second = Quorrin(args), csv = Quorrin(args + " --csv");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, second.out);
    std::vector<std::string> hashes, csvHashes;
    std::istringstream in(first.out), rows(csv.out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("frame ", 0) == 0) hashes.push_back(line.substr(line.find(": state ") + 8));
    for (std::string line; std::getline(rows, line);)
        if (line.rfind("hash,", 0) == 0) csvHashes.push_back(line.substr(line.find(',', 5) + 1));
    ASSERT_GT(hashes.size(), 5u);
    EXPECT_EQ(first.out.find("frame 1000: state "), first.out.find("frame ")) << first.out;
    EXPECT_NE(first.out.find("frame 2000: state "), std::string::npos);
    EXPECT_EQ(hashes, csvHashes);
    // Another seed parts from the first within the first thousand frames.
    const CliTest::Result other = Quorrin("play --headless --autoplay --quiet --seed 4 --hash-every 1000");
    EXPECT_EQ(other.out.find(hashes[1]), std::string::npos);
}

}  // namespace
