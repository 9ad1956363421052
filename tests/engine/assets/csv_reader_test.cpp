// The CSV reader: what spreadsheets save (quoted cells with commas, quotes and line breaks, CRLF,
// a byte-order mark) reads back cell by cell with the line and column each cell starts at.
#include <gtest/gtest.h>

#include "engine/assets/csv_reader.h"

namespace {

using Engine::CsvCell;
using Engine::CsvSyntaxError;
using Engine::ReadCsv;

// "text@line:column" for each cell, records separated by " | ": the whole reading in one string.
std::string Shown(std::string_view csv) {
    std::string out;
    for (const auto& record : ReadCsv(csv)) {
        if (!out.empty()) out += " | ";
        for (std::size_t i = 0; i < record.cells.size(); ++i) {
            const CsvCell& c = record.cells[i];
            out += (i ? "," : "") + std::string(c.quoted ? "q" : "") + "[" + c.text + "]@" + std::to_string(c.line) + ":" + std::to_string(c.column);
        }
    }
    return out;
}

struct ReadCase {
    const char* name;
    std::string csv;
    std::string read;
    friend void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }
};

class CsvReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(CsvReadTest, ReadsCellsWithWhereTheyStart) { EXPECT_EQ(Shown(GetParam().csv), GetParam().read); }

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvReadTest,
    ::testing::Values(
        ReadCase{"PlainCellsAreTrimmed", "a, b ,c\n1,2,3\n", "[a]@1:1,[b]@1:4,[c]@1:7 | [1]@2:1,[2]@2:3,[3]@2:5"},
        // A spreadsheet quotes numbers as text; the quote is where the cell starts.
        ReadCase{"QuotedCellsLoseTheirQuotes", "\"4.5\",\"12\"\n", "q[4.5]@1:1,q[12]@1:7"},
        ReadCase{"BlanksAroundAQuotedCellAreSkipped", " \"4.5\" ,x\n", "q[4.5]@1:2,[x]@1:9"},
        ReadCase{"CommasAndDoubledQuotesInsideQuotes", "\"a,b\",\"say \"\"hi\"\"\"\n", "q[a,b]@1:1,q[say \"hi\"]@1:7"},
        ReadCase{"ALineBreakInsideQuotesStaysInTheCell", "\"two\r\nlines\",x\r\ny,z\r\n", "q[two\nlines]@1:1,[x]@2:8 | [y]@3:1,[z]@3:3"},
        ReadCase{"TheByteOrderMarkIsNoColumn", "\xEF\xBB\xBFLevel,Hp\n", "[Level]@1:1,[Hp]@1:7"},
        ReadCase{"BlankLinesGiveNoRecord", "a\n\n  \n\r\nb", "[a]@1:1 | [b]@5:1"},
        ReadCase{"EmptyCellsStay", "a,,\n,\n", "[a]@1:1,[]@1:3,[]@1:4 | []@2:1,[]@2:2"},
        ReadCase{"AnEmptyQuotedCellIsARecord", "\"\"\n", "q[]@1:1"},
        ReadCase{"NothingReadsAsNoRecords", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CsvReader, MalformedQuotingNamesTheLineAndColumn) {
    struct Case {
        std::string csv;
        int line, column;
        std::string detail;
    };
    const Case cases[] = {
        {"a,b\n1,\"2\n3,4\n", 2, 3, "a quoted cell is not closed (a quote starts it here and none ends it)"},
        {"a,b\n1,\"2\"x\n", 2, 6, "text after the closing quote of a cell (write a quote inside a quoted cell as \"\")"},
    };
    for (const Case& c : cases) {
        try {
            ReadCsv(c.csv);
            ADD_FAILURE() << "no error for: " << c.csv;
        } catch (const CsvSyntaxError& e) {
            EXPECT_EQ(e.Line(), c.line) << c.csv;
            EXPECT_EQ(e.Column(), c.column) << c.csv;
            EXPECT_EQ(e.Detail(), c.detail);
            EXPECT_EQ(std::string(e.what()), std::to_string(c.line) + ":" + std::to_string(c.column) + ": " + c.detail);
        }
    }
}

}  // namespace
