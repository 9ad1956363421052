#include "cli/play_command.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <memory>

#include "engine/core/build.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/core/random.h"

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
    play->callback([&o] { std::exit(RunPlay(o)); });
}

int RunPlay(const PlayOptions& o) {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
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

    Engine::Runtime runtime;
    Engine::MainLoop& loop = runtime.Loop();
    long frame = 0;
    while (!loop.QuitRequested() && !g_interrupted && (o.frames < 0 || frame < o.frames)) {
        loop.RunFrame(1.0f / 60.0f);
        ++frame;
    }
    loop.RunQuitHandlers();
    return 0;
}

}  // namespace Quorrin::Cli
