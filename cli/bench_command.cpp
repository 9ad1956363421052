/*
 * Measures frame cost, start-up time and memory of the game and compares them with fixed targets.
 * RunBench settles the options and repeats the whole set of scenarios run by run. InChild forks a
 * process for each scenario and gets its figures back as JSON through a pipe, so that peak memory
 * and crashes stay with that scenario. Summarise folds the runs of a row into medians and ranges,
 * which the tables, ratios and targets read. LaunchRun instead starts this executable afresh in
 * probe mode and times it until its ready line.
 */
#include "cli/bench_command.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "bench/game/scenarios/game_round_scenario.h"
#include "bench/game/scenarios/raw_libraries_scenario.h"
#include "cli/command.h"
#include "engine/assets/content_root.h"
#include "engine/core/build.h"

// POSIX leaves this declaration to the program; LaunchRun passes it on so that the launched
// process gets the same environment.
extern char** environ;

namespace Quorrin::Cli {
namespace {

using nlohmann::json;

// One frame at 60 per second: 1000 / 60, rounded.
constexpr double kFrameBudgetMs = 16.7;
// A target counts as met when the measured figure is at or below it. Missing one is only reported
// and does not change the exit code.
constexpr double kFrame2000TargetMs = 8;
// The game's median frame over that of navigation and physics alone: 1.25 allows a quarter on top.
constexpr double kOverheadTarget = 1.25;
// Compares growth and not time: from 500 to 2,000 bots the game's cost may grow up to 1.2 times as
// much as that of the libraries.
constexpr double kGrowthVsLibrariesTarget = 1.2;
// Applies in the large arena together with kFrameBudgetMs for the median; both must hold.
constexpr double kFrame3000P95TargetMs = 20;
// Compared with the largest peak of all runs, not with their median.
constexpr double kPeak10000TargetMiB = 400;
constexpr double kMaxFrame10000TargetMs = 150;
// For the boot inside a process only; the launch of a fresh process is reported without a target.
constexpr double kBootTargetMs = 150;
constexpr double kRenderedP95TargetMs = 25;     // 2,000 bots at 540x960
constexpr double kRenderedPeakTargetMiB = 400;  // 500 bots at 1080x1920

// Figures, Summarise and PrintRow read these keys by name, with 0 for an absent one, so a key
// renamed only here would show up as zeros and not as an error.
json StatsJson(const Bench::FrameStats& f) {
    return {{"frames", f.frames}, {"median_ms", f.medianMs}, {"p95_ms", f.p95Ms}, {"mean_ms", f.meanMs}, {"max_ms", f.maxMs}};
}

// Runs `work` in a child process and returns what it printed as JSON, with the child's peak RSS.
// A crash or bad output comes back as {"ok": false, "error": ...}.
json InChild(const std::function<json()>& work) {
    // fork copies unflushed buffers, and a later flush in the child would print that text a second
    // time.
    std::fflush(stdout);
    std::fflush(stderr);
    int fds[2];
    if (pipe(fds) != 0) return {{"ok", false}, {"error", "pipe failed"}};
    const pid_t pid = fork();
    if (pid < 0) return {{"ok", false}, {"error", "fork failed"}};
    if (pid == 0) {
        close(fds[0]);
        json result;
        try {
            // An exception has to end here: further up it would unwind into the child's copy of
            // the callers and carry on with their work.
            result = work();
        } catch (const std::exception& e) {
            result = {{"ok", false}, {"error", e.what()}};
        }
        // Taken after the work, when the peak has been reached. Each scenario has its own process,
        // so the peak of one row is not carried into the next.
        result["peak_rss_kb"] = Bench::PeakRssKb();
        const std::string text = result.dump();
        std::size_t written = 0;
        // A pipe may take only some of the text at a time, so writing goes on from where it
        // stopped.
        while (written < text.size()) {
            const ssize_t n = write(fds[1], text.data() + written, text.size() - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        close(fds[1]);
        _exit(0);  // no static destructors: the parent owns the process's state
    }
    // While the parent holds a write end open, the read loop below would never see the end of the
    // data.
    close(fds[1]);
    std::string text;
    char buffer[4096];
    // Reading comes before waiting: a child with more text than the pipe holds would block in
    // write while the parent blocked in waitpid.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // A child that a signal ended counts as failed even when it had already sent text.
    if (!WIFEXITED(status) || text.empty())
        return {{"ok", false}, {"error", WIFSIGNALED(status) ? "the run died of signal " + std::to_string(WTERMSIG(status)) : "the run printed nothing"}};
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return {{"ok", false}, {"error", "unreadable result"}};
    return parsed;
}

// Summarise takes the median of every key in here, so a new number is summed up without further
// changes; PrintSplit needs a column to show it.
json SplitJson(const Bench::RenderSplit& r) {
    return {{"ui_pass_ms", r.uiPassMs},   {"gather_ms", r.gatherMs},   {"backend_ms", r.backendMs},
            {"driver_ms", r.driverMs},    {"wait_ms", r.waitMs},       {"present_ms", r.presentMs}, {"other_threads_cpu_ms", r.otherThreadsCpuMs},
            {"triangles", r.triangles},   {"draw_calls", r.drawCalls}, {"upload_kib", r.uploadKiB}};
}

// `row` null: a headless run.
json GameRun(int bots, const RenderedRow* row, Bench::Arena arena, const BenchOptions& o) {
    const bool rendered = row != nullptr;
    // Copied, so that the lambda does not depend on the pointer. A headless run gets the default
    // size, which its result leaves out.
    const RenderedRow size = row ? *row : RenderedRow{};
    return InChild([=] {
        Bench::GameRoundSettings s;
        s.bots = bots, s.rendered = rendered, s.warmupFrames = o.warmupFrames, s.frames = o.frames, s.arena = arena;
        s.width = size.width, s.height = size.height;
        // The name holds bots and size, as in bench-2000-540x960.png, so different rows keep
        // separate pictures while repeated runs of one row write to the same file.
        if (rendered && !o.screenshots.empty())
            s.screenshot = o.screenshots + "/bench-" + std::to_string(bots) + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
        const Bench::GameRoundResult r = Bench::RunGameRound(s);
        // RunBench reads average_bullets from here to set the load of the raw run that follows,
        // and `ok` decides whether the figures count at all.
        json j{{"bots", bots}, {"rendered", rendered}, {"ok", r.ok}, {"boot_ms", r.bootMs}, {"boot_frames", r.bootFrames},
               {"frame", StatsJson(r.frame)}, {"average_bots", r.averageBots}, {"average_bullets", r.averageBullets},
               {"kills", r.killsDuringRun}};
        if (rendered) {
            j["width"] = size.width;
            j["height"] = size.height;
            j["render"] = SplitJson(r.render);
            if (!s.screenshot.empty()) j["screenshot"] = s.screenshot;
        }
        if (!r.ok) j["error"] = r.error;
        return j;
    });
}

// "2000@540x960"
bool ParseRenderedRow(const std::string& text, RenderedRow& row) {
    int bots = 0, w = 0, h = 0;
    char tail = 0;
    // The last conversion catches anything after the height, so exactly three must succeed:
    // 2000@540x960 gives 3, 2000@540x960p gives 4 and is refused.
    if (std::sscanf(text.c_str(), "%d@%dx%d%c", &bots, &w, &h, &tail) != 3) return false;
    // `row` is written only after this test, so a refused text leaves it as it was.
    if (bots <= 0 || w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
    row = {bots, w, h};
    return true;
}

void PrintSplit(const json& run) {
    // A failed row has no medians to split, and PrintRow has already shown its error.
    if (!run.value("ok", false) || !run.contains("render")) return;
    const json& r = run["render"];
    const std::string what = std::to_string(run.value("bots", 0)) + " @ " + std::to_string(run.value("width", 0)) + "x" + std::to_string(run.value("height", 0));
    std::printf("| %-16s | %7.2f | %7.2f | %7.2f | %7.2f | %7.2f | %7.2f | %9.2f | %9.0f | %5.0f | %10.0f |\n", what.c_str(), r.value("ui_pass_ms", 0.0),
                r.value("gather_ms", 0.0), r.value("backend_ms", 0.0), r.value("driver_ms", 0.0), r.value("wait_ms", 0.0), r.value("present_ms", 0.0),
                r.value("other_threads_cpu_ms", 0.0), r.value("triangles", 0.0), r.value("draw_calls", 0.0), r.value("upload_kib", 0.0));
}

// The counterpart of GameRun without the game, called with physics and bullets for one row and
// without them for the crowd row. The result sets `ok` outright; a crash or an exception is turned
// into a failed result by InChild.
json RawRun(int agents, int bullets, bool physics, Bench::Arena arena, const BenchOptions& o) {
    return InChild([=] {
        Bench::RawLibrariesSettings s;
        s.agents = agents, s.bullets = bullets, s.physics = physics, s.arena = arena, s.warmupFrames = o.warmupFrames, s.frames = o.frames;
        const Bench::RawLibrariesResult r = Bench::RunRawLibraries(s);
        return json{{"agents", agents}, {"bullets", physics ? bullets : 0}, {"ok", true}, {"frame", StatsJson(r.frame)},
                    {"hits", r.hits}, {"average_bullets", r.averageBullets}};
    });
}

// Wall time from launching a fresh `quorrin` process (this executable) until it reports its main
// menu interactive: exec, dynamic linking, registration, content and boot, as a player waits for
// them (headless, so without the window). Negative when the child never reported.
double LaunchRun() {
    std::fflush(stdout);
    std::fflush(stderr);
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe, so its ready line arrives here, while stderr is
    // inherited and its messages stay visible.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    // argv needs writable character pointers, so the arguments live in named strings that outlast
    // the call. The content folder is passed on so that the launched game loads the same content
    // as this process.
    std::string exe = "/proc/self/exe", bench = "bench", probe = "--launch-probe", contentFlag = "--content", content = Engine::ContentRoot::Get();
    char* argv[] = {exe.data(), bench.data(), probe.data(), contentFlag.data(), content.data(), nullptr};
    // Started just before the spawn, so that creating the process and linking it are counted.
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // Without this, a child that exits before its ready line would leave the read below waiting
    // for ever.
    close(fds[1]);
    double ms = -1;
    // posix_spawn returns 0 on success and an error number otherwise, in which case the result
    // stays -1.
    if (spawned == 0) {
        std::string text;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') text += c;
        // The clock is read at the end of the first line and before the wait, so the child's
        // shutdown is not counted.
        if (text.rfind("ready", 0) == 0) ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        int status = 0;
        waitpid(pid, &status, 0);
    }
    close(fds[0]);
    return ms;
}

int RunLaunchProbe() {
    std::string error;
    // The launched side of LaunchRun, which looks only at the first line of stdout: text printed
    // ahead of `ready` would make the launch count as failed.
    const double boot = Bench::BootToMenu(error, [](double bootMs) {
        std::printf("ready %.3f\n", bootMs);
        // stdout is fully buffered on a pipe, so without the flush the line could wait until exit
        // and lengthen the measured time.
        std::fflush(stdout);
    });
    if (boot < 0) {
        ReportFailure("the launched game never reached its menu: " + error);
        return kExitFailed;
    }
    return kExitOk;
}

std::string CpuModel() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("model name", 0) == 0) {
            // The value begins at the first character after the colon that is not a space. Where
            // cpuinfo has no such line, the result is "unknown".
            const auto colon = line.find(':');
            if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
        }
    return "unknown";
}

// Takes a copy because it sorts. An even count averages the two middle values: {1, 3, 4, 10} gives
// 3.5. An empty list gives 0.
double MedianOf(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Median and range of a figure over the runs.
struct Spread {
    double median = 0, min = 0, max = 0;
    explicit Spread(const std::vector<double>& v) : median(MedianOf(v)) {
        // min_element on an empty list gives its end, which must not be read, so all three figures
        // stay 0.
        if (v.empty()) return;
        min = *std::min_element(v.begin(), v.end());
        max = *std::max_element(v.begin(), v.end());
    }
    json Json() const { return {{"median", median}, {"min", min}, {"max", max}}; }
};

// Failed runs are skipped, so the result can be shorter than `runs` and its indices need not
// match; comparisons run by run use PairedRatio instead.
std::vector<double> Figures(const std::vector<json>& runs, const char* key) {
    std::vector<double> v;
    for (const json& r : runs)
        if (r.value("ok", false)) v.push_back(r["frame"].value(key, 0.0));
    return v;
}

// From KiB to MiB: 409600 gives 400.
std::vector<double> PeaksMiB(const std::vector<json>& runs) {
    std::vector<double> v;
    for (const json& r : runs)
        if (r.value("ok", false)) v.push_back(r.value("peak_rss_kb", 0L) / 1024.0);
    return v;
}

// One row of the table over its runs: the median run figures with their ranges; the same keys as a
// single run carries ("frame" holds the medians over the runs, "max_ms" the largest frame of all),
// the runs themselves under "runs". A row with a failed run is failed.
json Summarise(const std::vector<json>& runs) {
    // Starts as a copy of the first run, which carries over what the runs share, such as bots and
    // size; the measured figures are replaced below.
    json row = runs.empty() ? json::object() : runs.front();
    // The first run's peak would otherwise pass for the row's. The median is put in further down,
    // and a failed row goes without.
    row.erase("peak_rss_kb");
    // One failed run fails the whole row; of several errors the last is kept.
    for (const json& r : runs)
        if (!r.value("ok", false)) {
            row["ok"] = false;
            row["error"] = r.value("error", std::string("?"));
        }
    // An empty list ends here too, as its row has no `ok`, so the code below can count on at least
    // one run and on all of them having succeeded.
    if (!row.value("ok", false)) {
        row["runs"] = runs;
        return row;
    }
    const Spread median(Figures(runs, "median_ms")), p95(Figures(runs, "p95_ms")), peak(PeaksMiB(runs));
    const std::vector<double> maxes = Figures(runs, "max_ms");
    row["frame"] = {{"frames", runs.front()["frame"].value("frames", 0)},
                    {"median_ms", median.median},
                    {"p95_ms", p95.median},
                    {"mean_ms", MedianOf(Figures(runs, "mean_ms"))},
                    {"max_ms", *std::max_element(maxes.begin(), maxes.end())}};
    row["range"] = {{"median_ms", median.Json()}, {"p95_ms", p95.Json()}, {"peak_mib", peak.Json()}};
    // Back to KiB, the unit a single run carries, rounded to the nearest.
    row["peak_rss_kb"] = static_cast<long>(peak.median * 1024.0 + 0.5);
    auto medianOf = [&](const char* key) {
        std::vector<double> v;
        for (const json& r : runs)
            if (r.contains(key)) v.push_back(r[key].get<double>());
        return MedianOf(v);
    };
    // Which of these exist depends on the scenario: a game row has boot_ms and kills, a raw row
    // has hits. Absent ones are not added.
    for (const char* key : {"boot_ms", "average_bots", "average_bullets", "hits", "kills"})
        if (row.contains(key)) row[key] = medianOf(key);
    if (row.contains("boot_ms")) {
        std::vector<double> boots;
        for (const json& r : runs) boots.push_back(r.value("boot_ms", 0.0));
        row["range"]["boot_ms"] = Spread(boots).Json();
    }
    // Each figure gets its own median, so the figures of a row may come from different runs and
    // need not add up.
    if (row.contains("render"))
        for (auto& [key, value] : row["render"].items()) {
            std::vector<double> v;
            for (const json& r : runs) v.push_back(r["render"].value(key, 0.0));
            value = MedianOf(v);
        }
    // Kept in their order, since the paired ratios match two rows by run index.
    row["runs"] = runs;
    return row;
}

// With one decimal, a median of 12.3 between 11.8 and 13 gives "12.3 (11.8-13.0)".
std::string Cell(const Spread& s, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f (%.*f-%.*f)", decimals, s.median, decimals, s.min, decimals, s.max);
    return text;
}

void PrintRow(const char* what, const json& row, int n) {
    if (!row.value("ok", false)) {
        std::printf("| %-26s | %6d | %-80s |\n", what, n, ("failed: " + row.value("error", std::string("?"))).c_str());
        return;
    }
    const json& range = row["range"];
    auto spread = [&](const char* key) {
        // Built empty and filled from the JSON, because the row already holds the finished median
        // and range.
        Spread s({});
        s.median = range[key]["median"], s.min = range[key]["min"], s.max = range[key]["max"];
        return s;
    };
    // Rows with a median below 10 ms get a third decimal, 4.127 as against 12.35; p95 and the
    // longest frame follow the same choice.
    const int decimals = row["frame"].value("median_ms", 0.0) < 10 ? 3 : 2;
    std::printf("| %-26s | %6d | %-24s | %-24s | %9.*f | %-20s | %8.1f |\n", what, n, Cell(spread("median_ms"), decimals).c_str(),
                Cell(spread("p95_ms"), decimals).c_str(), decimals, row["frame"].value("max_ms", 0.0), Cell(spread("peak_mib"), 1).c_str(),
                row.value("average_bullets", 0.0));
}

// Per-run ratios of two rows' medians (the runs are paired: same run, back to back).
Spread PairedRatio(const json& a, const json& b) {
    std::vector<double> v;
    const json& ra = a["runs"];
    const json& rb = b["runs"];
    // A run that failed on either side gives no ratio, but the index still keeps partners
    // together. Medians of 6 over 5 ms and then 9 over 6 ms give 1.2 and 1.5, so a slow moment
    // that hits both rows largely cancels out.
    for (std::size_t i = 0; i < ra.size() && i < rb.size(); ++i) {
        const double x = ra[i].value("ok", false) ? ra[i]["frame"].value("median_ms", 0.0) : 0;
        const double y = rb[i].value("ok", false) ? rb[i]["frame"].value("median_ms", 0.0) : 0;
        if (x > 0 && y > 0) v.push_back(x / y);
    }
    return Spread(v);
}

// 0 stands for a row without a usable figure; callers test for more than 0 before they divide.
double RowMedian(const json& row) { return row.value("ok", false) ? row["frame"].value("median_ms", 0.0) : 0.0; }

// (the row at 2,000 / the row at 500) / 4 in each run, paired; 1 is linear.
Spread PairedGrowth(const json& at500, const json& at2000) {
    std::vector<double> v;
    const json& a = at500["runs"];
    const json& b = at2000["runs"];
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const double x = a[i].value("ok", false) ? a[i]["frame"].value("median_ms", 0.0) : 0;
        const double y = b[i].value("ok", false) ? b[i]["frame"].value("median_ms", 0.0) : 0;
        // There are four times the bots, so 2 ms growing to 8 ms gives 1, and 2 ms growing to 6 ms
        // gives 0.75, better than linear.
        if (x > 0 && y > 0) v.push_back(y / x / 4.0);
    }
    return Spread(v);
}

}  // namespace

// `o` is captured by reference, so the caller's object must outlive both the parsing and the
// stored action.
void AddBenchCommand(CLI::App& app, BenchOptions& o) {
    CLI::App* bench = app.add_subcommand("bench", "Measure frame cost, boot time and memory of the whole game against the raw libraries.");
    bench->add_option("--bots", o.bots, "Live-bot counts of the headless runs (default 50, 500, 2000; 3000, 10000 in the large arena)")
        ->check(AtLeast(1));
    bench->add_option("--render-bots", o.renderBots, "One offscreen-rendered 540x960 run of this many bots instead of the rendered rows (0: none)")
        ->check(AtLeast(0));
    bench->add_option_function<std::vector<std::string>>(
              "--render",
              [&o](const std::vector<std::string>& rows) {
                  // A given list replaces the default rows and does not add to them. The
                  // ValidationError makes CLI11 report a bad row as a usage error of --render.
                  o.rendered.clear();
                  for (const std::string& text : rows) {
                      RenderedRow row;
                      if (!ParseRenderedRow(text, row)) throw CLI::ValidationError("--render", "'" + text + "' is not BOTS@WIDTHxHEIGHT (2000@540x960)");
                      o.rendered.push_back(row);
                  }
              },
              "Offscreen-rendered runs as BOTS@WIDTHxHEIGHT (default: 500@540x960 2000@540x960 500@1080x1920)");
    bench->add_flag("--rendered-only", o.renderedOnly, "Only the rendered runs: no headless or libraries-alone rows, no launch");
    bench->add_option("--screenshots", o.screenshots, "Write a PNG of each rendered run into this folder (one frame after the timed ones)");
    bench->add_option("--warmup", o.warmupFrames, "Untimed frames before measuring")->check(AtLeast(0));
    bench->add_option("--frames", o.frames, "Timed frames per scenario")->check(AtLeast(1));
    bench->add_option("--runs", o.runs, "Repetitions of the whole set of scenarios; figures are medians over them with their range (default 5)")
        ->check(AtLeast(1));
    bench->add_option("--arena", o.arena, "Arena of the headless rows: standard (the first arena) or large (a bench-only 100 x 100 m floor)")
        ->check(CLI::IsMember({"standard", "large"}));
    bench->add_flag("--quick", o.quick, "A short smoke run: 5 and 20 bots, 10 frames each, one run");
    bench->add_option("--out", o.out, "Also write the figures to this JSON file");
    // The process whose launch is timed: quorrin bench starts itself with it.
    bench->add_flag("--launch-probe", o.launchProbe)->group("");
    AddContentOption(*bench);
    // A value does not tell whether it was typed or is the default. RunBench changes the default
    // bots for the large arena and the default runs for --quick, so it needs to know.
    bench->callback([&o, bench] {
        o.botsGiven = bench->count("--bots") > 0;
        o.runsGiven = bench->count("--runs") > 0;
        ChosenCommand() = [&o] { return RunBench(o); };
    });
}

// Returns 1 when a scenario failed, when no launch reported its menu, or when the folder or the
// result file could not be written.
int RunBench(const BenchOptions& options) {
    // Comes first, because the launched process must print nothing ahead of its ready line.
    if (options.launchProbe) return RunLaunchProbe();
    BenchOptions o = options;
    const Bench::Arena arena = o.arena == "large" ? Bench::Arena::Large : Bench::Arena::Standard;
    // Only the default gives way to the large arena's counts. --quick comes afterwards and
    // replaces the bots in either case.
    if (arena == Bench::Arena::Large && !o.botsGiven) o.bots = {3000, 10000};
    if (o.quick) {
        o.bots = {5, 20};
        // Being positive, this turns into a single 540x960 row just below.
        o.renderBots = 5;
        o.warmupFrames = 10;
        o.frames = 10;
        if (!o.runsGiven) o.runs = 1;
    }
    // 0 removes the rendered rows and a positive count replaces them with one; a negative value
    // leaves the list as it is.
    if (o.renderBots == 0) o.rendered.clear();
    else if (o.renderBots > 0) o.rendered = {{o.renderBots, 540, 960}};
    // Without bot counts the headless and raw loops do nothing, and their lists in the report stay
    // empty.
    if (o.renderedOnly) o.bots.clear();
    // Done before measuring, so that an unusable folder ends the command at once and not after all
    // the runs.
    if (!o.screenshots.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.screenshots, ec);
        if (ec) {
            std::fprintf(stderr, "quorrin: cannot create %s: %s\n", o.screenshots.c_str(), ec.message().c_str());
            return 1;
        }
    }
    json report;
    report["machine"] = {{"cpu", CpuModel()}, {"cores_online", sysconf(_SC_NPROCESSORS_ONLN)}, {"build", Engine::Build::KindName()}};
    report["settings"] = {{"warmup_frames", o.warmupFrames}, {"frames", o.frames}, {"quick", o.quick}, {"runs", o.runs},
                          {"arena", Bench::ArenaName(arena)}};

    std::printf("Quorrin bench (%s build, %s): %s arena, %d warm-up and %d timed frames of 1/60 s per scenario, %d run%s\n", Engine::Build::KindName(),
                CpuModel().c_str(), Bench::ArenaName(arena), o.warmupFrames, o.frames, o.runs, o.runs == 1 ? "" : "s");
    std::printf("(figures: the median over the runs, the range in brackets; max ms: the longest frame of all runs)\n\n");

    // Every run measures every row once, back to back, so that the rows of one run share the
    // machine's state of the moment: ratios are taken run by run.
    std::map<int, std::vector<json>> gameRuns, rawRuns, crowdRuns;
    // Held by row index and not by bot count, since two rows may have the same bots at different
    // sizes, as 500@540x960 and 500@1080x1920 do.
    std::vector<std::vector<json>> renderedRuns(o.rendered.size());
    std::vector<double> launches;
    for (int run = 0; run < o.runs; ++run) {
        if (o.runs > 1) std::fprintf(stderr, "quorrin bench: run %d of %d\n", run + 1, o.runs);
        if (!o.renderedOnly) launches.push_back(LaunchRun());
        for (int n : o.bots) {
            json game = GameRun(n, nullptr, arena, o);
            // The raw run carries as many bullets as the game had in flight on average.
            const int bullets = std::max(1, static_cast<int>(game.value("average_bullets", 0.0) + 0.5));
            // Moved only now that the bullet count has been read from it.
            gameRuns[n].push_back(std::move(game));
            rawRuns[n].push_back(RawRun(n, bullets, true, arena, o));
            crowdRuns[n].push_back(RawRun(n, 0, false, arena, o));
        }
        for (std::size_t i = 0; i < o.rendered.size(); ++i) renderedRuns[i].push_back(GameRun(o.rendered[i].bots, &o.rendered[i], arena, o));
    }

    std::printf("| %-26s | %6s | %-24s | %-24s | %9s | %-20s | %8s |\n", "scenario", "bots", "median ms", "p95 ms", "max ms", "peak MiB",
                "bullets");
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(28, '-').c_str(), std::string(8, '-').c_str(), std::string(26, '-').c_str(),
                std::string(26, '-').c_str(), std::string(11, '-').c_str(), std::string(22, '-').c_str(), std::string(10, '-').c_str());
    report["game"] = json::array();
    report["raw"] = json::array();
    report["crowd"] = json::array();
    report["overhead"] = json::array();
    // Collects failures of the rows and of the launch, and becomes the exit code at the end.
    bool allRan = true;
    std::vector<double> boots;  // one per headless run
    std::map<int, json> game, raw, crowd;
    for (int n : o.bots) {
        game[n] = Summarise(gameRuns[n]);
        raw[n] = Summarise(rawRuns[n]);
        crowd[n] = Summarise(crowdRuns[n]);
        PrintRow("game, headless", game[n], n);
        PrintRow("nav + physics alone", raw[n], n);
        PrintRow("crowd alone", crowd[n], n);
        allRan = allRan && game[n].value("ok", false) && raw[n].value("ok", false) && crowd[n].value("ok", false);
        // Boots are taken from single runs, so a row that one run failed still gives the boot
        // times of its good ones.
        for (const json& r : gameRuns[n])
            if (r.value("ok", false)) boots.push_back(r.value("boot_ms", 0.0));
        // A failed row has the median 0. This test keeps it out of the division, and that bot
        // count gets no overhead entry.
        if (RowMedian(raw[n]) > 0 && RowMedian(game[n]) > 0) {
            // `ratio` divides the medians of the two rows; `paired` divides run by run and so also
            // has a range.
            json entry{{"bots", n}, {"ratio", RowMedian(game[n]) / RowMedian(raw[n])}, {"paired", PairedRatio(game[n], raw[n]).Json()}};
            if (RowMedian(crowd[n]) > 0) {
                entry["over_crowd"] = RowMedian(game[n]) / RowMedian(crowd[n]);
                entry["over_crowd_paired"] = PairedRatio(game[n], crowd[n]).Json();
            }
            // Only an entry that has a target is printed with one further down.
            if (n == 2000 && arena == Bench::Arena::Standard) entry["target"] = kOverheadTarget;
            report["overhead"].push_back(std::move(entry));
        }
    }
    for (int n : o.bots) {
        report["game"].push_back(game[n]);
        report["raw"].push_back(raw[n]);
        report["crowd"].push_back(crowd[n]);
    }
    std::vector<json> rendered;
    for (std::size_t i = 0; i < o.rendered.size(); ++i) {
        rendered.push_back(Summarise(renderedRuns[i]));
        const std::string what = "game, offscreen " + std::to_string(o.rendered[i].width) + "x" + std::to_string(o.rendered[i].height);
        PrintRow(what.c_str(), rendered.back(), o.rendered[i].bots);
        allRan = allRan && rendered.back().value("ok", false);
        report["game"].push_back(rendered.back());
    }
    if (!rendered.empty()) {
        // The main thread's time in a rendered frame that belongs to rendering, split between our
        // code and the driver; the rasteriser threads' CPU comes on top, beside the frame.
        std::printf("\nRendering on the main thread, ms per frame (medians over the runs of each run's average over its timed frames):\n\n");
        std::printf("| %-16s | %7s | %7s | %7s | %7s | %7s | %7s | %9s | %9s | %5s | %10s |\n", "bots @ size", "UI pass", "gather", "backend", "driver",
                    "waiting", "present", "other CPU", "triangles", "draws", "upload KiB");
        std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(18, '-').c_str(), std::string(9, '-').c_str(), std::string(9, '-').c_str(),
                    std::string(9, '-').c_str(), std::string(9, '-').c_str(), std::string(9, '-').c_str(), std::string(9, '-').c_str(),
                    std::string(11, '-').c_str(), std::string(11, '-').c_str(), std::string(7, '-').c_str(), std::string(12, '-').c_str());
        for (const json& row : rendered) PrintSplit(row);
        std::printf("\nUI pass, gather and backend are our code; driver is inside GL calls (Mesa's driver and its generated vertex code),\n"
                    "waiting the part of it spent waiting for the rasterisers to finish an earlier frame; other CPU is every other\n"
                    "thread of the process (Mesa's rasterisers), in CPU ms per frame.\n");
    }

    std::printf("\n");
    json targets = json::object();
    if (!boots.empty()) {
        const Spread boot(boots);
        std::printf("boot to the interactive menu, in the process, headless: median %.1f ms (%.1f-%.1f) over %zu boots (target <= %.0f ms)\n",
                    boot.median, boot.min, boot.max, boots.size(), kBootTargetMs);
        targets["boot_ms"] = {{"measured", boot.median}, {"range", boot.Json()}, {"runs", boots}, {"target", kBootTargetMs},
                              {"met", boot.median <= kBootTargetMs}};
    }
    // LaunchRun gives -1 for a launch without a ready line. Such launches are left out, and the
    // command fails only when none succeeded; with --rendered-only none was tried.
    std::vector<double> launched;
    for (double l : launches)
        if (l > 0) launched.push_back(l);
    if (!launched.empty()) {
        const Spread launch(launched);
        std::printf("launch of a fresh process to the interactive menu, headless: median %.1f ms (%.1f-%.1f) over %zu launches\n", launch.median,
                    launch.min, launch.max, launched.size());
        report["launch"] = {{"median_ms", launch.median}, {"range", launch.Json()}, {"runs", launched}};
    } else if (!o.renderedOnly) {
        std::printf("launch of a fresh process to the interactive menu: the launched process never reported its menu\n");
        allRan = false;
    }
    for (const json& row : report["overhead"]) {
        const int n = row["bots"].get<int>();
        std::printf("game over the libraries at %d bots: %.2fx, run by run %.2fx (%.2f-%.2f)", n, row["ratio"].get<double>(),
                    row["paired"]["median"].get<double>(), row["paired"]["min"].get<double>(), row["paired"]["max"].get<double>());
        if (row.contains("over_crowd")) std::printf("; over the crowd alone %.2fx", row["over_crowd"].get<double>());
        if (row.contains("target")) std::printf(" (target <= %.2fx)", row["target"].get<double>());
        std::printf("\n");
    }
    // count comes first, because reading a map with [] would add an empty row for a bot count that
    // did not run.
    if (game.count(500) && game.count(2000) && RowMedian(game[500]) > 0 && RowMedian(game[2000]) > 0 && RowMedian(raw[500]) > 0 &&
        RowMedian(raw[2000]) > 0) {
        // The same measure as PairedGrowth, but taken from the rows' medians; the paired figures
        // supply the range beside it.
        const double gameGrowth = RowMedian(game[2000]) / RowMedian(game[500]) / 4.0;
        const double rawGrowth = RowMedian(raw[2000]) / RowMedian(raw[500]) / 4.0;
        const Spread pairedGame = PairedGrowth(game[500], game[2000]), pairedRaw = PairedGrowth(raw[500], raw[2000]);
        // Above 1 the game's cost grows faster than that of the libraries: 0.9 against 0.6 gives
        // 1.5, over the target.
        const double relative = gameGrowth / rawGrowth;
        std::printf("growth 500 -> 2,000 bots: the game %.2f of linear (%.2f-%.2f), the libraries %.2f (%.2f-%.2f); the game's is %.2fx theirs "
                    "(target <= %.1fx)\n",
                    gameGrowth, pairedGame.min, pairedGame.max, rawGrowth, pairedRaw.min, pairedRaw.max, relative, kGrowthVsLibrariesTarget);
        targets["growth_500_to_2000_vs_linear"] = {{"measured", gameGrowth}, {"range", pairedGame.Json()}, {"target", 1.0}, {"met", gameGrowth <= 1.0}};
        targets["growth_500_to_2000_vs_libraries"] = {{"measured", relative}, {"game", gameGrowth}, {"libraries", rawGrowth},
                                                      {"target", kGrowthVsLibrariesTarget}, {"met", relative <= kGrowthVsLibrariesTarget}};
    }
    // The limit is for the standard arena, so 2,000 bots in the large one get no such entry.
    if (arena == Bench::Arena::Standard && game.count(2000) && RowMedian(game[2000]) > 0) {
        const double m = RowMedian(game[2000]);
        targets["frame_2000_headless_ms"] = {{"measured", m}, {"range", game[2000]["range"]["median_ms"]}, {"target", kFrame2000TargetMs},
                                             {"met", m <= kFrame2000TargetMs}};
        // Takes the ratio from the overhead list. When the raw row failed there is no entry in it
        // and therefore no target.
        for (const json& row : report["overhead"])
            if (row["bots"] == 2000)
                targets["overhead_2000"] = {{"measured", row["ratio"]}, {"paired", row["paired"]}, {"target", kOverheadTarget},
                                            {"met", row["ratio"].get<double>() <= kOverheadTarget}};
    }
    if (arena == Bench::Arena::Large && game.count(3000) && RowMedian(game[3000]) > 0) {
        const double m = RowMedian(game[3000]), p95 = game[3000]["frame"].value("p95_ms", 0.0);
        targets["frame_3000_large_ms"] = {{"measured", m}, {"p95_ms", p95}, {"target", kFrameBudgetMs}, {"p95_target", kFrame3000P95TargetMs},
                                          {"met", m <= kFrameBudgetMs && p95 <= kFrame3000P95TargetMs}};
    }
    // The worst figures count here: the largest peak and the longest frame of all runs. `ok` is
    // tested because only a successful row has a range.
    if (arena == Bench::Arena::Large && game.count(10000) && game[10000].value("ok", false)) {
        const double peak = game[10000]["range"]["peak_mib"]["max"].get<double>();
        const double longest = game[10000]["frame"].value("max_ms", 0.0);
        targets["memory_10000_large"] = {{"peak_mib", peak}, {"max_frame_ms", longest}, {"peak_target_mib", kPeak10000TargetMiB},
                                         {"max_frame_target_ms", kMaxFrame10000TargetMs},
                                         {"met", peak <= kPeak10000TargetMiB && longest <= kMaxFrame10000TargetMs}};
        std::printf("10,000 bots: peak memory %.1f MiB at most (target <= %.0f MiB), longest frame after warm-up %.1f ms (target <= %.0f ms)\n", peak,
                    kPeak10000TargetMiB, longest, kMaxFrame10000TargetMs);
    }
    for (const json& g : rendered)
        if (g.value("ok", false))
            targets["frame_rendered_ms"] = {{"bots", g["bots"]}, {"measured", RowMedian(g)}, {"target", kFrameBudgetMs}, {"met", RowMedian(g) <= kFrameBudgetMs}};
    // The rendered targets, each for the row of its bots and size when that row ran.
    struct RenderedTarget {
        const char* name;
        int bots, width, height;
        const char* figure;  // "median", "p95" or "peak"
        // In ms, or in MiB when the figure is "peak".
        double target;
    };
    const RenderedTarget renderedTargets[] = {
        {"rendered_2000_540x960_median_ms", 2000, 540, 960, "median", kFrameBudgetMs},
        {"rendered_2000_540x960_p95_ms", 2000, 540, 960, "p95", kRenderedP95TargetMs},
        {"rendered_500_540x960_median_ms", 500, 540, 960, "median", kFrameBudgetMs},
        {"rendered_500_540x960_p95_ms", 500, 540, 960, "p95", kFrameBudgetMs},
        {"rendered_500_1080x1920_median_ms", 500, 1080, 1920, "median", kFrameBudgetMs},
        {"rendered_500_1080x1920_peak_mib", 500, 1080, 1920, "peak", kRenderedPeakTargetMiB},
    };
    for (const RenderedTarget& t : renderedTargets)
        for (const json& g : rendered) {
            // Rows are matched by bots and size and not by position, since --render can name
            // others in another order. A target whose row did not run or failed is neither printed
            // nor reported.
            if (!g.value("ok", false) || g.value("bots", 0) != t.bots || g.value("width", 0) != t.width || g.value("height", 0) != t.height) continue;
            // A std::string, so that == compares the text and not two pointers.
            const std::string figure = t.figure;
            // In a summarised row peak_rss_kb is the median over the runs, so this peak is judged
            // more mildly than the one at 10,000 bots.
            const double measured = figure == "peak" ? g.value("peak_rss_kb", 0L) / 1024.0
                                    : figure == "p95" ? g["frame"].value("p95_ms", 0.0)
                                                      : RowMedian(g);
            targets[t.name] = {{"measured", measured}, {"target", t.target}, {"met", measured <= t.target}};
            std::printf("%d bots rendered at %dx%d, %s: %.1f %s (target <= %.1f)\n", t.bots, t.width, t.height, t.figure, measured,
                        figure == "peak" ? "MiB" : "ms", t.target);
        }
    report["targets"] = targets;

    // Written even when a scenario failed; its row then carries the error and the single runs.
    if (!o.out.empty()) {
        std::ofstream out(o.out, std::ios::trunc);
        out << report.dump(2) << '\n';
        if (!out) {
            std::fprintf(stderr, "quorrin: cannot write %s\n", o.out.c_str());
            return 1;
        }
    }
    return allRan ? 0 : 1;
}

}  // namespace Quorrin::Cli
