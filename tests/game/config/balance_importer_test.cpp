// The balance importer: the real sheets, the resource text it writes, errors that name the file,
// line and column of a bad cell, and the check `quorrin content check` runs over the sheets.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/assets/asset_database.h"
#include "engine/assets/json_text.h"
#include "game/config/balance_importer.h"
#include "game/config/enemy_balance_config.h"
#include "game/config/player_balance_config.h"
#include "tests/game/config/app_test.h"

namespace {

using namespace Oskerra::Quorrin::Configs;
namespace fs = std::filesystem;

// Runs the importer inside the temporary content folder, so imports never write over the
// repository's own resources.
class BalanceImporterTest : public AppTesting::AppTest {
protected:
    // Returns the raw bytes, with line endings kept. A file that cannot be opened reads as an
    // empty string, not as an error.
    std::string Read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    void CopySheets() {
        for (const auto& t : BalanceImporter::TableNames()) CopyRealContent("balance/" + t + ".csv");
    }
};

// Imports fresh copies of the sheets and compares the output byte for byte with the resources kept
// in the repository, so a sheet edited without a new import fails here.
TEST_F(BalanceImporterTest, TheCommittedResourcesAreWhatTheSheetsImportTo) {
    CopySheets();
    auto results = BalanceImporter::ImportAll(root.string());
    // An ASSERT, because the row counts below index the first three results.
    ASSERT_EQ(results.size(), 3u);
    for (const auto& r : results) {
        const std::string path = Engine::AssetDatabase::ResourcePath(r.table);
        EXPECT_EQ(Read(root / path), Read(realRoot / path)) << r.table << ": run `quorrin content import-balance`";
    }
    // Row counts leave out the header. They are tied to position, so they also fix the enemy table
    // as the first result.
    EXPECT_EQ(results[0].rows, 30u);
    EXPECT_EQ(results[1].rows, 25u);
    EXPECT_EQ(results[2].rows, 25u);
}

// Follows the values through the whole path: sheet to JSON text, then JSON through the asset
// database into typed fields. A column that landed in the wrong field would show up as a wrong
// number here.
TEST_F(BalanceImporterTest, ImportedTablesLoadAsTheGamesAssetsWithEveryColumnInItsField) {
    CopySheets();
    BalanceImporter::ImportAll(root.string());
    auto& enemy = Engine::AssetDatabase::Current().Load<EnemyBalanceConfig>("resources/EnemyBalanceConfig.json");
    // Stops the test if the table is short, since Items[0] is read right after.
    ASSERT_EQ(enemy.Items.size(), 30u);
    // The first data row of the sheet, column by column.
    const EnemyBalanceItem& w = enemy.Items[0];
    EXPECT_EQ(w.WaveNumber, 1);
    EXPECT_EQ(w.RegularEnemyHealth, 20);
    EXPECT_FLOAT_EQ(w.RegularEnemyDamage, 2.0f);
    EXPECT_FLOAT_EQ(w.RegularEnemySpeed, 2.2f);
    EXPECT_EQ(w.BossEnemyHealth, 450);
    EXPECT_EQ(w.RegularEnemiesNumber, 5);
    EXPECT_EQ(w.WaveStartingCoins, 80);
    auto& menu = Engine::AssetDatabase::Current().Load<PlayerBalanceMenuConfig>("resources/PlayerBalanceMenuConfig.json");
    // Items[1] is the second data row. Its 12.5 also shows that a fraction survives the import.
    EXPECT_FLOAT_EQ(menu.Items[1].Damage, 12.5f);
    EXPECT_EQ(menu.Items[1].RegenHpPrice, 19);
    // The curve: enemies get tougher and upgrades dearer from row to row.
    for (std::size_t i = 1; i < enemy.Items.size(); ++i) EXPECT_GT(enemy.Items[i].RegularEnemyHealth, enemy.Items[i - 1].RegularEnemyHealth) << i;
    // Strictly greater: two neighbouring rows with the same price fail. The loop starts at 1
    // because row 0 has no row before it.
    for (std::size_t i = 1; i < menu.Items.size(); ++i) EXPECT_GT(menu.Items[i].DamagePrice, menu.Items[i - 1].DamagePrice) << i;
}

TEST_F(BalanceImporterTest, ColumnsMayComeInAnyOrderAndBlankLinesAreSkipped) {
    // The sheet packs several tolerated forms together: a byte order mark in front of the first
    // header, a space before "Level", Windows line endings, an empty line, a leading plus sign and
    // an exponent. Hp comes first, so the mark has to be dropped before that header can match its
    // column.
    const std::string csv =
        "\xEF\xBB\xBFHp, Level,Damage,DamagePrice,FireRate,FireRatePrice,HpPrice,RegenHp,RegenHpPrice\r\n"
        "100,0,10,20,1,25,20,1.5,15\r\n"
        "\r\n"
        "120,1,+12.5,25,1.12,31,25,1.4e0,19\r\n";
    std::size_t rows = 0;
    const std::string json = BalanceImporter::Convert("PlayerBalanceConfig", csv, "content/balance/PlayerBalanceConfig.csv", &rows);
    // Two, not three: neither the header nor the blank line in the middle counts as a row.
    EXPECT_EQ(rows, 2u);
    // The converted text goes under a name of its own, and is then loaded as an asset to prove
    // that the fields were filled by header name and not by position. Hp, for example, is the
    // first column here but the sixth in the usual order.
    WriteContent("resources/T.json", json);
    auto& t = Engine::AssetDatabase::Current().Load<PlayerBalanceConfig>("resources/T.json");
    ASSERT_EQ(t.Items.size(), 2u);
    EXPECT_FLOAT_EQ(t.Items[0].Hp, 100);
    EXPECT_FLOAT_EQ(t.Items[0].RegenHp, 1.5f);
    EXPECT_FLOAT_EQ(t.Items[1].Damage, 12.5f);
    EXPECT_EQ(t.Items[1].Level, 1);
}

// Converts the same row twice, once plain and once with quotes, blanks around a quoted cell and
// Windows line endings. Comparing the two JSON texts shows that none of this leaks into the
// output.
TEST_F(BalanceImporterTest, QuotedCellsAsSpreadsheetsSaveThemImportLikePlainOnes) {
    const std::string header = "Level,Damage,DamagePrice,FireRate,FireRatePrice,Hp,HpPrice,RegenHp,RegenHpPrice\n";
    const std::string plain = BalanceImporter::Convert("PlayerBalanceConfig", header + "0,4.5,20,1,25,100,20,1.5,15\n", "t.csv");
    const std::string quoted = BalanceImporter::Convert(
        "PlayerBalanceConfig", "\"Level\",\"Damage\",DamagePrice,FireRate,FireRatePrice,Hp,HpPrice,RegenHp,RegenHpPrice\r\n\"0\",\"4.5\", \"20\" ,1,25,100,20,\"1.5\",15\r\n",
        "t.csv");
    EXPECT_EQ(quoted, plain);
}

TEST_F(BalanceImporterTest, BadSheetsAreReportedWithFileLineAndColumn) {
    const std::string header = "Level,Damage,DamagePrice,FireRate,FireRatePrice,Hp,HpPrice,RegenHp,RegenHpPrice\n";
    const std::string f = "content/balance/PlayerBalanceConfig.csv";
    struct Case {
        std::string csv;
        std::string message;
    };
    // The column is where the cell's text starts. In "1,12.5,abc" seven characters come before
    // abc, which gives 8. For a quoted cell it is the opening quote. The blank last cell begins at
    // column 23, but its space is skipped, so the error says 24. Faults of a whole row or of the
    // header, such as 8 cells instead of 9 or a missing column, carry a line and no column.
    const Case cases[] = {
        {header + "0,10,20,1,25,100,20,1,15\n1,12.5,abc,1,25,100,20,1,15\n", f + ":3:8: DamagePrice: expected an integer, got \"abc\""},
        {header + "0,10,20,1,25,100,20,1,15\n1,1.5x,20,1,25,100,20,1,15\n", f + ":3:3: Damage: expected a number, got \"1.5x\""},
        {header + "0,10,2.5,1,25,100,20,1,15\n", f + ":2:6: DamagePrice: expected an integer, got \"2.5\""},
        {header + "0,10,20,1,25,100,20,1, \n", f + ":2:24: RegenHpPrice: empty cell"},
        {header + "0,10,20,1,25,100,20,1,3000000000\n", f + ":2:23: RegenHpPrice: \"3000000000\" does not fit a 32-bit integer"},
        {header + "0,nan,20,1,25,100,20,1,15\n", f + ":2:3: Damage: \"nan\" is not a finite 32-bit number"},
        {header + "0,10,20,1,25,100,20,1\n", f + ":2: expected 9 cells, got 8"},
        {"Level,Damage,Dmg\n", f + ":1:14: unknown column \"Dmg\" (columns: Level, Damage, DamagePrice, FireRate, FireRatePrice, Hp, HpPrice, RegenHp, RegenHpPrice)"},
        {"Level,Damage,Level\n", f + ":1:14: column \"Level\" appears twice"},
        {"Level,Damage,DamagePrice,FireRate,FireRatePrice,Hp,HpPrice,RegenHp\n0,1,1,1,1,1,1,1\n", f + ":1: missing column \"RegenHpPrice\""},
        {header, f + ":1: no rows after the header"},
        {"\n\n", f + ":1: no header row"},
        {header + "0,\"4,5\",20,1,25,100,20,1,15\n", f + ":2:3: Damage: expected a number, got \"4,5\" (write decimals with a point: 4.5)"},
        {header + "0,\"10,20,1,25,100,20,1,15\n", f + ":2:3: a quoted cell is not closed (a quote starts it here and none ends it)"},
    };
    for (const Case& c : cases) {
        try {
            BalanceImporter::Convert("PlayerBalanceConfig", c.csv, f);
            // Reached only if Convert accepts the sheet. Without it, a case that raises no error
            // would pass unnoticed.
            ADD_FAILURE() << "no error for: " << c.csv;
        } catch (const BalanceImportError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // An unknown table name is a caller's mistake and not a fault in a sheet, so it raises a
    // different error type, without a position.
    EXPECT_THROW(BalanceImporter::Convert("UnknownTable", header, f), Engine::ArgumentOutOfRangeError);
}

// The import is all or nothing. The enemy sheet is good here, yet its output must keep the old
// text because the menu sheet is bad, so a sheet's result may not be written before the others
// have converted.
TEST_F(BalanceImporterTest, OneBadSheetLeavesEveryOutputUntouched) {
    CopySheets();
    WriteContent("resources/EnemyBalanceConfig.json", "old enemy");
    WriteContent("resources/PlayerBalanceMenuConfig.json", "old menu");
    // A header with two of the nine columns makes this sheet fail.
    WriteContent("balance/PlayerBalanceMenuConfig.csv", "Level,Damage\n");
    EXPECT_THROW(BalanceImporter::ImportAll(root.string()), BalanceImportError);
    EXPECT_EQ(Read(root / "resources/EnemyBalanceConfig.json"), "old enemy");
    EXPECT_EQ(Read(root / "resources/PlayerBalanceMenuConfig.json"), "old menu");
    // This output did not exist before the import, so a failed run must not create it either.
    EXPECT_FALSE(fs::exists(root / "resources/PlayerBalanceConfig.json"));
    // The menu sheet is still bad at this point, yet the error names the missing enemy sheet,
    // which shows that the enemy table is handled first.
    fs::remove(root / "balance/EnemyBalanceConfig.csv");
    try {
        BalanceImporter::ImportAll(root.string());
        ADD_FAILURE();
    } catch (const BalanceImportError& e) {
        EXPECT_EQ(std::string(e.what()), "content/balance/EnemyBalanceConfig.csv:1: file not found");
    }
}

// ---- The check -----------------------------------------------------------------------------

class BalanceCheckTest : public BalanceImporterTest {
protected:
    /// The real sheets and the resources imported from them, the resources a day older.
    void CopyTables() {
        // Both copies overwrite what is already there, so a test can call this again to undo its
        // patches and imports.
        CopySheets();
        for (const auto& t : BalanceImporter::TableNames()) {
            CopyRealContent(Engine::AssetDatabase::ResourcePath(t));
            const fs::path sheet = root / ("balance/" + t + ".csv"), resource = root / Engine::AssetDatabase::ResourcePath(t);
            // Sets the resource's time from the sheet's and not from the clock, so the gap is
            // exactly a day whatever times the copies got. The mismatch messages say "older than
            // this table", which depends on this order.
            fs::last_write_time(resource, fs::last_write_time(sheet) - std::chrono::hours(24));
        }
    }
    /// Replaces `from` by `to` (once) in a sheet, keeping it newer than its resource.
    void Patch(const std::string& table, const std::string& from, const std::string& to) {
        const fs::path sheet = root / ("balance/" + table + ".csv");
        // Taken before the rewrite, which would stamp the sheet with the current time, and put
        // back at the end to keep the gap set by CopyTables.
        const auto time = fs::last_write_time(sheet);
        std::string text = Read(sheet);
        // Finds the first match only. Callers start the pattern with a line break to tie it to the
        // start of a row: "1,20," alone could also match inside a longer number, such as in
        // "21,20,".
        const auto at = text.find(from);
        // A failed ASSERT leaves this helper but not the calling test, which then goes on with the
        // sheet unpatched.
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        WriteContent("balance/" + table + ".csv", text);
        fs::last_write_time(sheet, time);
    }
    // Runs the check and keeps only the texts of the issues, in the order reported. The number of
    // sheets checked is handed out only to callers that pass a pointer.
    std::vector<std::string> Issues(int* sheets = nullptr) {
        const BalanceCheckReport report = BalanceImporter::Check();
        if (sheets) *sheets = report.sheetsChecked;
        std::vector<std::string> out;
        for (const auto& i : report.issues) out.push_back(i.text);
        return out;
    }
};

TEST_F(BalanceCheckTest, TheCommittedTablesPass) {
    CopyTables();
    int sheets = 0;
    EXPECT_EQ(Issues(&sheets), std::vector<std::string>{});
    EXPECT_EQ(sheets, 3);
}

// Values out of range, with the resources imported again so that only the range is at fault. The
// first data line of each real sheet is patched (line 2): the enemy table's reads
// "1,20,2.0,2.2,5,..." (WaveNumber at column 1, RegularEnemyHealth 3, RegularEnemySpeed 10), the
// menu table's "0,10.0,20,1.0,..." (FireRate at 11), the in-round table's "0,0.0,30,..." (DamagePrice at 7).
TEST_F(BalanceCheckTest, ValuesOutOfRangeAndRepeatedLabelsNameTheirCell) {
    const std::string enemy = "content/balance/EnemyBalanceConfig.csv";
    struct Case {
        std::string table, from, to;
        std::string issue;
    };
    const Case cases[] = {
        {"EnemyBalanceConfig", "\n1,20,2.0,2.2,", "\n1,20,2.0,-2.2,",
         enemy + ":2:10: error: RegularEnemySpeed is -2.2: a speed cannot be negative (0 keeps the speed of the bot template's navigation agent)"},
        {"EnemyBalanceConfig", "\n1,20,2.0,2.2,", "\n1,20,2.0,0,",
         enemy + ":2:10: warning: RegularEnemySpeed is 0: the regular bots of this wave keep the speed of their template's navigation agent"},
        {"EnemyBalanceConfig", "\n1,20,", "\n1,0,",
         enemy + ":2:3: error: RegularEnemyHealth is 0 while 5 regular bots spawn in this wave: they would die as they appear"},
        {"EnemyBalanceConfig", "\n1,20,2.0,2.2,5,", "\n1,20,2.0,2.2,-5,", enemy + ":2:14: error: RegularEnemyCoinDrop is -5: a money drop cannot be negative"},
        {"EnemyBalanceConfig", "\n2,22,", "\n1,22,",
         enemy + ":3:1: error: wave number 1 appears again (first on line 2); the game reads rows by position, so one of them is misplaced"},
        {"PlayerBalanceMenuConfig", "\n0,10.0,20,1.0,", "\n0,10.0,20,0,",
         "content/balance/PlayerBalanceMenuConfig.csv:2:11: error: FireRate is 0: a tower of this menu level would never shoot"},
        {"PlayerBalanceConfig", "\n0,0.0,30,", "\n0,0.0,-30,", "content/balance/PlayerBalanceConfig.csv:2:7: error: DamagePrice is -30: a price cannot be negative"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Restores the sheets and resources that the previous case patched and imported.
        CopyTables();
        Patch(c.table, c.from, c.to);
        BalanceImporter::ImportAll(root.string());
        // Compares the whole list, so a second issue caused by the same patch would fail the case
        // too.
        EXPECT_EQ(Issues(), std::vector<std::string>{c.issue});
    }
    // A kind that does not spawn in a wave may have any stats there: boss bots are absent from wave 1.
    CopyTables();
    // Sets the boss health from 450 to 0 and the boss speed from 1.1 to 0. The same zeros for the
    // regular bots are reported above, because five of them do spawn in wave 1.
    Patch("EnemyBalanceConfig", "\n1,20,2.0,2.2,5,14,1.5,4.5,8,90,6.0,1.4,20,450,15.0,1.1,", "\n1,20,2.0,2.2,5,14,1.5,4.5,8,90,6.0,1.4,20,0,15.0,0,");
    BalanceImporter::ImportAll(root.string());
    EXPECT_EQ(Issues(), std::vector<std::string>{});
}

// Covers the ways a resource can disagree with its sheet: a changed value, an added row, no file
// and a file that does not load. The messages all end with the command that repairs them.
TEST_F(BalanceCheckTest, AResourceThatIsNotWhatItsSheetImportsToSaysToImport) {
    const std::string enemy = "content/balance/EnemyBalanceConfig.csv";
    const std::string fix = "run `quorrin content import-balance`";
    CopyTables();
    Patch("EnemyBalanceConfig", "\n1,20,2.0,2.2,", "\n1,20,2.0,2.5,");  // edited, not imported
    EXPECT_EQ(Issues(), std::vector<std::string>{enemy + ":2:10: error: RegularEnemySpeed is 2.5 here but 2.2 in "
                                                            "content/resources/EnemyBalanceConfig.json, which is older than this table: " + fix});
    // The import brings the resource up to the edited sheet, and that alone clears the issue.
    BalanceImporter::ImportAll(root.string());
    EXPECT_EQ(Issues(), std::vector<std::string>{});

    // A row added at the end.
    CopyTables();
    // Must match the last row of the real enemy sheet exactly, or Patch finds nothing to replace.
    const std::string last = "30,535,18.6,3.07,14,374,14.0,5.66,17,2407,55.9,1.98,34,12037,139.8,1.39,118,32,57,19,7,5,1,370";
    Patch("EnemyBalanceConfig", last, last + "\n31,600,20.1,3.1,15,420,15.1,5.7,18,2700,60.4,2.0,35,13500,151.0,1.4,120,33,60,20,8,5,0,380");
    EXPECT_EQ(Issues(), std::vector<std::string>{enemy + ":32: error: 31 rows here but 30 in content/resources/EnemyBalanceConfig.json, which is older than this table: " + fix});

    // No resource at all, and a resource that does not load.
    CopyTables();
    fs::remove(root / "resources/PlayerBalanceConfig.json");
    WriteContent("resources/PlayerBalanceMenuConfig.json", "{\"type\": \"Oskerra.Quorrin.Configs.PlayerBalanceMenuConfig\", \"fields\": {\"Items\": 3}}");
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(Issues(), (std::vector<std::string>{
                            "content/balance/PlayerBalanceConfig.csv: error: content/resources/PlayerBalanceConfig.json is missing, and the game loads it: " + fix,
                            "content/balance/PlayerBalanceMenuConfig.csv: error: content/resources/PlayerBalanceMenuConfig.json does not load "
                            "(content/resources/PlayerBalanceMenuConfig.json: /fields/Items: expected an array, got an integer): " + fix}));
}

TEST_F(BalanceCheckTest, ASheetThatDoesNotReadIsReportedWhereItBreaks) {
    CopyTables();
    // The first match is the one in the header, so this renames a column and leaves the numbers
    // alone.
    Patch("EnemyBalanceConfig", "RegularEnemySpeed", "RegularEnemySped");
    fs::remove(root / "balance/PlayerBalanceConfig.csv");
    int sheets = 0;
    const std::vector<std::string> issues = Issues(&sheets);
    // One issue for each broken sheet: a header that does not read is not followed by mismatch
    // reports for its rows.
    ASSERT_EQ(issues.size(), 2u);
    // Finding the text at position 0 means "starts with", which leaves the rest of the column list
    // open. Column 50 follows from the three headers before it: 11 + 19 + 19 characters with their
    // commas make 49.
    EXPECT_EQ(issues[0].rfind("content/balance/EnemyBalanceConfig.csv:1:50: error: unknown column \"RegularEnemySped\" (columns: WaveNumber, ", 0), 0u)
        << issues[0];
    EXPECT_EQ(issues[1], "content/balance/PlayerBalanceConfig.csv: error: no such sheet; the game's PlayerBalanceConfig resource is imported from it");
    // The sheet with the bad header counts as checked, the missing one does not.
    EXPECT_EQ(sheets, 2);
}

}  // namespace
