// The balance importer: the real sheets, the resource text it writes, and errors that name the file,
// line and column of a bad cell.
#include <gtest/gtest.h>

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

class BalanceImporterTest : public AppTesting::AppTest {
protected:
    std::string Read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), {}};
    }
    void CopySheets() {
        for (const auto& t : BalanceImporter::TableNames()) CopyRealContent("balance/" + t + ".csv");
    }
};

TEST_F(BalanceImporterTest, TheCommittedResourcesAreWhatTheSheetsImportTo) {
    CopySheets();
    auto results = BalanceImporter::ImportAll(root.string());
    ASSERT_EQ(results.size(), 3u);
    for (const auto& r : results) {
        const std::string path = Engine::AssetDatabase::ResourcePath(r.table);
        EXPECT_EQ(Read(root / path), Read(realRoot / path)) << r.table << ": run `quorrin content import-balance`";
    }
    EXPECT_EQ(results[0].rows, 30u);
    EXPECT_EQ(results[1].rows, 25u);
    EXPECT_EQ(results[2].rows, 25u);
}

TEST_F(BalanceImporterTest, ImportedTablesLoadAsTheGamesAssetsWithEveryColumnInItsField) {
    CopySheets();
    BalanceImporter::ImportAll(root.string());
    auto& enemy = Engine::AssetDatabase::Current().Load<EnemyBalanceConfig>("resources/EnemyBalanceConfig.json");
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
    EXPECT_FLOAT_EQ(menu.Items[1].Damage, 12.5f);
    EXPECT_EQ(menu.Items[1].RegenHpPrice, 19);
    // The curve: enemies get tougher and upgrades dearer from row to row.
    for (std::size_t i = 1; i < enemy.Items.size(); ++i) EXPECT_GT(enemy.Items[i].RegularEnemyHealth, enemy.Items[i - 1].RegularEnemyHealth) << i;
    for (std::size_t i = 1; i < menu.Items.size(); ++i) EXPECT_GT(menu.Items[i].DamagePrice, menu.Items[i - 1].DamagePrice) << i;
}

TEST_F(BalanceImporterTest, ColumnsMayComeInAnyOrderAndBlankLinesAreSkipped) {
    const std::string csv =
        "\xEF\xBB\xBFHp, Level,Damage,DamagePrice,FireRate,FireRatePrice,HpPrice,RegenHp,RegenHpPrice\r\n"
        "100,0,10,20,1,25,20,1.5,15\r\n"
        "\r\n"
        "120,1,+12.5,25,1.12,31,25,1.4e0,19\r\n";
    std::size_t rows = 0;
    const std::string json = BalanceImporter::Convert("PlayerBalanceConfig", csv, "content/balance/PlayerBalanceConfig.csv", &rows);
    EXPECT_EQ(rows, 2u);
    WriteContent("resources/T.json", json);
    auto& t = Engine::AssetDatabase::Current().Load<PlayerBalanceConfig>("resources/T.json");
    ASSERT_EQ(t.Items.size(), 2u);
    EXPECT_FLOAT_EQ(t.Items[0].Hp, 100);
    EXPECT_FLOAT_EQ(t.Items[0].RegenHp, 1.5f);
    EXPECT_FLOAT_EQ(t.Items[1].Damage, 12.5f);
    EXPECT_EQ(t.Items[1].Level, 1);
}

TEST_F(BalanceImporterTest, BadSheetsAreReportedWithFileLineAndColumn) {
    const std::string header = "Level,Damage,DamagePrice,FireRate,FireRatePrice,Hp,HpPrice,RegenHp,RegenHpPrice\n";
    const std::string f = "content/balance/PlayerBalanceConfig.csv";
    struct Case {
        std::string csv;
        std::string message;
    };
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
    };
    for (const Case& c : cases) {
        try {
            BalanceImporter::Convert("PlayerBalanceConfig", c.csv, f);
            ADD_FAILURE() << "no error for: " << c.csv;
        } catch (const BalanceImportError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    EXPECT_THROW(BalanceImporter::Convert("UnknownTable", header, f), Engine::ArgumentOutOfRangeError);
}

TEST_F(BalanceImporterTest, OneBadSheetLeavesEveryOutputUntouched) {
    CopySheets();
    WriteContent("resources/EnemyBalanceConfig.json", "old enemy");
    WriteContent("resources/PlayerBalanceMenuConfig.json", "old menu");
    WriteContent("balance/PlayerBalanceMenuConfig.csv", "Level,Damage\n");
    EXPECT_THROW(BalanceImporter::ImportAll(root.string()), BalanceImportError);
    EXPECT_EQ(Read(root / "resources/EnemyBalanceConfig.json"), "old enemy");
    EXPECT_EQ(Read(root / "resources/PlayerBalanceMenuConfig.json"), "old menu");
    EXPECT_FALSE(fs::exists(root / "resources/PlayerBalanceConfig.json"));
    fs::remove(root / "balance/EnemyBalanceConfig.csv");
    try {
        BalanceImporter::ImportAll(root.string());
        ADD_FAILURE();
    } catch (const BalanceImportError& e) {
        EXPECT_EQ(std::string(e.what()), "content/balance/EnemyBalanceConfig.csv:1: file not found");
    }
}

}  // namespace
