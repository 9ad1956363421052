#include "cli/content_command.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "engine/assets/content_checker.h"
#include "engine/assets/content_root.h"
#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/main_loop.h"

namespace Quorrin::Cli {

void AddContentCommand(CLI::App& app, ContentOptions& o) {
    auto setRoot = [](const std::string& dir) { Engine::ContentRoot::Set(dir); };
    app.add_option_function<std::string>("--content", setRoot, "Content folder (default: the content/ folder next to the executable)")
        ->check(CLI::ExistingDirectory);
    CLI::App* content = app.add_subcommand("content", "Content tools");
    content->add_option_function<std::string>("--content", setRoot, "Content folder")->check(CLI::ExistingDirectory);
    content->require_subcommand(1);
    CLI::App* check = content->add_subcommand("check", "Load every asset, report every error and run the validators");
    check->add_flag("--fix", o.fix, "Write the values the validators corrected back to the files");
    check->callback([&o] { std::exit(RunContentCheck(o)); });
}

int RunContentCheck(const ContentOptions& o) {
    // Validators and loads may log; show it, since this is a tool run by hand.
    Engine::Log::AddSink(std::make_shared<Engine::StderrSink>(true));
    try {
        Engine::Runtime runtime;  // components' constructors may expect one
        const std::string root = Engine::ContentRoot::Get();
        Engine::ContentCheckReport report = Engine::ContentChecker::Run(o.fix);
        for (const auto& issue : report.issues) std::printf("%s\n", issue.text.c_str());
        const int errors = report.Count(Engine::ContentIssue::Kind::LoadError) + report.Count(Engine::ContentIssue::Kind::Error);
        std::printf("%s: %d files checked, %d errors, %d warnings, %d need --fix, %d fixed\n", root.c_str(), report.filesChecked, errors,
                    report.Count(Engine::ContentIssue::Kind::Warning), report.Count(Engine::ContentIssue::Kind::NeedsFix),
                    report.Count(Engine::ContentIssue::Kind::Fixed));
        return report.Ok() ? 0 : 1;
    } catch (const Engine::Error& e) {
        std::fprintf(stderr, "quorrin content check: %s\n", e.what());
        return 1;
    }
}

}  // namespace Quorrin::Cli
