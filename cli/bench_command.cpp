#include "cli/bench_command.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/game/scenarios/game_round_scenario.h"
#include "bench/game/scenarios/raw_libraries_scenario.h"
#include "cli/command.h"
#include "engine/core/build.h"

namespace Quorrin::Cli {
namespace {

using nlohmann::json;

constexpr double kFrameBudgetMs = 16.7;
constexpr double kOverheadTarget = 1.5;
constexpr double kBootTargetMs = 150;
constexpr double kRenderedP95TargetMs = 25;     // 2,000 bots at 540x960
constexpr double kRenderedPeakTargetMiB = 400;  // 500 bots at 1080x1920

json StatsJson(const Bench::FrameStats& f) {
    return {{"frames", f.frames}, {"median_ms", f.medianMs}, {"p95_ms", f.p95Ms}, {"mean_ms", f.meanMs}, {"max_ms", f.maxMs}};
}

// Runs `work` in a child process and returns what it printed as JSON, with the child's peak RSS.
// A crash or bad output comes back as {"ok": false, "error": ...}.
json InChild(const std::function<json()>& work) {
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
            result = work();
        } catch (const std::exception& e) {
            result = {{"ok", false}, {"error", e.what()}};
        }
        result["peak_rss_kb"] = Bench::PeakRssKb();
        const std::string text = result.dump();
        std::size_t written = 0;
        while (written < text.size()) {
            const ssize_t n = write(fds[1], text.data() + written, text.size() - written);
            if (n <= 0) break;
            written += static_cast<std::size_t>(n);
        }
        close(fds[1]);
        _exit(0);  // no static destructors: the parent owns the process's state
    }
    close(fds[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || text.empty())
        return {{"ok", false}, {"error", WIFSIGNALED(status) ? "the run died of signal " + std::to_string(WTERMSIG(status)) : "the run printed nothing"}};
    json parsed = json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return {{"ok", false}, {"error", "unreadable result"}};
    return parsed;
}

json SplitJson(const Bench::RenderSplit& r) {
    return {{"ui_pass_ms", r.uiPassMs},   {"gather_ms", r.gatherMs},   {"backend_ms", r.backendMs},
            {"driver_ms", r.driverMs},    {"wait_ms", r.waitMs},       {"present_ms", r.presentMs}, {"other_threads_cpu_ms", r.otherThreadsCpuMs},
            {"triangles", r.triangles},   {"draw_calls", r.drawCalls}, {"upload_kib", r.uploadKiB}};
}

// `row` null: a headless run.
json GameRun(int bots, const RenderedRow* row, const BenchOptions& o) {
    const bool rendered = row != nullptr;
    const RenderedRow size = row ? *row : RenderedRow{};
    return InChild([=] {
        Bench::GameRoundSettings s;
        s.bots = bots, s.rendered = rendered, s.warmupFrames = o.warmupFrames, s.frames = o.frames;
        s.width = size.width, s.height = size.height;
        if (rendered && !o.screenshots.empty())
            s.screenshot = o.screenshots + "/bench-" + std::to_string(bots) + "-" + std::to_string(size.width) + "x" + std::to_string(size.height) + ".png";
        const Bench::GameRoundResult r = Bench::RunGameRound(s);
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
    if (std::sscanf(text.c_str(), "%d@%dx%d%c", &bots, &w, &h, &tail) != 3) return false;
    if (bots <= 0 || w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
    row = {bots, w, h};
    return true;
}

void PrintSplit(const json& run) {
    if (!run.value("ok", false) || !run.contains("render")) return;
    const json& r = run["render"];
    const std::string what = std::to_string(run.value("bots", 0)) + " @ " + std::to_string(run.value("width", 0)) + "x" + std::to_string(run.value("height", 0));
    std::printf("| %-16s | %7.2f | %7.2f | %7.2f | %7.2f | %7.2f | %7.2f | %9.2f | %9.0f | %5.0f | %10.0f |\n", what.c_str(), r.value("ui_pass_ms", 0.0),
                r.value("gather_ms", 0.0), r.value("backend_ms", 0.0), r.value("driver_ms", 0.0), r.value("wait_ms", 0.0), r.value("present_ms", 0.0),
                r.value("other_threads_cpu_ms", 0.0), r.value("triangles", 0.0), r.value("draw_calls", 0.0), r.value("upload_kib", 0.0));
}

json RawRun(int agents, int bullets, const BenchOptions& o) {
    return InChild([=] {
        Bench::RawLibrariesSettings s;
        s.agents = agents, s.bullets = bullets, s.warmupFrames = o.warmupFrames, s.frames = o.frames;
        const Bench::RawLibrariesResult r = Bench::RunRawLibraries(s);
        return json{{"agents", agents}, {"bullets", bullets}, {"ok", true}, {"frame", StatsJson(r.frame)},
                    {"hits", r.hits}, {"average_bullets", r.averageBullets}};
    });
}

std::string CpuModel() {
    std::ifstream in("/proc/cpuinfo");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("model name", 0) == 0) {
            const auto colon = line.find(':');
            if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
        }
    return "unknown";
}

double Median(const json& run) { return run.value("ok", false) ? run["frame"].value("median_ms", 0.0) : 0.0; }

void PrintRow(const char* what, const json& run, int n) {
    const double mb = run.value("peak_rss_kb", 0L) / 1024.0;
    if (!run.value("ok", false)) {
        std::printf("| %-26s | %6d | %-42s |\n", what, n, ("failed: " + run.value("error", std::string("?"))).c_str());
        return;
    }
    const json& f = run["frame"];
    std::printf("| %-26s | %6d | %9.3f | %9.3f | %9.1f | %8.1f |\n", what, n, f.value("median_ms", 0.0), f.value("p95_ms", 0.0), mb,
                run.value("average_bullets", 0.0));
}

}  // namespace

void AddBenchCommand(CLI::App& app, BenchOptions& o) {
    CLI::App* bench = app.add_subcommand("bench", "Measure frame cost, boot time and memory of the whole game against the raw libraries.");
    bench->add_option("--bots", o.bots, "Live-bot counts of the headless runs")->check(AtLeast(1));
    bench->add_option("--render-bots", o.renderBots, "One offscreen-rendered 540x960 run of this many bots instead of the rendered rows (0: none)")
        ->check(AtLeast(0));
    bench->add_option_function<std::vector<std::string>>(
              "--render",
              [&o](const std::vector<std::string>& rows) {
                  o.rendered.clear();
                  for (const std::string& text : rows) {
                      RenderedRow row;
                      if (!ParseRenderedRow(text, row)) throw CLI::ValidationError("--render", "'" + text + "' is not BOTS@WIDTHxHEIGHT (2000@540x960)");
                      o.rendered.push_back(row);
                  }
              },
              "Offscreen-rendered runs as BOTS@WIDTHxHEIGHT (default: 500@540x960 2000@540x960 500@1080x1920)");
    bench->add_flag("--rendered-only", o.renderedOnly, "Only the rendered runs: no headless or libraries-alone rows");
    bench->add_option("--screenshots", o.screenshots, "Write a PNG of each rendered run into this folder (one frame after the timed ones)");
    bench->add_option("--warmup", o.warmupFrames, "Untimed frames before measuring")->check(AtLeast(0));
    bench->add_option("--frames", o.frames, "Timed frames per scenario")->check(AtLeast(1));
    bench->add_flag("--quick", o.quick, "A short smoke run: 5 and 20 bots, 10 frames each");
    bench->add_option("--out", o.out, "Also write the figures to this JSON file");
    AddContentOption(*bench);
    bench->callback([&o] { ChosenCommand() = [&o] { return RunBench(o); }; });
}

int RunBench(const BenchOptions& options) {
    BenchOptions o = options;
    if (o.quick) {
        o.bots = {5, 20};
        o.renderBots = 5;
        o.warmupFrames = 10;
        o.frames = 10;
    }
    if (o.renderBots == 0) o.rendered.clear();
    else if (o.renderBots > 0) o.rendered = {{o.renderBots, 540, 960}};
    if (o.renderedOnly) o.bots.clear();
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
    report["settings"] = {{"warmup_frames", o.warmupFrames}, {"frames", o.frames}, {"quick", o.quick}};
    report["game"] = json::array();
    report["raw"] = json::array();
    report["overhead"] = json::array();
    bool allRan = true;

    std::printf("Quorrin bench (%s build, %s): %d warm-up and %d timed frames of 1/60 s per scenario\n\n", Engine::Build::KindName(),
                CpuModel().c_str(), o.warmupFrames, o.frames);
    std::printf("| %-26s | %6s | %9s | %9s | %9s | %8s |\n", "scenario", "bots", "median ms", "p95 ms", "peak MiB", "bullets");
    std::printf("|%s|%s|%s|%s|%s|%s|\n", std::string(28, '-').c_str(), std::string(8, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str(), std::string(11, '-').c_str(), std::string(10, '-').c_str());
    std::vector<double> boots;  // one per headless run
    std::optional<double> median500, median2000;
    for (int n : o.bots) {
        json game = GameRun(n, nullptr, o);
        PrintRow("game, headless", game, n);
        // The raw run carries as many bullets as the game had in flight on average.
        const int bullets = std::max(1, static_cast<int>(game.value("average_bullets", 0.0) + 0.5));
        json raw = RawRun(n, bullets, o);
        PrintRow("nav + physics alone", raw, n);
        allRan = allRan && game.value("ok", false) && raw.value("ok", false);
        if (game.value("ok", false)) {
            boots.push_back(game.value("boot_ms", 0.0));
            if (n == 500) median500 = Median(game);
            if (n == 2000) median2000 = Median(game);
        }
        if (Median(raw) > 0 && Median(game) > 0)
            report["overhead"].push_back({{"bots", n}, {"ratio", Median(game) / Median(raw)}, {"target", kOverheadTarget}});
        report["game"].push_back(std::move(game));
        report["raw"].push_back(std::move(raw));
    }
    std::vector<json> renderedRuns;
    for (const RenderedRow& row : o.rendered) {
        json rendered = GameRun(row.bots, &row, o);
        const std::string what = "game, offscreen " + std::to_string(row.width) + "x" + std::to_string(row.height);
        PrintRow(what.c_str(), rendered, row.bots);
        allRan = allRan && rendered.value("ok", false);
        renderedRuns.push_back(rendered);
        report["game"].push_back(std::move(rendered));
    }
    if (!renderedRuns.empty()) {
        // The main thread's time in a rendered frame that belongs to rendering, split between our
        // code and the driver; the rasteriser threads' CPU comes on top, beside the frame.
        std::printf("\nRendering on the main thread, ms per frame (averages over the timed frames):\n\n");
        std::printf("| %-16s | %7s | %7s | %7s | %7s | %7s | %7s | %9s | %9s | %5s | %10s |\n", "bots @ size", "UI pass", "gather", "backend", "driver",
                    "waiting", "present", "other CPU", "triangles", "draws", "upload KiB");
        std::printf("|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|%s|\n", std::string(18, '-').c_str(), std::string(9, '-').c_str(), std::string(9, '-').c_str(),
                    std::string(9, '-').c_str(), std::string(9, '-').c_str(), std::string(9, '-').c_str(), std::string(9, '-').c_str(),
                    std::string(11, '-').c_str(), std::string(11, '-').c_str(), std::string(7, '-').c_str(), std::string(12, '-').c_str());
        for (const json& run : renderedRuns) PrintSplit(run);
        std::printf("\nUI pass, gather and backend are our code; driver is inside GL calls (Mesa's driver and its generated vertex code),\n"
                    "waiting the part of it spent waiting for the rasterisers to finish an earlier frame; other CPU is every other\n"
                    "thread of the process (Mesa's rasterisers), in CPU ms per frame.\n");
    }

    std::printf("\n");
    json targets = json::object();
    if (!boots.empty()) {
        // Each headless run boots once in a fresh process; the median spares the figure the first,
        // colder run.
        std::vector<double> sorted = boots;
        std::sort(sorted.begin(), sorted.end());
        const double median = sorted[sorted.size() / 2];
        std::string each;
        for (double b : boots) each += (each.empty() ? "" : ", ") + std::to_string(static_cast<int>(b + 0.5));
        std::printf("boot to the interactive menu, headless: median %.1f ms of %zu runs (each: %s ms; target <= %.0f ms)\n", median, boots.size(),
                    each.c_str(), kBootTargetMs);
        targets["boot_ms"] = {{"measured", median}, {"runs", boots}, {"target", kBootTargetMs}, {"met", median <= kBootTargetMs}};
    }
    for (const json& row : report["overhead"])
        std::printf("game overhead over the libraries at %d bots: %.2fx (target <= %.1fx)\n", row["bots"].get<int>(), row["ratio"].get<double>(),
                    kOverheadTarget);
    if (median500 && median2000 && *median500 > 0) {
        const double growth = (*median2000 / *median500) / 4.0;
        std::printf("growth 500 -> 2,000 bots: %.2f of linear (target <= 1)\n", growth);
        targets["growth_500_to_2000_vs_linear"] = {{"measured", growth}, {"target", 1.0}, {"met", growth <= 1.0}};
    }
    if (median2000) targets["frame_2000_headless_ms"] = {{"measured", *median2000}, {"target", kFrameBudgetMs}, {"met", *median2000 <= kFrameBudgetMs}};
    for (const json& g : renderedRuns)
        if (g.value("ok", false))
            targets["frame_rendered_ms"] = {{"bots", g["bots"]}, {"measured", Median(g)}, {"target", kFrameBudgetMs}, {"met", Median(g) <= kFrameBudgetMs}};
    // The rendered targets, each for the row of its bots and size when that row ran.
    struct RenderedTarget {
        const char* name;
        int bots, width, height;
        const char* figure;  // "median", "p95" or "peak"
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
        for (const json& g : renderedRuns) {
            if (!g.value("ok", false) || g.value("bots", 0) != t.bots || g.value("width", 0) != t.width || g.value("height", 0) != t.height) continue;
            const std::string figure = t.figure;
            const double measured = figure == "peak" ? g.value("peak_rss_kb", 0L) / 1024.0
                                    : figure == "p95" ? g["frame"].value("p95_ms", 0.0)
                                                      : Median(g);
            targets[t.name] = {{"measured", measured}, {"target", t.target}, {"met", measured <= t.target}};
            std::printf("%d bots rendered at %dx%d, %s: %.1f %s (target <= %.1f)\n", t.bots, t.width, t.height, t.figure, measured,
                        figure == "peak" ? "MiB" : "ms", t.target);
        }
    report["targets"] = targets;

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
