#include "game/config/balance_importer.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "engine/assets/json_text.h"
#include "engine/core/reflection.h"
#include "game/config/enemy_balance_config.h"
#include "game/config/player_balance_config.h"

namespace Oskerra::Quorrin::Configs {
namespace {

std::string Where(const std::string& file, int line, int column) {
    std::string s = file + ":" + std::to_string(line);
    if (column > 0) s += ":" + std::to_string(column);
    return s;
}

struct Cell {
    std::string text;
    int column = 1;  // 1-based character column of the cell's first character
};

std::string Trim(const std::string& s, int& leading) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    leading = static_cast<int>(b);
    return s.substr(b, e - b);
}

std::vector<Cell> SplitLine(const std::string& line) {
    std::vector<Cell> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        const std::string raw = line.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int leading = 0;
        Cell c{Trim(raw, leading), static_cast<int>(start) + 1};
        c.column += leading;
        cells.push_back(std::move(c));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return cells;
}

void SetCell(const Engine::FieldInfo& field, void* row, const Cell& cell, const std::string& file, int line) {
    auto fail = [&](const std::string& what) {
        throw BalanceImportError(file, line, cell.column, field.name + ": " + what);
    };
    if (cell.text.empty()) fail("empty cell");
    const char* first = cell.text.data();
    const char* last = first + cell.text.size();
    void* slot = field.access(row);
    switch (field.type->kind) {
        case Engine::ValueKind::Int: {
            long long v = 0;
            auto [end, ec] = std::from_chars(first, last, v);
            if (ec == std::errc::result_out_of_range || (ec == std::errc() && end == last &&
                                                         (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())))
                fail("\"" + cell.text + "\" does not fit a 32-bit integer");
            if (ec != std::errc() || end != last) fail("expected an integer, got \"" + cell.text + "\"");
            field.type->setInt(slot, v);
            break;
        }
        case Engine::ValueKind::Float: {
            // strtod rather than from_chars: it accepts a leading '+' the way spreadsheets write it.
            errno = 0;
            char* end = nullptr;
            const double v = std::strtod(first, &end);
            if (end != last) fail("expected a number, got \"" + cell.text + "\"");
            if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) fail("\"" + cell.text + "\" is not a finite 32-bit number");
            field.type->setFloat(slot, v);
            break;
        }
        default:
            fail("the column's field is neither an integer nor a number");
    }
}

template <class Row>
std::vector<Row> ParseRows(const std::string& text, const std::string& file) {
    const std::vector<Engine::FieldInfo>& fields = Engine::RecordInfoFor(typeid(Row)).fields;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    std::vector<const Engine::FieldInfo*> columns;  // per header column
    std::vector<Row> rows;
    bool haveHeader = false;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNo == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);  // a spreadsheet's byte-order mark
        int ignored = 0;
        if (Trim(line, ignored).empty()) continue;
        std::vector<Cell> cells = SplitLine(line);
        if (!haveHeader) {
            haveHeader = true;
            std::map<std::string, int> seen;
            for (const Cell& c : cells) {
                const Engine::FieldInfo* match = nullptr;
                for (const auto& f : fields)
                    if (f.name == c.text) match = &f;
                if (!match) {
                    std::string names;
                    for (const auto& f : fields) names += (names.empty() ? "" : ", ") + f.name;
                    throw BalanceImportError(file, lineNo, c.column, "unknown column \"" + c.text + "\" (columns: " + names + ")");
                }
                if (seen.count(c.text)) throw BalanceImportError(file, lineNo, c.column, "column \"" + c.text + "\" appears twice");
                seen[c.text] = c.column;
                columns.push_back(match);
            }
            for (const auto& f : fields)
                if (!seen.count(f.name)) throw BalanceImportError(file, lineNo, 0, "missing column \"" + f.name + "\"");
            continue;
        }
        if (cells.size() != columns.size())
            throw BalanceImportError(file, lineNo, 0,
                                     "expected " + std::to_string(columns.size()) + " cells, got " + std::to_string(cells.size()));
        Row row{};
        for (std::size_t i = 0; i < cells.size(); ++i) SetCell(*columns[i], &row, cells[i], file, lineNo);
        rows.push_back(row);
    }
    if (!haveHeader) throw BalanceImportError(file, 1, 0, "no header row");
    if (rows.empty()) throw BalanceImportError(file, lineNo, 0, "no rows after the header");
    return rows;
}

template <class Row>
std::string ToResource(const std::string& className, const std::vector<Row>& rows) {
    std::string out = "{\n  \"type\": \"" + className + "\",\n  \"fields\": {\n    \"Items\": [\n";
    for (std::size_t i = 0; i < rows.size(); ++i) out += "      " + Engine::ToJsonText(rows[i]) + (i + 1 < rows.size() ? ",\n" : "\n");
    out += "    ]\n  }\n}\n";
    return out;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) throw Engine::Error("cannot read " + path.string());
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

BalanceImportError::BalanceImportError(const std::string& file, int line, int column, const std::string& detail)
    : Engine::Error(Where(file, line, column) + ": " + detail), _line(line), _column(column) {}

const std::vector<std::string>& BalanceImporter::TableNames() {
    static const std::vector<std::string> names{"EnemyBalanceConfig", "PlayerBalanceConfig", "PlayerBalanceMenuConfig"};
    return names;
}

std::string BalanceImporter::Convert(const std::string& table, const std::string& csvText, const std::string& file, std::size_t* rowCount) {
    auto finish = [&](auto rows, const char* className) {
        if (rowCount) *rowCount = rows.size();
        return ToResource(className, rows);
    };
    if (table == "EnemyBalanceConfig") return finish(ParseRows<EnemyBalanceItem>(csvText, file), "Oskerra.Quorrin.Configs.EnemyBalanceConfig");
    if (table == "PlayerBalanceConfig") return finish(ParseRows<PlayerBalanceItem>(csvText, file), "Oskerra.Quorrin.Configs.PlayerBalanceConfig");
    if (table == "PlayerBalanceMenuConfig")
        return finish(ParseRows<PlayerBalanceItem>(csvText, file), "Oskerra.Quorrin.Configs.PlayerBalanceMenuConfig");
    throw Engine::ArgumentOutOfRangeError("table", "\"" + table + "\" is not a balance table");
}

std::vector<BalanceTableResult> BalanceImporter::ImportAll(const std::string& contentRoot) {
    namespace fs = std::filesystem;
    const fs::path root(contentRoot);
    std::vector<std::pair<BalanceTableResult, std::string>> converted;
    for (const std::string& table : TableNames()) {
        const fs::path source = root / "balance" / (table + ".csv");
        if (!fs::exists(source)) throw BalanceImportError((root.filename() / "balance" / (table + ".csv")).string(), 1, 0, "file not found");
        BalanceTableResult r;
        r.table = table;
        r.output = (root / "resources" / (table + ".json")).string();
        std::string json = Convert(table, ReadFile(source), (root.filename() / "balance" / (table + ".csv")).string(), &r.rows);
        converted.emplace_back(std::move(r), std::move(json));
    }
    fs::create_directories(root / "resources");
    std::vector<BalanceTableResult> results;
    for (auto& [r, json] : converted) {
        // Write beside, then rename: a reader never sees half a table.
        const std::string tmp = r.output + ".tmp";
        {
            std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
            f << json;
            if (!f) throw Engine::Error("cannot write " + tmp);
        }
        fs::rename(tmp, r.output);
        results.push_back(r);
    }
    return results;
}

}  // namespace Oskerra::Quorrin::Configs
