#pragma once
// Turns the balance spreadsheets (content/balance/<Table>.csv) into the JSON resources MConfig loads
// by name (content/resources/<Table>.json), and checks them for `quorrin content check`. The sheets
// are CSV as spreadsheets save them (cells may be quoted: "4.5"). The header row names the row
// type's fields, in any order; every field must have exactly one column. Each following non-blank
// record is one row, in table order. A bad cell is reported with its file, line and column.

#include <string>
#include <vector>

#include "engine/core/errors.h"

namespace Oskerra::Quorrin::Configs {

/// A spreadsheet that cannot be imported. what() reads "<file>:<line>:<column>: <detail>" (line and
/// column 1-based; the column counts characters, and is left out for whole-line problems).
class BalanceImportError : public Engine::Error {
public:
    BalanceImportError(const std::string& file, int line, int column, const std::string& detail);
    const std::string& File() const { return _file; }
    int Line() const { return _line; }
    int Column() const { return _column; }
    const std::string& Detail() const { return _detail; }

private:
    std::string _file;
    int _line;
    int _column;
    std::string _detail;
};

struct BalanceTableResult {
    std::string table;   ///< "EnemyBalanceConfig"
    std::string output;  ///< the file written
    std::size_t rows = 0;
};

/// One finding of BalanceImporter::Check, as printed: "<file>:<line>:<column>: error: <what>".
struct BalanceIssue {
    bool error = true;  ///< false: a warning, which does not fail the check
    std::string file;   ///< content path of the sheet ("balance/EnemyBalanceConfig.csv")
    std::string text;
};

struct BalanceCheckReport {
    std::vector<BalanceIssue> issues;
    int sheetsChecked = 0;
};

class BalanceImporter {
public:
    /// The three tables the game loads by name.
    static const std::vector<std::string>& TableNames();

    /// The JSON resource text of one table's CSV text. `table` is one of TableNames(); `file` only
    /// names the source in errors. Throws BalanceImportError.
    static std::string Convert(const std::string& table, const std::string& csvText, const std::string& file, std::size_t* rows = nullptr);

    /// Converts every table from `<contentRoot>/balance/` into `<contentRoot>/resources/`. Every
    /// table is converted before anything is written, so one bad sheet leaves all outputs untouched.
    static std::vector<BalanceTableResult> ImportAll(const std::string& contentRoot);

    /// Checks the sheets of Engine::ContentRoot::Get(): each one reads, its values lie in range (no
    /// negative health, damage, speed, money, count or price; a bot kind that spawns in a wave has
    /// health there; a speed of 0 keeps the template's agent speed, said as a warning; the menu table
    /// gives the tower health and a fire rate), no label (WaveNumber, Level) repeats, and the
    /// resource the game loads holds what the sheet imports to (else: run import-balance).
    static BalanceCheckReport Check();
};

}  // namespace Oskerra::Quorrin::Configs
