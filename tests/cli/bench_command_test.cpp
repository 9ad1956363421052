// `quorrin bench --quick` end to end: it runs every scenario and writes a report with the figures
// each one promises. Only the shape and the consistency of the report are checked, never a speed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Gives each test a temporary folder of its own with a random number in its name, so that tests
// running at the same time do not share reports or output. The folder and all it holds go when the
// fixture is destroyed.
class BenchCommand : public ::testing::Test {
protected:
    BenchCommand() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quorrin-bench-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    ~BenchCommand() override { fs::remove_all(dir); }

    // Runs the binary with `args` (standard output to a file); returns its exit code.
    int Run(const std::string& args) {
        // Standard error is sent to the same file after standard output, so Stdout() returns error
        // messages too, which is why failed assertions print it. Each run overwrites the file of
        // the one before.
        const std::string command = std::string("'") + QUORRIN_BINARY + "' " + args + " > '" + (dir / "stdout.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // A command that did not exit normally gives -1, which matches none of the exact codes the
        // tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Stdout() {
        std::ifstream in(dir / "stdout.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir;
};

// Checks what must hold on any machine: the number of frames, times above zero, and median <= p95
// <= max. The mean has no place in that order, since a few very slow frames can lift it above the
// median. A failed ASSERT leaves only this helper, and the calling test goes on.
void ExpectFrameStats(const json& f, int frames) {
    ASSERT_TRUE(f.is_object());
    EXPECT_EQ(f.at("frames").get<int>(), frames);
    for (const char* key : {"median_ms", "p95_ms", "mean_ms", "max_ms"}) EXPECT_GT(f.at(key).get<double>(), 0) << key;
    EXPECT_LE(f.at("median_ms").get<double>(), f.at("p95_ms").get<double>());
    EXPECT_LE(f.at("p95_ms").get<double>(), f.at("max_ms").get<double>());
}

TEST_F(BenchCommand, AQuickRunWritesEveryScenarioWithItsFigures) {
    const fs::path out = dir / "bench.json";
    ASSERT_EQ(Run("bench --quick --out '" + out.string() + "'"), 0) << Stdout();
    std::ifstream in(out);
    const json report = json::parse(in);  // throws, failing the test, on invalid JSON

    EXPECT_EQ(report.at("settings").at("quick").get<bool>(), true);
    EXPECT_FALSE(report.at("machine").at("cpu").get<std::string>().empty());
    // Taken from the report itself, so the length of a quick run can change without touching the
    // test.
    const int frames = report.at("settings").at("frames").get<int>();

    const json& game = report.at("game");
    ASSERT_EQ(game.size(), 3u);  // two headless counts and the rendered run
    for (const json& run : game) {
        SCOPED_TRACE(run.dump());
        ASSERT_TRUE(run.at("ok").get<bool>());
        ExpectFrameStats(run.at("frame"), frames);
        EXPECT_GT(run.at("boot_ms").get<double>(), 0);
        EXPECT_GT(run.at("peak_rss_kb").get<long>(), 0);
        // The round is held at the asked count: the spawner's list never runs short.
        EXPECT_DOUBLE_EQ(run.at("average_bots").get<double>(), run.at("bots").get<double>());
    }
    // The rows have a fixed order, headless first and rendered last. The loops below rely on it
    // when they pair rows by index.
    EXPECT_FALSE(game[0].at("rendered").get<bool>());
    EXPECT_TRUE(game[2].at("rendered").get<bool>());

    const json& raw = report.at("raw");
    ASSERT_EQ(raw.size(), 2u);
    // Row i without the game has as many agents as game row i has bots, which is what makes the
    // two times comparable.
    for (std::size_t i = 0; i < raw.size(); ++i) {
        EXPECT_EQ(raw[i].at("agents"), game[i].at("bots"));
        EXPECT_GE(raw[i].at("bullets").get<int>(), 1);
        ExpectFrameStats(raw[i].at("frame"), frames);
    }
    const json& overhead = report.at("overhead");
    ASSERT_EQ(overhead.size(), 2u);
    for (std::size_t i = 0; i < overhead.size(); ++i) {
        // A game median of 4 ms over a raw median of 2 ms gives a ratio of 2. The tolerance is
        // tiny because the ratio is worked out again from the figures in the report, not from a
        // new measurement.
        const double expected = game[i]["frame"]["median_ms"].get<double>() / raw[i]["frame"]["median_ms"].get<double>();
        EXPECT_NEAR(overhead[i].at("ratio").get<double>(), expected, 1e-9);
    }
    EXPECT_TRUE(report.at("targets").contains("boot_ms"));
    EXPECT_TRUE(report.at("targets").contains("frame_rendered_ms"));
    // The same figures as a table on standard output.
    EXPECT_NE(Stdout().find("| game, headless"), std::string::npos);
    EXPECT_NE(Stdout().find("| nav + physics alone"), std::string::npos);
}

TEST_F(BenchCommand, RenderedRowsRunAtTheirSizeWithTheRenderingSplitAndAScreenshot) {
    const fs::path out = dir / "bench.json";
    // Each --render item is bots@WIDTHxHEIGHT, so 4@64x96 asks for four bots in a picture 64 wide
    // and 96 high.
    ASSERT_EQ(Run("bench --rendered-only --render 4@64x96 3@96x64 --warmup 3 --frames 4 --screenshots '" + dir.string() + "' --out '" + out.string() + "'"), 0)
        << Stdout();
    std::ifstream in(out);
    const json report = json::parse(in);
    EXPECT_TRUE(report.at("raw").empty());  // no headless or libraries-alone rows
    const json& game = report.at("game");
    ASSERT_EQ(game.size(), 2u);
    // Bots, width and height in the order asked for. One size is upright and the other lies on its
    // side, so swapped dimensions would show.
    const int sizes[2][3] = {{4, 64, 96}, {3, 96, 64}};
    for (std::size_t i = 0; i < game.size(); ++i) {
        SCOPED_TRACE(game[i].dump());
        ASSERT_TRUE(game[i].at("ok").get<bool>());
        EXPECT_TRUE(game[i].at("rendered").get<bool>());
        EXPECT_EQ(game[i].at("bots").get<int>(), sizes[i][0]);
        EXPECT_EQ(game[i].at("width").get<int>(), sizes[i][1]);
        EXPECT_EQ(game[i].at("height").get<int>(), sizes[i][2]);
        const json& split = game[i].at("render");
        EXPECT_GT(split.at("triangles").get<double>(), 0);
        EXPECT_GT(split.at("draw_calls").get<double>(), 0);
        EXPECT_GT(split.at("driver_ms").get<double>(), 0);
        // This time may be zero, unlike the driver time and the two counts above.
        EXPECT_GE(split.at("backend_ms").get<double>(), 0);
        // The picture is the window's size.
        std::ifstream png(game[i].at("screenshot").get<std::string>(), std::ios::binary);
        // Starts as zeros, so a missing or shortened file gives a size of 0 and fails the
        // comparison below.
        unsigned char header[24] = {};
        png.read(reinterpret_cast<char*>(header), sizeof header);
        // PNG stores numbers with the high byte first. Its 8-byte signature and the 8 bytes of the
        // first chunk's length and type come before the width at byte 16 and the height at byte
        // 20, so the 24 bytes read are just enough. A width of 96 is stored as 0, 0, 0, 96.
        const auto be32 = [&](int at) { return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3]; };
        EXPECT_EQ(be32(16), sizes[i][1]);
        EXPECT_EQ(be32(20), sizes[i][2]);
    }
    EXPECT_NE(Stdout().find("| game, offscreen 96x64"), std::string::npos);
    // The table leaves out the headless rows just as the report does.
    EXPECT_EQ(Stdout().find("| game, headless"), std::string::npos);
}

TEST_F(BenchCommand, RepeatedRunsGiveEachRowItsMedianAndRangeBesideTheCrowdAloneAndTheLaunchTime) {
    const fs::path out = dir / "bench.json";
    ASSERT_EQ(Run("bench --quick --runs 2 --arena large --out '" + out.string() + "'"), 0) << Stdout();
    std::ifstream in(out);
    const json report = json::parse(in);
    EXPECT_EQ(report.at("settings").at("runs").get<int>(), 2);
    EXPECT_EQ(report.at("settings").at("arena").get<std::string>(), "large");

    for (const char* kind : {"game", "raw", "crowd"}) {
        const json& rows = report.at(kind);
        // The two quick counts, and for the game the rendered run.
        ASSERT_EQ(rows.size(), std::string(kind) == "game" ? 3u : 2u) << kind;
        for (const json& row : rows) {
            SCOPED_TRACE(std::string(kind) + ": " + row.dump());
            ASSERT_TRUE(row.at("ok").get<bool>());
            const json& runs = row.at("runs");
            ASSERT_EQ(runs.size(), 2u);
            // With only two runs the median is their mean: medians of 3 and 5 ms must give a row
            // of 4 with a range from 3 to 5.
            const double a = runs[0]["frame"]["median_ms"].get<double>(), b = runs[1]["frame"]["median_ms"].get<double>();
            EXPECT_DOUBLE_EQ(row["frame"]["median_ms"].get<double>(), (a + b) / 2);  // the median of two runs
            const json& range = row.at("range").at("median_ms");
            EXPECT_DOUBLE_EQ(range.at("min").get<double>(), std::min(a, b));
            EXPECT_DOUBLE_EQ(range.at("max").get<double>(), std::max(a, b));
            // The slowest frame is the exception: the row keeps the worst of both runs, so that
            // averaging does not hide a stall.
            EXPECT_DOUBLE_EQ(row["frame"]["max_ms"].get<double>(),
                             std::max(runs[0]["frame"]["max_ms"].get<double>(), runs[1]["frame"]["max_ms"].get<double>()));
        }
    }
    for (const json& row : report.at("crowd")) EXPECT_EQ(row.at("bullets").get<int>(), 0);  // nothing but the agents
    for (const json& row : report.at("overhead")) {
        EXPECT_GT(row.at("over_crowd").get<double>(), 0);
        // Only the order of the two ends is checked, since the values depend on the machine.
        EXPECT_LE(row.at("paired").at("min").get<double>(), row.at("paired").at("max").get<double>());
    }
    const json& launch = report.at("launch");
    ASSERT_EQ(launch.at("runs").size(), 2u);  // one fresh process per run
    EXPECT_GT(launch.at("median_ms").get<double>(), 0);
    EXPECT_NE(Stdout().find("| crowd alone"), std::string::npos);
    EXPECT_NE(Stdout().find("launch of a fresh process"), std::string::npos);
}

TEST_F(BenchCommand, AnUnknownArenaIsRefusedBeforeAnythingRuns) {
    // Code 2 marks a refused option, and the absent table row below shows that no results were
    // printed.
    EXPECT_EQ(Run("bench --quick --arena huge"), 2);
    EXPECT_EQ(Stdout().find("| game, headless"), std::string::npos);
}

TEST_F(BenchCommand, BadOptionsAreRefusedBeforeAnythingRuns) {
    // Covers zero, negative and non-numeric counts, then render items with no size, with zero bots
    // and with a third dimension.
    for (const char* args : {"bench --frames 0", "bench --bots -5", "bench --render-bots x", "bench --render 500", "bench --render 0@540x960",
                             "bench --render 5@540x960x3"}) {
        SCOPED_TRACE(args);
        // A non-zero code is enough here, whereas the unknown arena above must give exactly 2.
        EXPECT_NE(Run(args), 0);
        EXPECT_EQ(Stdout().find("| game, headless"), std::string::npos);
    }
}

}  // namespace
