// The content's fingerprint: the same files hash the same wherever the folder lies, and any change
// to a file's bytes, its name or the set of files changes it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/assets/content_hash.h"
#include "engine/core/errors.h"

namespace {

namespace fs = std::filesystem;

// Hashes small folder trees built in the temporary directory and compares the results. The fixture
// writes tree "a" with two files and copies it to "b"; the hash of "a" is the reference. For each
// change the test rebuilds "b" from "a", alters only "b" and hashes it again, so "a" must stay as
// constructed.
class ContentHashTest : public ::testing::Test {
protected:
    ContentHashTest() {
        std::random_device rd;
        // The random suffix keeps test processes that run at the same time out of each other's
        // folder, which the destructor deletes whole.
        root = fs::temp_directory_path() / ("quorrin-hash-" + std::to_string(rd()));
        Write(root / "a" / "content" / "scenes" / "Main.json", "{\"x\": 1}");
        Write(root / "a" / "content" / "balance" / "Waves.csv", "Wave,Bots\n1,5\n");
        fs::copy(root / "a", root / "b", fs::copy_options::recursive);
    }
    ~ContentHashTest() override {
        // The error_code overload reports a failed cleanup here instead of throwing out of a
        // destructor.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        // Binary mode keeps "\n" one byte on every platform. The temporary stream closes at the
        // end of the statement, so the text is written out before anything hashes it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    std::uint64_t HashOf(const char* copy) { return Engine::HashContentFolder((root / copy / "content").string()); }

    fs::path root;
};

TEST_F(ContentHashTest, ACopyElsewhereHashesTheSameAndEveryKindOfChangeDoesNot) {
    const std::uint64_t original = HashOf("a");
    EXPECT_EQ(HashOf("b"), original);
    struct Change {
        const char* what;
        std::function<void(const fs::path&)> apply;
    };
    const Change changes[] = {
        {"one byte", [](const fs::path& c) { Write(c / "scenes" / "Main.json", "{\"x\": 2}"); }},
        {"a renamed file", [](const fs::path& c) { fs::rename(c / "scenes" / "Main.json", c / "scenes" / "Main2.json"); }},
        {"a file moved to another folder", [](const fs::path& c) { fs::rename(c / "balance" / "Waves.csv", c / "scenes" / "Waves.csv"); }},
        {"a new empty file", [](const fs::path& c) { Write(c / "empty.txt", ""); }},
        {"bytes moved from one file to the next", [](const fs::path& c) {
             // Read in the order balance, scenes, the two files still give the same run of bytes
             // as before; only the boundary between them has moved by one line break.
             Write(c / "balance" / "Waves.csv", "Wave,Bots\n1,5");
             Write(c / "scenes" / "Main.json", "\n{\"x\": 1}");
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        // Leftovers such as Main2.json would otherwise carry over into the next case, and the
        // copy, which has no overwrite option, would fail on files already there.
        fs::remove_all(root / "b");
        fs::copy(root / "a", root / "b", fs::copy_options::recursive);
        change.apply(root / "b" / "content");
        EXPECT_NE(HashOf("b"), original);
    }
    EXPECT_THROW(Engine::HashContentFolder((root / "missing").string()), Engine::Error);
}

}  // namespace
