// `quorrin content check` end to end: its findings on standard error and its summary on standard
// output, the balance sheets among the files it reads, and `content import-balance` taking the
// quoted cells spreadsheets write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/cli/cli_run.h"

namespace {

namespace fs = std::filesystem;
using CliTest::Quoted;
using CliTest::Quorrin;

TEST(ContentCheck, FindingsGoToStandardErrorAndTheSummaryToStandardOutput) {
    CliTest::TempFolder tmp;
    const fs::path content = tmp.CopyContent("templates/bots/FastBot.json", "\"_speed\": 6", "\"_speed\": \"fast\"");
    const CliTest::Result r = Quorrin("content check --content " + Quoted(content));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("content/templates/bots/FastBot.json: /components/0/fields/_speed: expected a number, got a string\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("FastBot"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.rfind(content.string() + ": ", 0), 0u) << r.out;
}

TEST(ContentCheck, ASheetEditedButNotImportedFailsUntilItIsImported) {
    CliTest::TempFolder tmp;
    // The first wave's regular bots get faster in the sheet only.
    const fs::path content = tmp.CopyContent("balance/EnemyBalanceConfig.csv", "\n1,20,2.0,2.2,", "\n1,20,2.0,2.5,");
    const std::string check = "content check --content " + Quoted(content);
    const CliTest::Result stale = Quorrin(check);
    EXPECT_EQ(stale.exitCode, 1);
    EXPECT_NE(stale.err.find("content/balance/EnemyBalanceConfig.csv:2:10: error: RegularEnemySpeed is 2.5 here but 2.2 in "
                             "content/resources/EnemyBalanceConfig.json"),
              std::string::npos)
        << stale.err;
    EXPECT_NE(stale.err.find("run `quorrin content import-balance`"), std::string::npos) << stale.err;
    EXPECT_NE(stale.out.find(" 1 errors,"), std::string::npos) << stale.out;

    const CliTest::Result import = Quorrin("content import-balance --content " + Quoted(content));
    EXPECT_EQ(import.exitCode, 0) << import.err;
    const CliTest::Result fresh = Quorrin(check);
    EXPECT_EQ(fresh.exitCode, 0) << fresh.err;
    EXPECT_EQ(fresh.err, "");
}

TEST(ContentCheck, AMalformedSheetIsReportedWithLineAndColumn) {
    CliTest::TempFolder tmp;
    const fs::path content = tmp.CopyContent("balance/PlayerBalanceConfig.csv", "\n1,3.0,", "\n1,\"3.0,");
    const CliTest::Result r = Quorrin("content check --content " + Quoted(content));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("content/balance/PlayerBalanceConfig.csv:3:3: error: a quoted cell is not closed"), std::string::npos) << r.err;
}

TEST(ContentCheck, QuotedCellsImportAsTheirValues) {
    CliTest::TempFolder tmp;
    const fs::path content = tmp.CopyContent();
    // The menu sheet as a spreadsheet saves it: every cell quoted, CRLF line ends.
    const fs::path sheet = content / "balance/PlayerBalanceMenuConfig.csv";
    std::string text = CliTest::ReadText(sheet), quoted = "\"";
    for (char c : text) quoted += c == ',' ? std::string("\",\"") : c == '\n' ? std::string("\"\r\n\"") : std::string(1, c);
    quoted.erase(quoted.size() - 1);  // the opening quote of a line that is not there
    std::ofstream(sheet, std::ios::binary | std::ios::trunc) << quoted;
    const std::string before = CliTest::ReadText(content / "resources/PlayerBalanceMenuConfig.json");
    const CliTest::Result import = Quorrin("content import-balance --content " + Quoted(content));
    EXPECT_EQ(import.exitCode, 0) << import.err;
    EXPECT_EQ(CliTest::ReadText(content / "resources/PlayerBalanceMenuConfig.json"), before);
    EXPECT_EQ(Quorrin("content check --content " + Quoted(content)).exitCode, 0);
}

}  // namespace
