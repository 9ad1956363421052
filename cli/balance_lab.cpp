/*
 * Runs autoplay many times in separate processes and turns what they print into rounds.csv,
 * waves.csv and a sweep.txt that describes the run. A sweep expands its options into a fixed job
 * list, keeps its slice of it, hands the command lines to a process pool and collects the rows by
 * job index. Merge compares the sweep.txt of the slices, then sorts their rows back into the order
 * of an unsharded sweep. Charts follow a whole sweep or a merge unless switched off, and can be
 * drawn alone. The command line fills static option structs that the stored actions read
 * afterwards.
 */
#include "cli/balance_lab.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "cli/autoplay.h"
#include "cli/balance_charts.h"
#include "cli/command.h"
#include "cli/worker_pool.h"
#include "engine/assets/content_hash.h"
#include "engine/assets/content_root.h"
#include "engine/core/build.h"
#include "engine/core/errors.h"
#include "engine/core/hash.h"

namespace Quorrin::Cli {
namespace {

namespace fs = std::filesystem;

// The limits of the fields (at least one seed, known policies and speeds) are enforced by the
// option checks in AddBalanceCommand. The shard text is the exception: RunSweep parses it.
struct SweepOptions {
    int seeds = 100;
    long firstSeed = 1;
    std::vector<std::string> policies{"cheapest", "attack", "defence"};
    // Kept as text, because the spelling goes unchanged into the worker's command line and
    // sweep.txt, and merge finds a row's speed by comparing strings.
    std::vector<std::string> speeds{"1"};
    std::vector<int> levels;  ///< empty: every level of the content
    int rounds = 1;
    int jobs = 0;             ///< 0: one per core
    std::string shard;        ///< "I/N"
    std::string out = "balance-sweep";
    bool noCharts = false;
};

// The folders may come in any order; RunMerge takes each one's shard number from its sweep.txt.
struct MergeOptions {
    std::vector<std::string> shards;
    std::string out = "balance-sweep";
    bool noCharts = false;
};

// One autoplay run of the sweep.
struct Job {
    int level;
    std::string policy, speed;
    long seed;
};

// The levels the content ships: the entries of its level list.
int ContentLevels() {
    const std::string file = Engine::ContentRoot::FileOf("configs/LevelsConfig.json");
    std::ifstream in(file);
    if (!in) throw Engine::Error("cannot read " + file + " to count the levels (give them with --levels)");
    // Parsing is told not to throw, so malformed JSON arrives as a discarded value and gets the
    // same message as an absent list, with --levels as the way round it.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.contains("fields") || !j["fields"].contains("Levels") || !j["fields"]["Levels"].is_array())
        throw Engine::Error(file + " has no level list to count (give the levels with --levels)");
    return static_cast<int>(j["fields"]["Levels"].size());
}

// An empty `out` marks the first item, so no separator leads: {"a", "b"} gives "a,b" and an empty
// list gives "".
std::string Joined(const std::vector<std::string>& v, const char* separator = ",") {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : separator) + s;
    return out;
}

// Merge compares this text, newline included, with the start of each shard's file, so sweep and
// merge must both build it here.
std::string Header(const std::vector<std::string>& columns) { return Joined(columns) + "\n"; }

// What a sweep ran, beside its rows; merge compares everything but the shard lines.
std::string Description(const SweepOptions& o, const std::vector<int>& levels, int shard, int shards, std::size_t jobs) {
    std::vector<std::string> levelText;
    for (int l : levels) levelText.push_back(std::to_string(l));
    // Each line after the title is a key, a space and a value, which merge relies on when it reads
    // the file back. The seed range is inclusive: 100 seeds from 1 are written as 1-100. The
    // content hash keeps slices that ran on different content from being merged.
    return fmt::format("quorrin balance sweep\nversion {}\ncontent {}\nlevels {}\npolicies {}\nspeeds {}\nseeds {}-{}\nrounds {}\nshard {}/{}\njobs {}\n",
                       Engine::Build::Version(), Engine::HexDigits(Engine::HashContentFolder(Engine::ContentRoot::Get())), Joined(levelText),
                       Joined(o.policies), Joined(o.speeds), o.firstSeed, o.firstSeed + o.seeds - 1, o.rounds, shard, shards, jobs);
}

// Rounds to the nearest second and shows hours only from 3600 s on: 75.4 gives 1:15 and 3725 gives
// 1:02:05.
std::string Clock(double seconds) {
    const long s = static_cast<long>(seconds + 0.5);
    return s >= 3600 ? fmt::format("{}:{:02}:{:02}", s / 3600, s / 60 % 60, s % 60) : fmt::format("{}:{:02}", s / 60, s % 60);
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed open also leaves the stream in a failed state, so this one test covers it together
    // with a failed insertion.
    if (!out) throw Engine::Error("cannot write " + file.string());
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Engine::Error("cannot read " + file.string());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// After the CSV is written: the charts, or why there are none. The sweep still succeeded.
void Charts(const std::string& out, bool skip) {
    if (skip) return;
    // A result that is not drawn is only reported, while an exception, as for unreadable rows,
    // reaches the caller's catch and fails the command.
    const ChartsOutcome c = DrawCharts(out);
    if (c.drawn) std::printf("charts: %s/charts/{waves_survived,money,gems,wave_time}.png\n", out.c_str());
    else std::fprintf(stderr, "quorrin balance: %s\n", c.message.c_str());
}

// A failed run does not end the sweep: its message is kept for the end, the files are still
// written from the rows that arrived, and the exit code becomes kExitFailed.
int RunSweep(SweepOptions o) {
    try {
        int shard = 0, shards = 1;
        if (!o.shard.empty()) {
            char slash = 0;
            std::istringstream in(o.shard);
            // The whole text must match. Reaching the end right after the second number rules out
            // trailing characters, so 0/4 passes while 4/4, 1-4 and 1/4x get the usage exit code.
            if (!(in >> shard >> slash >> shards) || slash != '/' || !in.eof() || shards < 1 || shard < 0 || shard >= shards) {
                std::fprintf(stderr, "quorrin: --shard takes I/N with 0 <= I < N (the slice I of N), not %s\n", o.shard.c_str());
                return kExitUsage;
            }
        }
        std::vector<int> levels = o.levels;
        // Levels count from 1, so a content list of three entries gives 1, 2 and 3.
        if (levels.empty())
            for (int l = 1, n = ContentLevels(); l <= n; ++l) levels.push_back(l);
        // The jobs in one fixed order; the rows come out in it whatever order the workers finish in.
        std::vector<Job> all;
        // The level changes slowest and the seed fastest. RunMerge sorts by the same precedence,
        // so a change of this nesting needs the same change in its sort key. Shards pick by index,
        // so each of them must build the identical list.
        for (int level : levels)
            for (const std::string& policy : o.policies)
                for (const std::string& speed : o.speeds)
                    for (long seed = o.firstSeed; seed < o.firstSeed + o.seeds; ++seed) all.push_back({level, policy, speed, seed});
        std::vector<Job> jobs;
        // With three shards, shard 1 gets the jobs 1, 4, 7 and so on. The slices differ by at most
        // one run and together hold each job once.
        for (std::size_t i = 0; i < all.size(); ++i)
            if (static_cast<int>(i % static_cast<std::size_t>(shards)) == shard) jobs.push_back(all[i]);

        const std::string self = SelfExecutable();
        if (self.empty()) throw Engine::Error("cannot find this program's own file (/proc/self/exe) to start the workers");
        const std::string content = Engine::ContentRoot::Get();
        std::vector<std::vector<std::string>> commands;
        // commands[i] belongs to jobs[i]; the callback below uses that index for the rows and for
        // the failure text.
        for (const Job& j : jobs)
            commands.push_back({"play", "--headless", "--autoplay", "--csv", "--quiet", "--content", content, "--seed", std::to_string(j.seed),
                                "--policy", j.policy, "--speed", j.speed, "--level", std::to_string(j.level), "--rounds", std::to_string(o.rounds)});
        // hardware_concurrency returns 0 when it cannot tell the number of cores, so one worker is
        // the least.
        const int parallel = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        fs::create_directories(o.out);

        // One slot per job: a finishing run writes only to its own index, and the slots are joined
        // in order afterwards.
        std::vector<std::string> roundRows(jobs.size()), waveRows(jobs.size());
        std::vector<std::string> failures;
        // The progress line redraws itself with a carriage return and an erase code, which would
        // litter a log file, so it appears only on a terminal.
        const bool terminal = ::isatty(STDERR_FILENO) == 1;
        const auto start = std::chrono::steady_clock::now();
        std::size_t finished = 0;
        // The counter, the slots and the failure list are changed without a lock, so this callback
        // must not be entered by two threads at once.
        RunProcesses(self, commands, parallel, [&](std::size_t i, ProcessResult& r) {
            ++finished;
            if (r.exitCode != 0) {
                std::string err = r.err;
                while (!err.empty() && err.back() == '\n') err.pop_back();
                // Holds the arguments of the run, so that it can be started again by hand.
                failures.push_back(fmt::format("{} (exit {}): {}", Joined(commands[i], " "), r.exitCode, err.empty() ? "no message" : err));
            }
            std::istringstream in(r.out);
            // Both kinds of row share the worker's stdout. The prefix chooses the file and is cut
            // off, and lines with neither prefix are ignored. Rows that a failed run printed
            // before it ended are kept.
            for (std::string line; std::getline(in, line);) {
                if (line.rfind("round,", 0) == 0) roundRows[i] += line.substr(6) + "\n";
                else if (line.rfind("wave,", 0) == 0) waveRows[i] += line.substr(5) + "\n";
            }
            if (terminal) {
                const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                // The average time per finished run times the runs left: 20 s for 10 of 40 runs
                // leaves about 60 s. The elapsed time already reflects the parallel workers.
                const double left = elapsed / static_cast<double>(finished) * static_cast<double>(jobs.size() - finished);
                std::fprintf(stderr, "\r\x1b[Ksweep: %zu/%zu runs (%d%%), %s elapsed, about %s left, %d workers", finished, jobs.size(),
                             static_cast<int>(100 * finished / std::max<std::size_t>(1, jobs.size())), Clock(elapsed).c_str(), Clock(left).c_str(), parallel);
                std::fflush(stderr);
            }
        });
        if (terminal) std::fprintf(stderr, "\n");
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        std::string rounds = Header(RoundColumns()), waves = Header(WaveColumns());
        std::size_t roundCount = 0;
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            rounds += roundRows[i];
            waves += waveRows[i];
            // Counts lines and not jobs, since a run of several rounds adds several rows.
            roundCount += static_cast<std::size_t>(std::count(roundRows[i].begin(), roundRows[i].end(), '\n'));
        }
        WriteText(fs::path(o.out) / "rounds.csv", rounds);
        WriteText(fs::path(o.out) / "waves.csv", waves);
        WriteText(fs::path(o.out) / "sweep.txt", Description(o, levels, shard, shards, jobs.size()));
        std::printf("balance sweep: %zu runs, %zu rounds in %.1f s on %d worker%s -> %s/rounds.csv, %s/waves.csv\n", jobs.size(), roundCount,
                    wall, parallel, parallel == 1 ? "" : "s", o.out.c_str(), o.out.c_str());
        for (const std::string& f : failures) std::fprintf(stderr, "quorrin balance: a run failed: %s\n", f.c_str());
        // One slice holds only some of the runs, so its medians would not be those of the sweep;
        // charts wait for the merge.
        if (shards == 1) Charts(o.out, o.noCharts);
        else std::printf("shard %d/%d: put the shards together with `quorrin balance merge --out DIR SHARD_FOLDERS...`\n", shard, shards);
        return failures.empty() ? kExitOk : kExitFailed;
    } catch (const std::exception& e) {
        ReportFailure(e.what());
        return kExitFailed;
    }
}

// The lines of a sweep description other than the shard's own.
std::string Sweep(const std::string& description, int& shard, int& shards) {
    std::istringstream in(description);
    std::string out;
    shard = -1, shards = 0;
    // The jobs count can differ by one between slices, so it is dropped along with the shard line.
    // What remains must be identical for a merge.
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("shard ", 0) == 0) std::sscanf(line.c_str(), "shard %d/%d", &shard, &shards);
        else if (line.rfind("jobs ", 0) != 0) out += line + "\n";
    }
    return out;
}

// Body rows (after the header) of a CSV file; throws when its header is not `header`.
std::string Rows(const fs::path& file, const std::string& header) {
    const std::string text = ReadText(file);
    // `header` ends in its newline, so a file with additional columns is refused as well; the
    // message leaves the newline out.
    if (text.rfind(header, 0) != 0) throw Engine::Error(file.string() + " does not start with the sweep's columns (" + header.substr(0, header.size() - 1) + ")");
    return text.substr(header.size());
}

// A set of folders that is mixed, doubled or incomplete is refused before anything is written.
int RunMerge(const MergeOptions& o) {
    try {
        std::string sweep;
        std::map<int, std::string> byShard;  // shard -> folder
        int shards = 0;
        for (const std::string& folder : o.shards) {
            int shard = 0, of = 0;
            const std::string s = Sweep(ReadText(fs::path(folder) / "sweep.txt"), shard, of);
            // The first folder sets the description and the shard count that the others have to
            // match.
            if (sweep.empty()) sweep = s, shards = of;
            else if (s != sweep || of != shards)
                throw Engine::Error(folder + " holds a slice of another sweep than " + o.shards.front() + " (their sweep.txt differ)");
            // emplace leaves the existing entry alone when the number is taken, so byShard[shard]
            // still names the earlier folder for the message.
            if (!byShard.emplace(shard, folder).second) throw Engine::Error(folder + " and " + byShard[shard] + " are both shard " + std::to_string(shard));
        }
        std::vector<std::string> missing;
        // Shards count from 0: with four of them and the folders of 0, 1 and 3, this reports 2.
        for (int i = 0; i < shards; ++i)
            if (!byShard.count(i)) missing.push_back(std::to_string(i));
        if (!missing.empty())
            throw Engine::Error(fmt::format("the sweep has {} shards and {} missing: {}", shards, missing.size() == 1 ? "this one is" : "these are",
                                            Joined(missing, ", ")));
        // Back into the sweep's order: level, then policy and speed as the sweep listed them, seed,
        // round (and wave), as an unsharded sweep writes them.
        auto listed = [&sweep](const char* what) {
            // Reads the values of one key back in the sweep's order: the line `policies
            // cheapest,attack` gives two items.
            std::istringstream in(sweep);
            std::vector<std::string> out;
            for (std::string line; std::getline(in, line);)
                if (line.rfind(std::string(what) + " ", 0) == 0) {
                    std::istringstream items(line.substr(std::strlen(what) + 1));
                    for (std::string item; std::getline(items, item, ',');) out.push_back(item);
                }
            return out;
        };
        const std::vector<std::string> policies = listed("policies"), speeds = listed("speeds");
        // An item that is not in the list gets the list's length and so sorts after the listed
        // ones.
        auto position = [](const std::vector<std::string>& list, const std::string& item) {
            return static_cast<long>(std::find(list.begin(), list.end(), item) - list.begin());
        };
        // Gathers one kind of file from all shards and returns it as a single text: one header,
        // then the rows sorted by their first cells.
        auto deal = [&](const char* name, const std::string& header, bool byWave) {
            std::vector<std::pair<std::array<long, 6>, std::string>> rows;
            for (const auto& [shard, folder] : byShard) {
                std::istringstream in(Rows(fs::path(folder) / name, header));
                for (std::string line; std::getline(in, line);) {
                    if (line.empty()) continue;
                    std::vector<std::string> cells;
                    std::istringstream row(line);
                    // Six cells are enough for the key; the line itself is kept whole and written
                    // back unchanged.
                    for (std::string cell; cells.size() < 6 && std::getline(row, cell, ',');) cells.push_back(cell);
                    if (cells.size() < 6) throw Engine::Error(folder + "/" + name + ": a row with too few cells: " + line);
                    // Policy and speed are ranked by their place in the sweep's lists: by name,
                    // attack would come before cheapest, although the default sweep runs cheapest
                    // first. Round rows have no wave, so their last key is 0. A cell that is not a
                    // number makes stol throw, which fails the merge.
                    rows.push_back({{std::stol(cells[0]), position(policies, cells[1]), position(speeds, cells[2]), std::stol(cells[3]),
                                     std::stol(cells[4]), byWave ? std::stol(cells[5]) : 0},
                                    line});
                }
            }
            // Arrays compare element by element, which gives the level the highest precedence;
            // rows with equal keys stay in the order they were read.
            std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
            std::string out = header;
            for (const auto& [key, line] : rows) out += line + "\n";
            return out;
        };
        const std::string roundHeader = Header(RoundColumns()), waveHeader = Header(WaveColumns());
        fs::create_directories(o.out);
        // Kept in a variable because the closing message counts its rows, less one for the header.
        const std::string rounds = deal("rounds.csv", roundHeader, false);
        WriteText(fs::path(o.out) / "rounds.csv", rounds);
        WriteText(fs::path(o.out) / "waves.csv", deal("waves.csv", waveHeader, true));
        // Describes the result as the only slice of one, as an unsharded sweep does; the jobs line
        // is not carried over.
        WriteText(fs::path(o.out) / "sweep.txt", sweep + "shard 0/1\n");
        std::printf("balance merge: %d shards, %zu rounds -> %s/rounds.csv, %s/waves.csv\n", shards,
                    static_cast<std::size_t>(std::count(rounds.begin(), rounds.end(), '\n')) - 1, o.out.c_str(), o.out.c_str());
        Charts(o.out, o.noCharts);
        return kExitOk;
    } catch (const std::exception& e) {
        ReportFailure(e.what());
        return kExitFailed;
    }
}

// Drawing is all this command does, so charts that are not drawn are a failure here, unlike after
// a sweep or merge.
int RunCharts(const std::string& folder) {
    try {
        const ChartsOutcome c = DrawCharts(folder);
        if (!c.drawn) {
            ReportFailure(c.message);
            return kExitFailed;
        }
        std::printf("charts: %s/charts/{waves_survived,money,gems,wave_time}.png\n", folder.c_str());
        return kExitOk;
    } catch (const std::exception& e) {
        ReportFailure(e.what());
        return kExitFailed;
    }
}

}  // namespace

void AddBalanceCommand(CLI::App& app) {
    CLI::App* balance = app.add_subcommand("balance", "The balance lab: many autoplay rounds, their figures as CSV and charts (docs/BALANCE.md)");
    // Exactly one of the sub-commands must follow, so `balance` alone is a usage error.
    balance->require_subcommand(1);
    AddContentOption(*balance);

    // Static, because CLI11 keeps references to these fields and the stored action reads them
    // after this function has returned.
    static SweepOptions s;
    CLI::App* sweep = balance->add_subcommand("sweep", "Autoplay over seeds x upgrade policies x game speeds x levels, one worker process per core");
    sweep->add_option("--seeds", s.seeds, "How many seeds (default 100)")->check(AtLeast(1));
    sweep->add_option("--first-seed", s.firstSeed, "The first seed (default 1)")->check(AtLeast(0));
    sweep->add_option("--policies", s.policies, "Upgrade policies, comma-separated (default cheapest,attack,defence; also balanced, none)")
        ->delimiter(',')->check(CLI::IsMember(UpgradePolicies()));
    sweep->add_option("--speeds", s.speeds, "Game speeds, comma-separated (default 1; 1, 1.5, 2)")->delimiter(',')->check(CLI::IsMember({"1", "1.5", "2"}));
    sweep->add_option("--levels", s.levels, "Levels, counted from 1, comma-separated (default every level of the content)")->delimiter(',')->check(AtLeast(1));
    sweep->add_option("--rounds", s.rounds, "Rounds each run plays in a row, the gems carried over (default 1)")->check(AtLeast(1));
    // The 0 for one per core is only the default; it cannot be typed, as the check starts at 1.
    sweep->add_option("--jobs", s.jobs, "Worker processes at a time (default: one per core)")->check(AtLeast(1));
    // Not checked while parsing; RunSweep rejects a bad value with the usage exit code.
    sweep->add_option("--shard", s.shard, "Run only slice I of N (0 <= I < N): every N-th run from the I-th; put them together with merge");
    sweep->add_option("--out", s.out, "Folder of the results (default balance-sweep)");
    sweep->add_flag("--no-charts", s.noCharts, "Write the CSV files only");
    // Added here as well as on `balance`, so --content may stand before or after the sub-command's
    // name.
    AddContentOption(*sweep);
    sweep->callback([] { ChosenCommand() = [] { return RunSweep(s); }; });

    static MergeOptions m;
    CLI::App* merge = balance->add_subcommand("merge", "Put the shards of one sweep together (and draw its charts)");
    merge->add_option("shards", m.shards, "The shards' folders")->required();
    merge->add_option("--out", m.out, "Folder of the merged results (default balance-sweep)");
    merge->add_flag("--no-charts", m.noCharts, "Write the CSV files only");
    AddContentOption(*merge);
    merge->callback([] { ChosenCommand() = [] { return RunMerge(m); }; });

    static std::string chartsFolder = "balance-sweep";
    CLI::App* charts = balance->add_subcommand("charts", "Draw the charts of a sweep's folder again (after editing its charts.gp, or installing gnuplot)");
    charts->add_option("folder", chartsFolder, "The sweep's folder (default balance-sweep)");
    AddContentOption(*charts);
    charts->callback([] { ChosenCommand() = [] { return RunCharts(chartsFolder); }; });
}

}  // namespace Quorrin::Cli
