/*
 * Plays a recorded run again and checks its state hashes against the recorded ones, and also sets
 * up such a recording. The option functions bind the command line to static storage, and main runs
 * the chosen command after parsing. RunReplay reads the file, insists on the same version and,
 * unless told otherwise, the same content, then builds a runtime on the recorded screen, restores
 * seed and store, starts the game and steps the player. StartRecording fills the header those
 * checks and restores read, so both sides use the same StateHashText and ContentHash.
 */
#include "cli/replay_command.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "cli/autoplay.h"
#include "cli/command.h"
#include "cli/game_start.h"
#include "cli/icon/icon.h"
#include "engine/assets/content_hash.h"
#include "engine/assets/content_root.h"
#include "engine/automation/console_service.h"
#include "engine/core/build.h"
#include "engine/core/errors.h"
#include "engine/core/hash.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/random.h"
#include "engine/platform/platform.h"
#include "engine/platform/window_backend.h"
#include "engine/render/renderer.h"
#include "engine/replay/replay_player.h"
#include "engine/replay/replay_recorder.h"
#include "engine/storage/key_value_store.h"
#include "game/app/app_boot.h"
#include "game/app/state_hash.h"

namespace Quorrin::Cli {
namespace {

constexpr int kDefaultHashEvery = 60;

// Static because the parser keeps a reference to it and writes the value after AddRecordOption has
// returned. Empty means the run is not recorded.
std::string& RecordFile() {
    static std::string file;
    return file;
}

// Handed to the recorder and to the replay player alike: hashes are compared across runs, so both
// must produce the text in the same way.
std::string StateHashText() { return Oskerra::Quorrin::AppCore::ComputeStateHash().Text(); }

// Hashes whatever folder ContentRoot points to at the moment of the call, so --content has to be
// applied before.
std::string ContentHash() { return Engine::HexDigits(Engine::HashContentFolder(Engine::ContentRoot::Get())); }

struct ReplayOptions {
    std::string file;
    bool headless = false;
    double speed = 0;  ///< 0: as recorded beside a window, as fast as it goes headless
    bool quiet = false;
    bool otherContent = false;  ///< replay on content other than the recorded one
};

// The handler only sets this flag, and the replay loop reads it at the top of each pass. A signal
// that arrives during the pacing wait therefore still lets that frame run.
std::atomic<bool> g_interrupted{false};
void OnSignal(int) { g_interrupted = true; }

// Joins names as in a sentence: {a, b, c} gives "a, b and c", {a, b} gives "a and b", one name
// stands alone and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return out;
}

int RunReplay(const ReplayOptions& o) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (!o.quiet) Engine::Log::AddSink(std::make_shared<Engine::StderrSink>(Engine::StderrSink::ColourWanted()));
    // Failures still reach the user with the log off, since ReportFailure prints to standard error
    // directly.
    if (!Engine::Build::kIsDevelopment) Engine::Log::SetEnabled(false);
    Engine::Replay replay;
    std::string content;
    try {
        replay = Engine::ReadReplay(o.file);
        content = ContentHash();
    } catch (const Engine::Error& e) {
        ReportFailure(e.what());
        return kExitFailed;
    }
    const Engine::ReplayHeader& h = replay.header;
    // Checked before the content, and --other-content does not waive it: under another version a
    // differing hash would say nothing about the content.
    if (h.version != Engine::Build::Version()) {
        ReportFailure(o.file + " was recorded by version " + h.version + " of the game and this is version " + Engine::Build::Version() +
                      ", which may simulate differently; replay it with the version that recorded it.");
        return kExitFailed;
    }
    if (h.content != content && o.otherContent) {
        std::fprintf(stderr, "quorrin: %s was recorded with other content (its hash was %s; %s hashes to %s); replaying it on this content.\n",
                     o.file.c_str(), h.content.c_str(), Engine::ContentRoot::Get().c_str(), content.c_str());
    } else if (h.content != content) {
        ReportFailure(o.file + " was recorded with other content (its hash was " + h.content + "; " + Engine::ContentRoot::Get() +
                      " hashes to " + content + "); replay it on the content it was recorded with (--content DIR), or with --other-content "
                      "to find the first frame where the difference shows.");
        return kExitFailed;
    }
    if (!replay.complete)
        std::fprintf(stderr, "quorrin: %s has no end line (the recording stopped before it finished); replaying the %lld frames it holds.\n",
                     o.file.c_str(), static_cast<long long>(replay.Frames()));

    // Only the first recorded screen sizes the runtime; a recording that holds none gets 1080x1920
    // without a safe area.
    const Engine::ReplayScreen screen = replay.screens.empty() ? Engine::ReplayScreen{1080, 1920, {}} : replay.screens.front().second;
    Engine::RuntimeOptions options;
    options.devices = o.headless ? Engine::DeviceMode::Headless : Engine::DeviceMode::Window;
    options.window.width = screen.width;
    options.window.height = screen.height;
    options.window.safeArea = screen.safeArea;
    // The replay keeps the recorded time itself: no pacing by the window on top.
    options.window.framePacing = false;
    options.window.vsync = false;
    if (!o.headless) options.window.icon = DrawIcon(64);
    if (o.headless) options.headlessScreen = Engine::HeadlessScreen{screen.width, screen.height, screen.safeArea};
    Engine::Runtime runtime(options);
    try {
        runtime.Service<Engine::Platform>();
        if (!o.headless) runtime.Service<Engine::Renderer>();
    } catch (const Engine::WindowError& e) {
        ReportFailure(e.what());
        return kExitNoWindow;
    }
    Engine::MainLoop& loop = runtime.Loop();
    Engine::Automation::Console& console = runtime.Service<Engine::Automation::ConsoleService>().GetConsole();
    try {
        // Seed and store must both be in place before Start below, so that the game boots from the
        // state the recording began with.
        Engine::Random::Seed(h.seed);
        Engine::ReplayPlayer player(runtime, replay, StateHashText, [&console](const std::string& line) { console.RunLine(line); });
        // The recorded player, in memory: the replay never touches the saved one.
        Engine::RestoreStore(h.store, Engine::KeyValueStore::Current());
        // Called directly and not through StartGame, which would first call OpenPlayerStore.
        Oskerra::Quorrin::AppCore::AppBoot::Start(runtime);
        // A speed of 0 means no waiting at all. Without --speed that is the headless case, while a
        // window plays at 1.
        const double speed = o.speed > 0 ? o.speed : (o.headless ? 0.0 : 1.0);
        const auto start = std::chrono::steady_clock::now();
        double recorded = 0;
        while (!g_interrupted && !loop.QuitRequested()) {
            if (speed > 0) {
                // The deadline is counted from the start, not from the previous frame, so small
                // delays do not add up and a late frame is followed by shorter waits. At speed 2,
                // once 3 s of recorded time are summed up, the next frame is due 1.5 s after the
                // start.
                std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                          std::chrono::duration<double>(recorded / speed)));
                recorded += player.NextDelta();
            }
            if (!player.Step()) break;
        }
        // A failed loop is reported ahead of a mismatch, so when both occurred the user reads the
        // failure.
        if (loop.Failed()) {
            ReportFailure(loop.Failure());
            return kExitFailed;
        }
        if (const auto& m = player.Mismatch()) {
            ReportFailure("the replay of " + o.file + " differs from the recording after frame " + std::to_string(m->frame) +
                          (m->parts.empty() ? std::string() : " (" + Joined(m->parts) + ")") + ": recorded " + m->recorded + ", replayed " +
                          m->replayed);
            return kExitFailed;
        }
        // Reached when the run was interrupted or quit before the recording's end. Nothing
        // differed up to there, so it still exits with 0, but the message says how far the check
        // got.
        if (!player.Over()) {
            std::printf("replay: stopped after frame %lld of %lld; the %d hashes checked so far are equal\n",
                        static_cast<long long>(player.FramesRun()), static_cast<long long>(replay.Frames()), player.HashesChecked());
            return kExitOk;
        }
        std::printf("replay: %lld frames, %d hashes checked, all equal\n", static_cast<long long>(player.FramesRun()), player.HashesChecked());
    } catch (const Engine::Error& e) {
        ReportFailure(e.what());
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

void AddRecordOption(CLI::App& play) {
    play.add_option("--record", RecordFile(),
                    "Record the run into FILE: the seed, the player's data, every input and the state hash every --hash-every frames "
                    "(default 60); `quorrin replay FILE` plays it back");
}

// Returns the reason why this run cannot be recorded, or an empty text when it can or when no
// recording was asked for. It reads other options too, so it gives a valid answer only after
// parsing.
std::string RecordRefusal() {
    if (RecordFile().empty()) return {};
    if (CurrentAutoplayOptions().enabled) return "--record records a player's input; --autoplay presses the buttons itself, so there is nothing to record.";
    if (CurrentGameStartOptions().sample) return "--record records the game; it cannot record --sample.";
    return {};
}

// Null means there is nothing to record: no file was named, or the loop has already failed. The
// seed must be the one the run's random generator was given, because a replay seeds its own from
// the header.
std::unique_ptr<Engine::ReplayRecorder> StartRecording(Engine::Runtime& runtime, std::uint64_t seed) {
    if (RecordFile().empty() || runtime.Loop().Failed()) return nullptr;
    Engine::ReplayHeader header;
    header.version = Engine::Build::Version();
    header.build = Engine::Build::KindName();
    header.content = ContentHash();
    header.seed = seed;
    // An interval of 0 or less falls back to the default: 10 stays 10, 0 becomes 60.
    header.hashEvery = CurrentAutoplayOptions().hashEvery > 0 ? CurrentAutoplayOptions().hashEvery : kDefaultHashEvery;
    // The snapshot holds the store as it is at this call, and a replay restores exactly that
    // before it starts the game.
    header.store = Engine::SnapshotStore(Engine::KeyValueStore::Current());
    auto recorder = std::make_unique<Engine::ReplayRecorder>(runtime, header, RecordFile(), StateHashText);
    // What the console does without going through input is kept beside the input events.
    Engine::ReplayRecorder* r = recorder.get();
    // The observer holds a plain pointer and does not keep the recorder alive; the caller owns it
    // and must keep it while the console can still pass lines on.
    runtime.Service<Engine::Automation::ConsoleService>().GetConsole().SetDirectCommandObserver([r](std::string_view line) { r->Command(line); });
    return recorder;
}

void AddReplayCommand(CLI::App& app) {
    // Static because parsing fills it after this function has returned, and the stored command
    // reads it later still, without a capture.
    static ReplayOptions o;
    CLI::App* cmd = app.add_subcommand("replay", "Play a recording made with `quorrin play --record FILE` and check that the game runs as recorded");
    cmd->add_option("file", o.file, "The recording")->required();
    cmd->add_flag("--headless", o.headless, "No window: run the frames as fast as they go (or at --speed)");
    cmd->add_option("--speed", o.speed, "Play X times as fast as recorded (default: as recorded in a window, as fast as possible headless)")
        ->check(CLI::PositiveNumber);
    cmd->add_flag("--quiet", o.quiet, "No log on standard error");
    cmd->add_flag("--other-content", o.otherContent,
                  "Replay a recording made with other content anyway: after a content edit, the first frame whose state differs is where the edit shows");
    AddContentOption(*cmd);
    // The callback only stores the command. The replay starts from main, once the whole command
    // line has been parsed without an error.
    cmd->callback([] { ChosenCommand() = [] { return RunReplay(o); }; });
}

}  // namespace Quorrin::Cli
