// Where the content folder is found: --content first, then the installed layout beside the
// executable (ahead of a content/ folder further up), then the folders above the executable.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "engine/assets/asset_database.h"
#include "engine/assets/content_root.h"

namespace {

namespace fs = std::filesystem;
using Engine::ContentRoot;

class ContentRootTest : public ::testing::Test {
protected:
    ContentRootTest() {
        std::random_device rd;
        tmp = fs::temp_directory_path() / ("quorrin-root-" + std::to_string(rd()));
        installed = tmp / "share" / "quorrin" / "content";
        fs::create_directories(installed);
        exeFolder = fs::read_symlink("/proc/self/exe").parent_path();
    }
    ~ContentRootTest() override {
        ContentRoot::SetInstalled("", "");
        ContentRoot::Set("");
        std::error_code ec;
        fs::remove_all(tmp, ec);
    }
    fs::path tmp, installed, exeFolder;
};

TEST_F(ContentRootTest, TheInstalledLayoutBesideTheExecutableComesBeforeTheFoldersAbove) {
    // This test program lives in a build tree inside the repository, whose content/ is above it.
    const std::string repository = ContentRoot::FindUpward(exeFolder.string());
    ASSERT_FALSE(repository.empty());
    EXPECT_EQ(ContentRoot::Get(), repository);
    ContentRoot::SetInstalled(fs::relative(installed, exeFolder).string(), "");
    EXPECT_EQ(ContentRoot::Get(), installed.string());
    EXPECT_EQ(ContentRoot::DisplayName("scenes/MainScene.json"), "content/scenes/MainScene.json");
    // A relative folder that does not exist falls back to the search upward.
    ContentRoot::SetInstalled("no/such/folder", "");
    EXPECT_EQ(ContentRoot::Get(), repository);
    // --content wins over both.
    ContentRoot::SetInstalled(fs::relative(installed, exeFolder).string(), "");
    ContentRoot::Set(tmp.string());
    EXPECT_EQ(ContentRoot::Get(), tmp.string());
}

TEST_F(ContentRootTest, OnlyPathsOutsideTheFolderAreNoAsset) {
    ContentRoot::Set(installed.string());
    EXPECT_FALSE(Engine::AssetDatabase::Exists("../outside.json"));
    EXPECT_FALSE(Engine::AssetDatabase::Exists("/etc/passwd"));
    EXPECT_FALSE(ContentRoot::IsInside("a/../../b"));
    EXPECT_TRUE(ContentRoot::IsInside("scenes/MainScene.json"));
}

}  // namespace
