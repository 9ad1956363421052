// `quorrin play --headless --autoplay` end to end: rounds played through the UI print their summary
// lines and a total that adds them up, and the same seed prints the same run.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Session {
    // Stays -1 when the pipe cannot be opened, and is set to -1 when the command does not end by a
    // normal exit.
    int exitCode = -1;
    std::vector<std::string> lines;  // standard output
};

// Runs the command through the shell: the binary's path is quoted, while the arguments are left
// bare so that they split into words. Standard error is discarded, so the lines hold standard
// output alone.
Session Autoplay(const std::string& args) {
    const std::string command = std::string("'") + QUORRIN_BINARY + "' play --quiet " + args + " 2>/dev/null";
    Session run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::string text;
    char buffer[4096];
    // The pipe is read to its end before pclose waits for the exit, otherwise a child with much to
    // print could block on a full pipe.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    return run;
}

struct Figures {
    int waves, kills, money, gems;
    double seconds;
};

// Searches anywhere in the line, so the same pattern serves round lines and the total whatever
// comes before the figures. "waves 7, kills 40, money +120, gems +3, survived 65.2 s" gives 7, 40,
// 120, 3 and 65.2. Money must carry a plus, gems may carry either sign, and a line without the
// figures throws, which fails the test.
Figures Parse(const std::string& line) {
    static const std::regex re(R"(waves (\d+), kills (\d+), money \+(\d+), gems ([+-]\d+), survived ([\d.]+) s)");
    std::smatch m;
    if (!std::regex_search(line, m, re)) throw std::runtime_error("no figures in: " + line);
    return {std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stod(m[5])};
}

TEST(Autoplay, TwoRoundsPrintTheirSummariesAndATotalThatAddsThemUp) {
    const Session run = Autoplay("--headless --autoplay --rounds 2 --seed 11 --speed 2");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 4u);  // header, two rounds, total
    EXPECT_EQ(run.lines[0], "autoplay: 2 rounds, seed 11, speed 2x");
    Figures sum{0, 0, 0, 0, 0};
    for (int r = 1; r <= 2; ++r) {
        const std::string& line = run.lines[r];
        SCOPED_TRACE(line);
        // Searching backwards from position 0 can match only at the start, so this is a test for
        // the prefix.
        ASSERT_EQ(line.rfind("round " + std::to_string(r) + ": ", 0), 0u);
        const Figures f = Parse(line);
        // A round lasts until the tower falls: some waves, some kills paid in money.
        EXPECT_GE(f.waves, 1);
        EXPECT_GT(f.kills, 0);
        EXPECT_GT(f.money, 0);
        EXPECT_GT(f.seconds, 0);
        sum.waves += f.waves, sum.kills += f.kills, sum.money += f.money, sum.gems += f.gems, sum.seconds += f.seconds;
    }
    ASSERT_EQ(run.lines[3].rfind("total: 2 rounds, ", 0), 0u);
    const Figures total = Parse(run.lines[3]);
    EXPECT_EQ(total.waves, sum.waves);
    EXPECT_EQ(total.kills, sum.kills);
    EXPECT_EQ(total.money, sum.money);
    EXPECT_EQ(total.gems, sum.gems);
    // Rounds of 10.04 and 20.04 s print as 10.0 and 20.0, while their total of 30.08 prints as
    // 30.1. With two rounds the printed values can differ by one step of 0.1, and the extra 0.01
    // absorbs floating-point error.
    EXPECT_NEAR(total.seconds, sum.seconds, 0.11);  // each line rounds to 0.1 s
}

TEST(Autoplay, TheSameSeedPlaysTheSameRounds) {
    const Session first = Autoplay("--headless --autoplay --rounds 1 --seed 4");
    const Session second = Autoplay("--headless --autoplay --rounds 1 --seed 4");
    ASSERT_EQ(first.exitCode, 0);
    // The whole output is compared, so a figure that varies between runs, such as elapsed real
    // time, must not be printed there.
    EXPECT_EQ(first.lines, second.lines);
}

TEST(Autoplay, RefusesToRunBesideAWindowOrTheConsoleOrAtAnUnknownSpeed) {
    struct Case { const char* args; bool badOptionsCode; };  // 2: refused by play; otherwise the parser's own code
    for (Case c : {Case{"--autoplay --rounds 1", true}, Case{"--headless --console --autoplay", true},
                   Case{"--headless --autoplay --speed 3", false}, Case{"--headless --autoplay --rounds 0", false}}) {
        SCOPED_TRACE(c.args);
        const Session run = Autoplay(c.args);
        if (c.badOptionsCode) EXPECT_EQ(run.exitCode, 2);
        else EXPECT_NE(run.exitCode, 0);
        // A refusal has to come before the header line is printed.
        EXPECT_TRUE(run.lines.empty());
    }
}

}  // namespace
