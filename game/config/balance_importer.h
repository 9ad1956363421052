#pragma once
// Turns the balance spreadsheets (content/balance/<Table>.csv) into the JSON resources MConfig loads
// by name (content/resources/<Table>.json). The header row names the row type's fields, in any
// order; every field must have exactly one column. Each following non-blank line is one row, in
// table order. A bad cell is reported with its file, line and column.

#include <string>
#include <vector>

#include "engine/core/errors.h"

namespace Oskerra::Quorrin::Configs {

/// A spreadsheet that cannot be imported. what() reads "<file>:<line>:<column>: <detail>" (line and
/// column 1-based; the column counts characters, and is left out for whole-line problems).
class BalanceImportError : public Engine::Error {
public:
    BalanceImportError(const std::string& file, int line, int column, const std::string& detail);
    int Line() const { return _line; }
    int Column() const { return _column; }

private:
    int _line;
    int _column;
};

struct BalanceTableResult {
    std::string table;   ///< "EnemyBalanceConfig"
    std::string output;  ///< the file written
    std::size_t rows = 0;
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
};

}  // namespace Oskerra::Quorrin::Configs
