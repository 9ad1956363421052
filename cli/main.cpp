// quorrin: the game and its tools as sub-commands.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "cli/balance_command.h"
#include "cli/balance_lab.h"
#include "cli/bench_command.h"
#include "cli/command.h"
#include "cli/content_command.h"
#include "cli/play_command.h"
#include "cli/replay_command.h"
#include "engine/assets/content_root.h"
#include "engine/core/build.h"
#include "engine/core/log.h"
#include "game/game_types.h"

namespace Quorrin::Cli {

std::function<int()>& ChosenCommand() {
    static std::function<int()> command;
    return command;
}

void AddContentOption(CLI::App& command) {
    command.add_option_function<std::string>("--content", [](const std::string& dir) { Engine::ContentRoot::Set(dir); },
                                             "Content folder (default: the installed content, else content/ beside the executable or above it)")
        ->check(CLI::ExistingDirectory);
}

CLI::Validator AtLeast(long min) {
    return CLI::Validator(
        [min](std::string& text) -> std::string {
            long value = 0;
            if (!CLI::detail::lexical_cast(text, value)) return "expected a whole number, got " + text;
            if (value < min) return "must be " + std::to_string(min) + " or more, got " + text;
            return {};
        },
        "INT>=" + std::to_string(min));
}

namespace {
std::shared_ptr<Engine::FileSink> g_failureLog;
}  // namespace

void SetFailureLogFile(std::shared_ptr<Engine::FileSink> file) { g_failureLog = std::move(file); }

void ReportFailure(const std::string& text) {
    std::fprintf(stderr, "quorrin: %s\n", text.c_str());
    std::fflush(stderr);
    if (g_failureLog) g_failureLog->Write({Engine::LogLevel::Error, "quorrin: " + text, 0, {}});
}

namespace {

// A usage error: what is wrong, then the usage of the (sub-)command the user was typing, on
// standard error; exit 2 whatever CLI11's own code for the error is.
int UsageError(const CLI::App& app, const CLI::ParseError& e) {
    // CLI11 checks for a missing sub-command before it complains about words it did not know, but
    // the unknown word is what the user needs to hear about ("quorrin --bogus").
    const std::vector<std::string> unknown = app.remaining(true);
    std::string what = e.what();
    if (!unknown.empty() && dynamic_cast<const CLI::RequiredError*>(&e)) {
        what = "unknown option or argument:";
        for (const std::string& word : unknown) what += " " + word;
    }
    std::fprintf(stderr, "quorrin: %s\n\n%s", what.c_str(), app.help().c_str());  // help() descends into the chosen sub-command
    return kExitUsage;
}

}  // namespace
}  // namespace Quorrin::Cli

int main(int argc, char** argv) {
    using namespace Quorrin::Cli;
    // Every command may load content, which names classes: they are known from here on.
    Oskerra::Quorrin::RegisterGameTypes();
    Engine::ContentRoot::SetInstalled(QUORRIN_CONTENT_FROM_BINDIR, QUORRIN_CONTENT_DIR);
    CLI::App app{"Quorrin: hold the tower against endless waves.", "quorrin"};
    app.set_version_flag("--version", std::string(Engine::Build::Version()) + " (" + Engine::Build::KindName() + " build)");
    app.require_subcommand(1);
    app.footer("Exit codes: 0 done, 1 failed (the message says why), 2 wrong command line, 3 no window could be opened.");
    AddContentOption(app);

    PlayOptions play;
    AddPlayCommand(app, play);
    ContentOptions content;
    AddContentCommand(app, content);
    AddReplayCommand(app);
    AddBalanceCommand(app);
    BenchOptions bench;
    AddBenchCommand(app, bench);
    if (CLI::App* contentCommand = app.get_subcommand("content")) AddImportBalanceCommand(*contentCommand);

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& e) {  // --help, --version: printed on standard output, exit 0
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return UsageError(app, e);
    }
    return ChosenCommand() ? ChosenCommand()() : kExitOk;
}
