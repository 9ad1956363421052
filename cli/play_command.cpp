#include "cli/play_command.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>

#include "cli/autoplay.h"
#include "cli/game_start.h"
#include "engine/automation/console_service.h"
#include "engine/core/build.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/random.h"
#include "engine/platform/platform.h"
#include "engine/platform/window_options.h"
#include "engine/render/renderer.h"

namespace Quorrin::Cli {
namespace {
std::atomic<bool> g_interrupted{false};
void OnSignal(int) { g_interrupted = true; }
}  // namespace

void AddPlayCommand(CLI::App& app, PlayOptions& o) {
    CLI::App* play = app.add_subcommand("play", "Play the game (headless: run the main loop without a window).");
    play->add_flag("--headless", o.headless, "No window and no rendering");
    play->add_option("--frames", o.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    play->add_option("--seed", o.seed, "Seed of the global random generator")->each([&o](const std::string&) { o.seedGiven = true; });
    play->add_option("--log-file", o.logFile, "Also write the log to this file");
    play->add_flag("--quiet", o.quiet, "No log on standard error");
    play->add_option("--window", o.window, "Window size WIDTHxHEIGHT (default 540x960)");
    play->add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 toggles, Escape leaves fullscreen)");
    play->add_option("--safe-area", o.safeArea, "Preview a phone's safe area: x,y,width,height in pixels from the bottom-left");
    play->add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file (with --frames N; works with SDL_VIDEODRIVER=offscreen)");
    play->add_flag("--console", o.console, "Read automation commands on standard input, one answer line each on standard output (README: Console); with --headless the loop steps only when told");
    AddGameStartOptions(*play);
    AddAutoplayOptions(*play);
    play->callback([&o] { std::exit(RunPlay(o)); });
}

int RunPlay(const PlayOptions& o) {
    // A terminal closed (SIGHUP), Ctrl+\ (SIGQUIT) and a stop from the system (SIGTERM) end the run like
    // Ctrl+C: through the quit handlers, which save the player's store.
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(signal, OnSignal);
    if (!o.quiet) Engine::Log::AddSink(std::make_shared<Engine::StderrSink>(true));
    if (!o.logFile.empty()) {
        auto file = std::make_shared<Engine::FileSink>(o.logFile);
        if (!file->IsOpen()) {
            std::fprintf(stderr, "quorrin: cannot open log file %s\n", o.logFile.c_str());
            return 1;
        }
        Engine::Log::AddSink(file);
    }
    if (!Engine::Build::kIsDevelopment) Engine::Log::SetEnabled(false);
    if (o.seedGiven) Engine::Random::Seed(o.seed);
    if (CurrentAutoplayOptions().enabled) {
        if (!o.headless || o.console) {
            std::fprintf(stderr, "quorrin: --autoplay runs headless and without --console; add --headless.\n");
            return 2;
        }
        return RunAutoplay(o.seedGiven ? o.seed : 1);
    }

    Engine::WindowOptions window;
    try {
        if (!o.window.empty()) Engine::ParseWindowSize(o.window, window.width, window.height);
        if (!o.safeArea.empty()) window.safeArea = Engine::ParseSafeArea(o.safeArea);
    } catch (const Engine::ParseError& e) {
        std::fprintf(stderr, "quorrin: %s\n", e.what());
        return 2;
    }
    window.fullscreen = o.fullscreen;
    const bool screenshot = !o.screenshot.empty();
    if (screenshot && o.headless) {
        std::fprintf(stderr, "quorrin: --screenshot needs rendering; drop --headless (without a display, set SDL_VIDEODRIVER=offscreen).\n");
        return 2;
    }
    // A screenshot run is a fixed number of frames as fast as they render.
    long frames = o.frames;
    if (screenshot) {
        if (frames < 0) frames = 1;
        window.framePacing = false;
        window.vsync = false;
    }

    // The window mode lets SDL_VIDEODRIVER choose the driver, so screenshots work offscreen too.
    Engine::RuntimeOptions options;
    options.devices = o.headless ? Engine::DeviceMode::Headless : Engine::DeviceMode::Window;
    options.window = window;
    Engine::Runtime runtime(options);
    Engine::MainLoop& loop = runtime.Loop();
    Engine::Renderer* renderer = nullptr;
    try {
        runtime.Service<Engine::Platform>();  // opens the window unless headless
        // Headless runs draw nothing, so they do without a renderer and its frame gathering.
        if (!o.headless) renderer = &runtime.Service<Engine::Renderer>();
    } catch (const Engine::WindowError& e) {
        std::fprintf(stderr, "quorrin: %s\n", e.what());
        return 3;
    }
    // The game from its loading scene, or the engine's sample scene with --sample.
    bool started = false;
    std::shared_ptr<void> game = StartGame(runtime, started);
    if (!started) return 1;

    if (o.console && o.headless) {
        // The console drives the loop: frames run only when a command steps them, so runs repeat.
        try {
            runtime.Service<Engine::Automation::ConsoleService>().RunDriven([] { return g_interrupted.load(); });
            loop.RunQuitHandlers();
        } catch (const Engine::Error& e) {
            std::fprintf(stderr, "quorrin: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    // Beside a window the loop runs as usual and commands execute between frames.
    if (o.console) runtime.Service<Engine::Automation::ConsoleService>().Follow();

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long frame = 0;
    try {
        while (!loop.QuitRequested() && !g_interrupted && (frames < 0 || frame < frames)) {
            float delta = 1.0f / 60.0f;
            if (renderer && !screenshot) {
                // Real frame time, bounded so a stall (a dragged window) does not jump the game.
                auto now = Clock::now();
                delta = std::min(0.25f, std::chrono::duration<float>(now - last).count());
                last = now;
                if (frame == 0) delta = 1.0f / 60.0f;
            }
            if (renderer && screenshot && frame == frames - 1) renderer->CaptureNextFrame();
            loop.RunFrame(delta);
            ++frame;
        }
        loop.RunQuitHandlers();
        if (screenshot) {
            if (!renderer || renderer->LastCapture().Empty()) {
                std::fprintf(stderr, "quorrin: no frame was rendered, so no screenshot was written (use --frames 1 or more).\n");
                return 1;
            }
            renderer->LastCapture().WritePng(o.screenshot);
            Engine::Log::Info("Screenshot written to " + o.screenshot);
        }
    } catch (const Engine::Error& e) {
        std::fprintf(stderr, "quorrin: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace Quorrin::Cli
