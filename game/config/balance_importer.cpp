/*
 * Turns the balance sheets, kept as CSV, into the JSON resources the game loads, and checks that
 * the two agree. Both uses go through ParseSheet, which matches header names to the row type's
 * reflected fields and throws at the first fault. ImportAll converts every table before it writes
 * one, so a bad sheet leaves the resources untouched. Check collects instead: a SheetCheck for
 * each table takes the findings of the value rules and of the comparison with the resource, and
 * passes them to the report when it is destroyed.
 */
#include "game/config/balance_importer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "engine/assets/asset_database.h"
#include "engine/assets/content_root.h"
#include "engine/assets/csv_reader.h"
#include "engine/assets/json_text.h"
#include "engine/core/reflection.h"
#include "game/config/enemy_balance_config.h"
#include "game/config/player_balance_config.h"

namespace Oskerra::Quorrin::Configs {
namespace {

namespace fs = std::filesystem;

std::string Where(const std::string& file, int line, int column) {
    return column > 0 ? fmt::format("{}:{}:{}", file, line, column) : fmt::format("{}:{}", file, line);
}

// Lines count from 1, so the default 0 marks a finding that belongs to no place in the sheet.
struct CellAt {
    int line = 0, column = 0;
};

// A sheet read into rows, with where each row's cells stood (per field of the row type).
template <class Row>
struct Sheet {
    std::vector<Row> rows;
    // cells[r][f] is where field f of rows[r] stood. Here f is the field's index in the row type,
    // not the column's position in the sheet, and both vectors grow together.
    std::vector<std::vector<CellAt>> cells;
    int headerLine = 1;
};

// Parses one cell and writes it through the field's untyped accessor, so row must point to the
// type that the field was taken from.
void SetCell(const Engine::FieldInfo& field, void* row, const Engine::CsvCell& cell, const std::string& file) {
    // Always throws, which is why the code after each call can rely on the condition that was
    // tested.
    auto fail = [&](const std::string& what) {
        throw BalanceImportError(file, cell.line, cell.column, field.name + ": " + what);
    };
    if (cell.text.empty()) fail("empty cell");
    const char* first = cell.text.data();
    const char* last = first + cell.text.size();
    void* slot = field.access(row);
    switch (field.type->kind) {
        case Engine::ValueKind::Int: {
            long long v = 0;
            auto [end, ec] = std::from_chars(first, last, v);
            // Two ways to be too large: twenty digits overflow the 64-bit parse, while 3000000000
            // parses but exceeds 32 bits. The end test leaves "3000000000x" to the next message,
            // as it is not a number at all.
            if (ec == std::errc::result_out_of_range || (ec == std::errc() && end == last &&
                                                         (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())))
                fail("\"" + cell.text + "\" does not fit a 32-bit integer");
            // The whole cell must be used up: "12.5" stops at the point and is refused rather than
            // cut to 12.
            if (ec != std::errc() || end != last) fail("expected an integer, got \"" + cell.text + "\"");
            field.type->setInt(slot, v);
            break;
        }
        case Engine::ValueKind::Float: {
            // strtod rather than from_chars: it accepts a leading '+' the way spreadsheets write it.
            errno = 0;
            char* end = nullptr;
            const double v = std::strtod(first, &end);
            // "4,5" parses as 4 and stops at the comma, so it arrives here and gets the hint about
            // decimal points.
            if (end != last) {
                // A spreadsheet set to a language with decimal commas quotes "4,5".
                if (cell.text.find(',') != std::string::npos) fail("expected a number, got \"" + cell.text + "\" (write decimals with a point: 4.5)");
                fail("expected a number, got \"" + cell.text + "\"");
            }
            // strtod also accepts "nan" and "inf" and turns 1e999 into infinity. 1e39 is finite as
            // a double but beyond the largest float, about 3.4e38.
            if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) fail("\"" + cell.text + "\" is not a finite 32-bit number");
            field.type->setFloat(slot, v);
            break;
        }
        // Caused by the row type and not by the sheet: a field of another kind cannot be filled
        // from a cell.
        default:
            fail("the column's field is neither an integer nor a number");
    }
}

// Columns may stand in any order, but each field of Row needs exactly one. The header is settled
// first, because the cells below are assigned through it.
template <class Row>
Sheet<Row> ParseSheet(const std::string& text, const std::string& file) {
    const std::vector<Engine::FieldInfo>& fields = Engine::RecordInfoFor(typeid(Row)).fields;
    std::vector<Engine::CsvRecord> records;
    try {
        records = Engine::ReadCsv(text);
    } catch (const Engine::CsvSyntaxError& e) {
        // The reader was given only the text, so the file's name is added to its position here.
        throw BalanceImportError(file, e.Line(), e.Column(), e.Detail());
    }
    if (records.empty()) throw BalanceImportError(file, 1, 0, "no header row");
    Sheet<Row> sheet;
    sheet.headerLine = records[0].line;
    std::vector<std::size_t> columns;  // field index of each header column
    std::map<std::string, int> seen;
    for (const Engine::CsvCell& c : records[0].cells) {
        // One past the last valid index, used as the mark for "no such field".
        std::size_t match = fields.size();
        for (std::size_t f = 0; f < fields.size(); ++f)
            if (fields[f].name == c.text) match = f;
        if (match == fields.size()) {
            std::string names;
            for (const auto& f : fields) names += (names.empty() ? "" : ", ") + f.name;
            throw BalanceImportError(file, c.line, c.column, "unknown column \"" + c.text + "\" (columns: " + names + ")");
        }
        if (seen.count(c.text)) throw BalanceImportError(file, c.line, c.column, "column \"" + c.text + "\" appears twice");
        seen[c.text] = c.column;
        columns.push_back(match);
    }
    // An absent column has no cell to point at, so the error names the header line alone.
    for (const auto& f : fields)
        if (!seen.count(f.name)) throw BalanceImportError(file, sheet.headerLine, 0, "missing column \"" + f.name + "\"");
    for (std::size_t r = 1; r < records.size(); ++r) {
        const Engine::CsvRecord& record = records[r];
        // Tested before any cell is read, as a longer record would index past the end of columns.
        if (record.cells.size() != columns.size())
            throw BalanceImportError(file, record.line, 0,
                                     "expected " + std::to_string(columns.size()) + " cells, got " + std::to_string(record.cells.size()));
        Row row{};
        std::vector<CellAt> at(fields.size());
        for (std::size_t i = 0; i < record.cells.size(); ++i) {
            // columns leads from the sheet's order to the type's: if the third column names the
            // first field, columns[2] is 0 and the cell goes to field 0.
            SetCell(fields[columns[i]], &row, record.cells[i], file);
            at[columns[i]] = {record.cells[i].line, record.cells[i].column};
        }
        sheet.rows.push_back(row);
        sheet.cells.push_back(std::move(at));
    }
    if (sheet.rows.empty()) throw BalanceImportError(file, sheet.headerLine, 0, "no rows after the header");
    return sheet;
}

// Writes one row per line, with a comma after each but the last as JSON demands. className goes in
// as the resource's type.
template <class Row>
std::string ToResource(const std::string& className, const std::vector<Row>& rows) {
    std::string out = "{\n  \"type\": \"" + className + "\",\n  \"fields\": {\n    \"Items\": [\n";
    for (std::size_t i = 0; i < rows.size(); ++i) out += "      " + Engine::ToJsonText(rows[i]) + (i + 1 < rows.size() ? ",\n" : "\n");
    out += "    ]\n  }\n}\n";
    return out;
}

std::string ReadFile(const fs::path& path) {
    // Binary mode passes the bytes on unchanged, so line endings are left to the CSV reader.
    std::ifstream f(path, std::ios::binary);
    if (!f) throw Engine::Error("cannot read " + path.string());
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// ---- Checking -------------------------------------------------------------------------------

// Collects one sheet's findings and hands them to the report in the order of the sheet's cells.
class SheetCheck {
public:
    // Keeps a reference to the report, which must outlive this object. Findings reach it only in
    // the destructor, so it is complete only after the check has gone out of scope; early returns
    // in CheckTable lose nothing.
    SheetCheck(std::string contentPath, std::string display, BalanceCheckReport& report)
        : _path(std::move(contentPath)), _display(std::move(display)), _report(report) {}
    ~SheetCheck() {
        std::stable_sort(_found.begin(), _found.end(), [](const Found& a, const Found& b) {
            return std::pair(a.at.line, a.at.column) < std::pair(b.at.line, b.at.column);
        });
        for (const Found& f : _found) {
            const std::string where = f.at.line > 0 ? Where(_display, f.at.line, f.at.column) : _display;
            _report.issues.push_back({f.error, _path, where + (f.error ? ": error: " : ": warning: ") + f.text});
        }
    }
    // A copy would hand the same findings to the report a second time.
    SheetCheck(const SheetCheck&) = delete;
    SheetCheck& operator=(const SheetCheck&) = delete;
    const std::string& Display() const { return _display; }
    void Error(CellAt at, const std::string& text) { _found.push_back({true, at, text}); }
    void Warning(CellAt at, const std::string& text) { _found.push_back({false, at, text}); }

private:
    struct Found {
        bool error;
        CellAt at;
        std::string text;
    };
    std::string _path, _display;
    BalanceCheckReport& _report;
    std::vector<Found> _found;
};

template <class Row>
std::size_t FieldIndex(const char* name) {
    const auto& fields = Engine::RecordInfoFor(typeid(Row)).fields;
    for (std::size_t f = 0; f < fields.size(); ++f)
        if (fields[f].name == name) return f;
    // Signals a column name misspelt in the checks below rather than a fault in the sheet.
    throw Engine::KeyNotFoundError(std::string("no balance column ") + name);
}

// A cell's value as a number (ints and floats alike) and as the sheet would show it.
template <class Row>
double Value(const Row& row, std::size_t field) {
    const Engine::FieldInfo& f = Engine::RecordInfoFor(typeid(Row)).fields[field];
    // The accessor takes a mutable pointer; the row is only read through it. A 32-bit integer fits
    // a double exactly, so labels compare without rounding.
    void* slot = f.access(const_cast<Row*>(&row));
    return f.type->kind == Engine::ValueKind::Int ? static_cast<double>(f.type->getInt(slot)) : f.type->getFloat(slot);
}
template <class Row>
std::string Shown(const Row& row, std::size_t field) {
    const Engine::FieldInfo& f = Engine::RecordInfoFor(typeid(Row)).fields[field];
    // The same formatter writes the resource's rows, so a message shows a number as it stands
    // there.
    return Engine::ToJsonText(*f.type, f.access(const_cast<Row*>(&row)));
}

// Reports each negative row, not just the first. 0 passes here and is judged separately where it
// matters.
template <class Row>
void CheckNotNegative(const Sheet<Row>& sheet, SheetCheck& check, const std::string& column, const char* what, const char* note = "") {
    const std::size_t f = FieldIndex<Row>(column.c_str());
    for (std::size_t r = 0; r < sheet.rows.size(); ++r)
        if (Value(sheet.rows[r], f) < 0)
            check.Error(sheet.cells[r][f], fmt::format("{} is {}: {} cannot be negative{}", column, Shown(sheet.rows[r], f), what, note));
}

// Rows are read by position; a label seen twice is a copied or a misplaced row.
template <class Row>
void CheckLabels(const Sheet<Row>& sheet, SheetCheck& check, const char* column, const char* what) {
    const std::size_t f = FieldIndex<Row>(column);
    std::map<double, int> firstLine;
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const auto [it, added] = firstLine.emplace(Value(sheet.rows[r], f), sheet.cells[r][f].line);
        if (!added)
            check.Error(sheet.cells[r][f], fmt::format("{} {} appears again (first on line {}); the game reads rows by position, so one of them is misplaced",
                                                       what, Shown(sheet.rows[r], f), it->second));
    }
}

// Negative values are errors in each row, whereas zeros in health and speed are judged only for
// the kinds that spawn in that wave.
void CheckEnemySheet(const Sheet<EnemyBalanceItem>& sheet, SheetCheck& check) {
    using Row = EnemyBalanceItem;
    CheckLabels(sheet, check, "WaveNumber", "wave number");
    struct Kind {
        const char* name;
        std::string prefix;  // "Regular" for RegularEnemyHealth, ...
    };
    for (const Kind& k : {Kind{"regular", "Regular"}, Kind{"fast", "Fast"}, Kind{"big", "Big"}, Kind{"boss", "Boss"}}) {
        // The count's column uses the plural: the prefix "Fast" gives FastEnemyHealth but
        // FastEnemiesNumber. A name that matches no field makes FieldIndex throw.
        const std::string health = k.prefix + "EnemyHealth", speed = k.prefix + "EnemySpeed", count = k.prefix + "EnemiesNumber";
        CheckNotNegative(sheet, check, health, "a health");
        CheckNotNegative(sheet, check, k.prefix + "EnemyDamage", "a damage");
        CheckNotNegative(sheet, check, speed, "a speed", " (0 keeps the speed of the bot template's navigation agent)");
        CheckNotNegative(sheet, check, k.prefix + "EnemyCoinDrop", "a money drop");
        CheckNotNegative(sheet, check, count, "a number of bots");
        const std::size_t h = FieldIndex<Row>(health.c_str()), s = FieldIndex<Row>(speed.c_str()), n = FieldIndex<Row>(count.c_str());
        for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
            const Row& row = sheet.rows[r];
            // A negative count is skipped here as well; CheckNotNegative has already reported it.
            if (Value(row, n) <= 0) continue;  // the kind does not spawn in this wave: its stats are not read
            if (Value(row, h) == 0)
                check.Error(sheet.cells[r][h], fmt::format("{} is 0 while {} {} bots spawn in this wave: they would die as they appear", health,
                                                           Shown(row, n), k.name));
            if (Value(row, s) == 0)
                check.Warning(sheet.cells[r][s], fmt::format("{} is 0: the {} bots of this wave keep the speed of their template's navigation agent", speed, k.name));
        }
    }
}

// absolute tells how a 0 in the stats is to be read, and is true for the menu table only. A price
// of 0 is accepted in both tables.
void CheckPlayerSheet(const Sheet<PlayerBalanceItem>& sheet, SheetCheck& check, bool absolute) {
    using Row = PlayerBalanceItem;
    CheckLabels(sheet, check, "Level", "level");
    for (const char* c : {"Damage", "FireRate", "Hp", "RegenHp"}) CheckNotNegative(sheet, check, c, "a tower stat");
    for (const char* c : {"DamagePrice", "FireRatePrice", "HpPrice", "RegenHpPrice"}) CheckNotNegative(sheet, check, c, "a price");
    if (!absolute) return;  // the in-round table holds increments: 0 adds nothing
    // The menu table holds the tower's values themselves.
    const std::size_t hp = FieldIndex<Row>("Hp"), rate = FieldIndex<Row>("FireRate");
    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        if (Value(sheet.rows[r], hp) == 0) check.Error(sheet.cells[r][hp], "Hp is 0: a tower of this menu level would have no health");
        if (Value(sheet.rows[r], rate) == 0) check.Error(sheet.cells[r][rate], "FireRate is 0: a tower of this menu level would never shoot");
    }
}

// The resource the game loads must be what the sheet imports to.
template <class Config, class Row>
void CompareWithResource(const Sheet<Row>& sheet, const std::string& table, const fs::path& csvFile, SheetCheck& check) {
    const std::string resource = Engine::AssetDatabase::ResourcePath(table);
    const std::string shown = Engine::ContentRoot::DisplayName(resource);
    const fs::path file = Engine::ContentRoot::FileOf(resource);
    const std::string fix = "run `quorrin content import-balance`";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        check.Error({}, shown + " is missing, and the game loads it: " + fix);
        return;
    }
    // The file times only add a hint to the message; whether there is an error is decided by the
    // contents.
    const bool older = fs::last_write_time(file, ec) < fs::last_write_time(csvFile, ec);
    const std::string tail = std::string(older ? ", which is older than this table" : "") + ": " + fix;
    // Declared outside the try block so that it lives as long as config, which points to what Load
    // returned.
    Engine::AssetDatabase db;
    const Config* config = nullptr;
    try {
        config = &db.Load<Config>(resource);
    } catch (const Engine::Error& e) {
        check.Error({}, shown + " does not load (" + e.what() + "): " + fix);
        return;
    }
    const auto& fields = Engine::RecordInfoFor(typeid(Row)).fields;
    // Only rows present on both sides are compared; this is also the index of the first row that
    // just one side has.
    const std::size_t common = std::min(sheet.rows.size(), config->Items.size());
    for (std::size_t r = 0; r < common; ++r)
        for (std::size_t f = 0; f < fields.size(); ++f) {
            // Comparing the shown text means that a reported difference is visible in the message:
            // it cannot read "4.5 here but 4.5 there".
            const std::string here = Shown(sheet.rows[r], f), there = Shown(config->Items[r], f);
            if (here != there) {
                check.Error(sheet.cells[r][f], fmt::format("{} is {} here but {} in {}{}", fields[f].name, here, there, shown, tail));
                return;  // the first difference says enough
            }
        }
    if (sheet.rows.size() != config->Items.size()) {
        // With 12 rows here and 10 in the resource, common is 10 and the error points to the line
        // of the eleventh row. With fewer rows here there is no such line, so it points to the
        // header.
        const CellAt at = common < sheet.rows.size() ? sheet.cells[common][0] : CellAt{sheet.headerLine, 0};
        check.Error({at.line, 0}, fmt::format("{} rows here but {} in {}{}", sheet.rows.size(), config->Items.size(), shown, tail));
    }
}

// Checks one table from file to resource. A missing or unreadable sheet ends the check early,
// since the later steps need its rows.
template <class Config, class Row>
void CheckTable(const std::string& table, BalanceCheckReport& report, void (*checkValues)(const Sheet<Row>&, SheetCheck&)) {
    const std::string path = "balance/" + table + ".csv";
    SheetCheck check(path, Engine::ContentRoot::DisplayName(path), report);
    const fs::path file = Engine::ContentRoot::FileOf(path);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        check.Error({}, "no such sheet; the game's " + table + " resource is imported from it");
        return;
    }
    // Counted before parsing: a malformed sheet counts as checked, a missing one does not.
    ++report.sheetsChecked;
    Sheet<Row> sheet;
    try {
        sheet = ParseSheet<Row>(ReadFile(file), check.Display());
    } catch (const BalanceImportError& e) {
        // Passes on the detail and the position separately, because SheetCheck puts the place in
        // front itself and what() already contains it.
        check.Error({e.Line(), e.Column()}, e.Detail());
        return;
    }
    checkValues(sheet, check);
    CompareWithResource<Config>(sheet, table, file, check);
}

}  // namespace

// The message joins place and detail for direct display; the parts are kept as well for callers
// that build their own line.
BalanceImportError::BalanceImportError(const std::string& file, int line, int column, const std::string& detail)
    : Engine::Error(Where(file, line, column) + ": " + detail), _file(file), _line(line), _column(column), _detail(detail) {}

// ImportAll walks this list and passes each name to Convert, which throws for one it does not
// know. A new table therefore needs an entry here, a branch in Convert and a call in Check.
const std::vector<std::string>& BalanceImporter::TableNames() {
    static const std::vector<std::string> names{"EnemyBalanceConfig", "PlayerBalanceConfig", "PlayerBalanceMenuConfig"};
    return names;
}

std::string BalanceImporter::Convert(const std::string& table, const std::string& csvText, const std::string& file, std::size_t* rowCount) {
    // Generic because the enemy and player sheets have different row types. rowCount may be null
    // when the caller does not need the number.
    auto finish = [&](auto sheet, const char* className) {
        if (rowCount) *rowCount = sheet.rows.size();
        return ToResource(className, sheet.rows);
    };
    if (table == "EnemyBalanceConfig") return finish(ParseSheet<EnemyBalanceItem>(csvText, file), "Oskerra.Quorrin.Configs.EnemyBalanceConfig");
    if (table == "PlayerBalanceConfig") return finish(ParseSheet<PlayerBalanceItem>(csvText, file), "Oskerra.Quorrin.Configs.PlayerBalanceConfig");
    if (table == "PlayerBalanceMenuConfig")
        return finish(ParseSheet<PlayerBalanceItem>(csvText, file), "Oskerra.Quorrin.Configs.PlayerBalanceMenuConfig");
    throw Engine::ArgumentOutOfRangeError("table", "\"" + table + "\" is not a balance table");
}

std::vector<BalanceTableResult> BalanceImporter::ImportAll(const std::string& contentRoot) {
    const fs::path root(contentRoot);
    // Holds the finished text of each table until all have been converted; nothing is written
    // before that.
    std::vector<std::pair<BalanceTableResult, std::string>> converted;
    for (const std::string& table : TableNames()) {
        const fs::path source = root / "balance" / (table + ".csv");
        // Messages name the sheet from the content folder's own name onwards: for a root of
        // /work/content that is content/balance/ and the file.
        if (!fs::exists(source)) throw BalanceImportError((root.filename() / "balance" / (table + ".csv")).string(), 1, 0, "file not found");
        BalanceTableResult r;
        r.table = table;
        r.output = (root / "resources" / (table + ".json")).string();
        // Fills r.rows through the pointer, so it has to run before r is moved into the list.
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

// Goes through all three tables even when one has errors, so a single run reports on each of them.
BalanceCheckReport BalanceImporter::Check() {
    BalanceCheckReport report;
    CheckTable<EnemyBalanceConfig, EnemyBalanceItem>("EnemyBalanceConfig", report, &CheckEnemySheet);
    // A lambda without captures converts to the plain function pointer CheckTable takes, and fixes
    // the absolute argument. The types are spelled out because Row cannot be deduced from a
    // lambda.
    CheckTable<PlayerBalanceConfig, PlayerBalanceItem>("PlayerBalanceConfig", report,
                                                       [](const Sheet<PlayerBalanceItem>& s, SheetCheck& c) { CheckPlayerSheet(s, c, false); });
    // The same row type as above, but read as absolute values: an Hp or FireRate of 0 is an error
    // here.
    CheckTable<PlayerBalanceMenuConfig, PlayerBalanceItem>("PlayerBalanceMenuConfig", report,
                                                           [](const Sheet<PlayerBalanceItem>& s, SheetCheck& c) { CheckPlayerSheet(s, c, true); });
    return report;
}

}  // namespace Oskerra::Quorrin::Configs
