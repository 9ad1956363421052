#include "cli/play_command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>

#include "cli/autoplay.h"
#include "cli/command.h"
#include "cli/failure_screen.h"
#include "cli/game_start.h"
#include "cli/icon/icon.h"
#include "engine/automation/console_service.h"
#include "engine/core/build.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/random.h"
#include "engine/platform/input.h"
#include "engine/platform/platform.h"
#include "engine/platform/window_options.h"
#include "engine/render/renderer.h"
#include "engine/storage/data_directory.h"
#include "game/app/desktop_window.h"

namespace Quorrin::Cli {
namespace {
std::atomic<bool> g_interrupted{false};
void OnSignal(int) { g_interrupted = true; }

// Real frame time beside a window, bounded so that a stall (a dragged window) does not jump the
// game; a fixed 1/60 s for the first frame, headless runs and screenshot runs.
class FrameClock {
public:
    explicit FrameClock(bool real) : _real(real) {}
    float Next() {
        const auto now = std::chrono::steady_clock::now();
        const float delta = _real && _started ? std::min(0.25f, std::chrono::duration<float>(now - _last).count()) : 1.0f / 60.0f;
        _last = now;
        _started = true;
        return delta;
    }

private:
    bool _real;
    bool _started = false;
    std::chrono::steady_clock::time_point _last;
};
}  // namespace

void AddPlayCommand(CLI::App& app, PlayOptions& o) {
    CLI::App* play = app.add_subcommand("play", "Play the game (headless: run the main loop without a window).");
    play->add_flag("--headless", o.headless, "No window and no rendering");
    play->add_option("--frames", o.frames, "Stop after N frames")->check(AtLeast(0));
    play->add_option("--seed", o.seed, "Seed of the global random generator")->each([&o](const std::string&) { o.seedGiven = true; });
    play->add_option("--log-file", o.logFile,
                     "Also write the log to this file; release builds write no log, so there it receives only a failure that stops the run");
    play->add_flag("--quiet", o.quiet, "No log on standard error (a failure that stops the run is still reported)");
    play->add_option("--window", o.window, "Window size WIDTHxHEIGHT (default 540x960; headless, the screen size, default 1080x1920)");
    play->add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 toggles, Escape leaves fullscreen)");
    play->add_option("--safe-area", o.safeArea, "Preview a phone's safe area: x,y,width,height in pixels from the bottom-left");
    play->add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file (with --frames N; works with SDL_VIDEODRIVER=offscreen)");
    play->add_flag("--console", o.console, "Read automation commands on standard input, one answer line each on standard output (README: Console); with --headless the loop steps only when told");
    AddGameStartOptions(*play);
    AddAutoplayOptions(*play);
    AddContentOption(*play);
    play->callback([&o] { ChosenCommand() = [&o] { return RunPlay(o); }; });
}

int RunPlay(const PlayOptions& o) {
    // A terminal closed (SIGHUP), Ctrl+\ (SIGQUIT) and a stop from the system (SIGTERM) end the run like
    // Ctrl+C: through the quit handlers, which save the player's store.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, OnSignal);
    if (!o.quiet) Engine::Log::AddSink(std::make_shared<Engine::StderrSink>(Engine::StderrSink::ColourWanted()));
    if (!o.logFile.empty()) {
        auto file = std::make_shared<Engine::FileSink>(o.logFile);
        if (!file->IsOpen()) {
            ReportFailure("cannot open the log file " + o.logFile);
            return kExitFailed;
        }
        Engine::Log::AddSink(file);
        SetFailureLogFile(file);
    }
    if (!Engine::Build::kIsDevelopment) Engine::Log::SetEnabled(false);
    if (o.seedGiven) Engine::Random::Seed(o.seed);
    if (CurrentAutoplayOptions().enabled) {
        if (!o.headless || o.console) {
            std::fprintf(stderr, "quorrin: --autoplay runs headless and without --console; add --headless.\n");
            return kExitUsage;
        }
        return RunAutoplay(o.seedGiven ? o.seed : 1);
    }

    Engine::WindowOptions window;
    try {
        if (!o.window.empty()) Engine::ParseWindowSize(o.window, window.width, window.height);
        if (!o.safeArea.empty()) window.safeArea = Engine::ParseSafeArea(o.safeArea);
    } catch (const Engine::ParseError& e) {
        std::fprintf(stderr, "quorrin: %s\n", e.what());
        return kExitUsage;
    }
    window.fullscreen = o.fullscreen;
    if (!o.headless) window.icon = DrawIcon(64);
    const bool screenshot = !o.screenshot.empty();
    if (screenshot && o.headless) {
        std::fprintf(stderr, "quorrin: --screenshot needs rendering; drop --headless (without a display, set SDL_VIDEODRIVER=offscreen).\n");
        return kExitUsage;
    }
    // A screenshot run is a fixed number of frames as fast as they render.
    long frames = o.frames;
    if (screenshot) {
        if (frames < 0) frames = 1;
        window.framePacing = false;
        window.vsync = false;
    }

    // A window sized or made fullscreen on the command line keeps that; otherwise it opens where the
    // last run left it. Screenshot runs neither read nor write the placement.
    const std::string& dataDir = CurrentGameStartOptions().dataDir;
    const std::string placementFile =
        Oskerra::Quorrin::AppCore::WindowSettings::FileIn(dataDir.empty() ? Engine::DataDirectory::Get() : dataDir);
    const bool keepPlacement = !o.headless && !screenshot;
    if (keepPlacement && o.window.empty() && !o.fullscreen)
        if (const auto stored = Oskerra::Quorrin::AppCore::WindowSettings::Load(placementFile))
            Oskerra::Quorrin::AppCore::WindowSettings::Apply(*stored, window);

    // The window mode lets SDL_VIDEODRIVER choose the driver, so screenshots work offscreen too.
    Engine::RuntimeOptions options;
    options.devices = o.headless ? Engine::DeviceMode::Headless : Engine::DeviceMode::Window;
    options.window = window;
    // Headless the screen is 1080x1920 unless --window or --safe-area asks for another one.
    if (o.headless && (!o.window.empty() || window.safeArea)) {
        Engine::HeadlessScreen screen;
        if (!o.window.empty()) screen.width = window.width, screen.height = window.height;
        screen.safeArea = window.safeArea;
        options.headlessScreen = screen;
    }
    Engine::Runtime runtime(options);
    Engine::MainLoop& loop = runtime.Loop();
    Engine::Renderer* renderer = nullptr;
    try {
        runtime.Service<Engine::Platform>();  // opens the window unless headless
        // Headless runs draw nothing, so they do without a renderer and its frame gathering.
        if (!o.headless) renderer = &runtime.Service<Engine::Renderer>();
    } catch (const Engine::WindowError& e) {
        ReportFailure(e.what());
        return kExitNoWindow;
    }
    // The game from its loading scene, or the engine's sample scene with --sample. A game that
    // cannot start fails the loop, which is reported below like any later failure.
    std::shared_ptr<void> game = StartGame(runtime);
    if (keepPlacement) Oskerra::Quorrin::AppCore::KeepWindowPlacement(runtime, placementFile);

    if (o.console && o.headless) {
        // The console drives the loop: frames run only when a command steps them, so runs repeat.
        try {
            if (!loop.Failed()) runtime.Service<Engine::Automation::ConsoleService>().RunDriven([] { return g_interrupted.load(); });
            loop.RunQuitHandlers();
        } catch (const Engine::Error& e) {
            ReportFailure(e.what());
            return kExitFailed;
        }
        if (!loop.Failed()) return kExitOk;
        ReportFailure(loop.Failure());
        return kExitFailed;
    }
    // Beside a window the loop runs as usual and commands execute between frames.
    if (o.console) runtime.Service<Engine::Automation::ConsoleService>().Follow();

    FrameClock clock(renderer && !screenshot);
    long frame = 0;
    try {
        while (!loop.QuitRequested() && !g_interrupted && (frames < 0 || frame < frames)) {
            if (renderer && screenshot && frame == frames - 1) renderer->CaptureNextFrame();
            loop.RunFrame(clock.Next());
            ++frame;
        }
        if (loop.Failed()) {
            ReportFailure(loop.Failure());
            if (renderer) {
                // The player may have no terminal: the window shows the failure until it is closed.
                // A run bounded by --frames shows it for the frames left (at least two, so that a
                // screenshot run captures it).
                BuildFailureScreen(runtime.GetWorld(), loop.Failure());
                loop.CancelQuit();
                const long left = frames < 0 ? -1 : std::max(frames - frame, 2L);
                for (long i = 0; !loop.QuitRequested() && !g_interrupted && (left < 0 || i < left); ++i) {
                    if (screenshot && i == left - 1) renderer->CaptureNextFrame();
                    loop.RunFrame(clock.Next());
                    if (Engine::Input::GetKeyDown(Engine::Key::Escape)) break;
                }
                if (screenshot && !renderer->LastCapture().Empty()) renderer->LastCapture().WritePng(o.screenshot);
            }
            loop.RunQuitHandlers();
            return kExitFailed;
        }
        loop.RunQuitHandlers();
        if (screenshot) {
            if (!renderer || renderer->LastCapture().Empty()) {
                ReportFailure("no frame was rendered, so no screenshot was written (use --frames 1 or more).");
                return kExitFailed;
            }
            renderer->LastCapture().WritePng(o.screenshot);
            Engine::Log::Info("Screenshot written to " + o.screenshot);
        }
    } catch (const Engine::Error& e) {
        ReportFailure(e.what());
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace Quorrin::Cli
