/*
 * Hooks `content check` into the command line and carries it out. Parsing only stores a closure
 * through ChosenCommand; the check itself runs when that closure is called. The run gathers the
 * JSON asset issues and the balance table issues in one report, and the printed lines, the counts
 * and the exit code are all drawn from it.
 */
#include "cli/content_command.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "cli/command.h"
#include "engine/assets/content_checker.h"
#include "engine/assets/content_root.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "game/config/balance_importer.h"

namespace Quorrin::Cli {

void AddContentCommand(CLI::App& app, ContentOptions& o) {
    CLI::App* content = app.add_subcommand("content", "Content tools");
    AddContentOption(*content);
    // Exactly one sub-command must follow, so a bare `quorrin content` is a parse error.
    content->require_subcommand(1);
    CLI::App* check = content->add_subcommand("check", "Load every asset, report every error, run the validators and check the balance tables");
    AddContentOption(*check);
    check->add_flag("--fix", o.fix, "Write the values the validators corrected back to the files");
    // Both closures hold `o` by reference, so the options object must outlive parsing and the run.
    check->callback([&o] { ChosenCommand() = [&o] { return RunContentCheck(o); }; });
}

int RunContentCheck(const ContentOptions& o) {
    // Validators and loads may log; show it, since this is a tool run by hand.
    Engine::Log::AddSink(std::make_shared<Engine::StderrSink>(Engine::StderrSink::ColourWanted()));
    try {
        Engine::Runtime runtime;  // components' constructors may expect one
        const std::string root = Engine::ContentRoot::Get();
        // `--fix` reaches this half alone; the balance check takes no such flag.
        Engine::ContentCheckReport report = Engine::ContentChecker::Run(o.fix);
        // The sheets are the source of the balance resources: checked after the JSON, beside it.
        const Oskerra::Quorrin::Configs::BalanceCheckReport balance = Oskerra::Quorrin::Configs::BalanceImporter::Check();
        report.filesChecked += balance.sheetsChecked;
        // Balance issues become Error or Warning, so they never add to the LoadError, NeedsFix or
        // Fixed counts. They must be merged before the counting and Ok() below.
        for (const auto& issue : balance.issues)
            report.issues.push_back({issue.error ? Engine::ContentIssue::Kind::Error : Engine::ContentIssue::Kind::Warning, issue.file, issue.text});
        for (const auto& issue : report.issues) std::fprintf(stderr, "%s\n", issue.text.c_str());
        std::fflush(stderr);
        // Two kinds make up the printed figure: 1 LoadError and 2 Error show as "3 errors".
        const int errors = report.Count(Engine::ContentIssue::Kind::LoadError) + report.Count(Engine::ContentIssue::Kind::Error);
        std::printf("%s: %d files checked, %d errors, %d warnings, %d need --fix, %d fixed\n", root.c_str(), report.filesChecked, errors,
                    report.Count(Engine::ContentIssue::Kind::Warning), report.Count(Engine::ContentIssue::Kind::NeedsFix),
                    report.Count(Engine::ContentIssue::Kind::Fixed));
        return report.Ok() ? kExitOk : kExitFailed;
    } catch (const Engine::Error& e) {
        // An Engine::Error thrown before the summary skips it, leaving this line and exit code 1.
        std::fprintf(stderr, "quorrin content check: %s\n", e.what());
        return kExitFailed;
    }
}

}  // namespace Quorrin::Cli
