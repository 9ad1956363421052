#pragma once
// `quorrin content import-balance`: the balance spreadsheets into the JSON resources the game loads.

namespace CLI { class App; }

namespace Quorrin::Cli {

/// Adds `import-balance` under the `content` sub-command.
void AddImportBalanceCommand(CLI::App& content);
/// 0 when every table was written; 1 (nothing written) when a sheet is bad.
int RunImportBalance();

}  // namespace Quorrin::Cli
