/*
 * Turns the balance sheets under the chosen content root into game resources and prints a line for
 * each table the importer returns; an exception from it becomes a message on stderr and the
 * failure exit code.
 */
#include "cli/balance_command.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "cli/command.h"
#include "engine/assets/content_root.h"
#include "engine/core/errors.h"
#include "game/config/balance_importer.h"

namespace Quorrin::Cli {

void AddImportBalanceCommand(CLI::App& content) {
    CLI::App* cmd = content.add_subcommand("import-balance", "Convert content/balance/*.csv into the resources the game loads by name");
    AddContentOption(*cmd);
    // Parsing only stores the action; the import starts when ChosenCommand is invoked.
    cmd->callback([] { ChosenCommand() = [] { return RunImportBalance(); }; });
}

int RunImportBalance() {
    try {
        const std::string root = Engine::ContentRoot::Get();
        for (const auto& r : Oskerra::Quorrin::Configs::BalanceImporter::ImportAll(root))
            std::printf("%s: %zu rows -> %s\n", r.table.c_str(), r.rows, r.output.c_str());
        return kExitOk;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorrin content import-balance: %s\n", e.what());
        return kExitFailed;
    }
}

}  // namespace Quorrin::Cli
