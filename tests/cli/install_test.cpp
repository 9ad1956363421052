// `cmake --install` of this build tree into a temporary prefix gives a quorrin that runs from any
// folder with its content, beside its desktop entry and icons.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/cli/cli_run.h"

namespace {

namespace fs = std::filesystem;
using CliTest::Quoted;
using CliTest::Quorrin;

TEST(Install, APrefixRunsFromAnywhereWithItsContent) {
    CliTest::TempFolder prefix, elsewhere;
    const CliTest::Result install = Quorrin("--install " + Quoted(QUORRIN_BUILD_DIR) + " --prefix " + Quoted(prefix.Path()), "", QUORRIN_CMAKE);
    ASSERT_EQ(install.exitCode, 0) << install.out << install.err;

    const fs::path bin = prefix.Path() / "bin/quorrin", content = prefix.Path() / "share/quorrin/content";
    for (const fs::path& file : {bin, content / "scenes/MainScene.json", content / "balance/EnemyBalanceConfig.csv",
                                 prefix.Path() / "share/applications/quorrin.desktop", prefix.Path() / "share/icons/hicolor/256x256/apps/quorrin.png",
                                 prefix.Path() / "share/icons/hicolor/48x48/apps/quorrin.png"})
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
    EXPECT_EQ(CliTest::ReadText(prefix.Path() / "share/icons/hicolor/256x256/apps/quorrin.png").substr(1, 3), "PNG");

    // Run from a folder with no content anywhere above it.
    const CliTest::Result check = Quorrin("content check", "", bin.string(), elsewhere.Path());
    EXPECT_EQ(check.exitCode, 0) << check.err;
    EXPECT_EQ(check.out.rfind(content.string() + ": ", 0), 0u) << check.out;
    const CliTest::Result play = Quorrin("play --headless --quiet --frames 120 --data-dir " + Quoted(elsewhere.Path() / "data"), "", bin.string(), elsewhere.Path());
    EXPECT_EQ(play.exitCode, 0) << play.err;
    EXPECT_EQ(play.err, "");

    // --content still wins over the installed folder.
    const fs::path other = elsewhere.CopyContent();
    const CliTest::Result overridden = Quorrin("content check --content " + Quoted(other), "", bin.string(), elsewhere.Path());
    EXPECT_EQ(overridden.out.rfind(other.string() + ": ", 0), 0u) << overridden.out;
}

}  // namespace
