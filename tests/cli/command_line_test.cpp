// The command line as users type it: a wrong one prints what is wrong and the usage of the command
// concerned on standard error and exits 2; --content is taken at every level; colour codes never go
// into a pipe or a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_run.h"

namespace {

using CliTest::Quoted;
using CliTest::Quorrin;

struct UsageCase {
    const char* name;
    std::string args;
    std::string error;  ///< the first line of standard error
    std::string usage;  ///< the usage line it must show
    friend void PrintTo(const UsageCase& c, std::ostream* out) { *out << c.name; }
};

class UsageErrorTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageErrorTest, PrintsWhatIsWrongAndTheUsageOfTheCommandAndExitsTwo) {
    const UsageCase& c = GetParam();
    const CliTest::Result r = Quorrin(c.args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.error);
    EXPECT_NE(r.err.find(c.usage), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrorTest,
    ::testing::Values(
        UsageCase{"NoSubCommand", "", "quorrin: A subcommand is required", "Usage: quorrin [OPTIONS] SUBCOMMAND"},
        UsageCase{"UnknownTopLevelOption", "--bogus", "quorrin: unknown option or argument: --bogus", "Usage: quorrin [OPTIONS] SUBCOMMAND"},
        UsageCase{"UnknownPlayOption", "play --bogus", "quorrin: The following argument was not expected: --bogus", "Usage: quorrin play [OPTIONS]"},
        UsageCase{"ContentWithoutItsSubCommand", "content", "quorrin: A subcommand is required", "Usage: quorrin content [OPTIONS] SUBCOMMAND"},
        UsageCase{"UnknownCheckOption", "content check --fx", "quorrin: The following argument was not expected: --fx", "Usage: quorrin content check [OPTIONS]"},
        UsageCase{"BadNumber", "play --frames -1", "quorrin: --frames: must be 0 or more, got -1", "Usage: quorrin play [OPTIONS]"},
        UsageCase{"MissingContentFolder", "content check --content /no/such/folder", "quorrin: --content: Directory does not exist: /no/such/folder",
                  "Usage: quorrin content check [OPTIONS]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLine, HelpAndVersionGoToStandardOutputAndExitZero) {
    const CliTest::Result help = Quorrin("play --help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: quorrin play [OPTIONS]"), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "");
    const CliTest::Result version = Quorrin("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("0.", 0), 0u) << version.out;
}

TEST(CommandLine, ContentIsTakenWhereverItStands) {
    CliTest::TempFolder tmp;
    const std::string content = tmp.CopyContent().string();
    for (const std::string& args : {"--content " + Quoted(content) + " content check", "content --content " + Quoted(content) + " check",
                                    "content check --content " + Quoted(content)}) {
        SCOPED_TRACE(args);
        const CliTest::Result r = Quorrin(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out.rfind(content + ": ", 0), 0u) << r.out;  // the summary names the folder checked
        EXPECT_NE(r.out.find(" 0 errors, 0 warnings, 0 need --fix"), std::string::npos) << r.out;
    }
}

TEST(CommandLine, NoColourCodesIntoAPipeOrWithNoColor) {
    // The development build logs while it plays; a release build logs nothing, which passes too.
    for (const char* environment : {"", "NO_COLOR=1"}) {
        CliTest::TempFolder tmp;
        const CliTest::Result r = Quorrin("play --headless --frames 60 --data-dir " + Quoted(tmp.Path()), environment);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << r.err;
    }
}

}  // namespace
