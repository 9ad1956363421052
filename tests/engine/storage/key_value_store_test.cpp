// The player store: kinds, zero values on a kind mismatch, 64-bit integers, delete-all, atomic saves,
// corruption and what its recovery tells.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>

#include "engine/core/errors.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/internal/sqlite_file.h"
#include "engine/storage/key_value_store.h"
#include "tests/support/engine_test.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Opens stores on real SQLite files in a temporary folder, damages those files from outside and
// checks what the next opening makes of them. Braces end one store before its file is touched or
// opened again, and a further store on the same path shows what has reached the disk. Save also
// leaves a backup at the path plus ".bak", which recovery draws on. What was lost or restored is
// read from the recovery note, the recovery record and the log. The remaining tests cover failure
// texts, the runtime's own store and the choice of data folder.
class KeyValueStoreTest : public Testing::EngineTest {
protected:
    KeyValueStoreTest() {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("quorrin-store-" + std::to_string(rd()));
        // Only the outer folder is made here; "save" is left for the store to create when it
        // opens.
        fs::create_directories(dir);
        path = (dir / "save" / "player.db").string();
    }
    ~KeyValueStoreTest() override {
        std::error_code ec;
        // Takes the backup and any files moved aside with it. The error code keeps a failed
        // removal from throwing out of the destructor.
        fs::remove_all(dir, ec);
    }
    std::vector<std::string> FilesWith(const std::string& part) const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(fs::path(path).parent_path()))
            if (e.path().filename().string().find(part) != std::string::npos) out.push_back(e.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted for tests that compare
        // the whole list.
        std::sort(out.begin(), out.end());
        return out;
    }
    void Overwrite(std::uintmax_t offset, const std::string& bytes) {
        // Opened for reading as well as writing, since writing alone would cut the file to nothing
        // before the bytes go in.
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(offset));
        f << bytes;
    }
    fs::path dir;
    std::string path;
};

TEST_F(KeyValueStoreTest, KindsPersistAcrossReopenAndMismatchedReadsGiveZero) {
    {
        KeyValueStore s(path);
        s.SetInt("Level", 12);
        s.SetFloat("Volume", 0.35f);
        s.SetString("Name", "tower");
        // An empty string is a stored value, not a missing one: after reopening, the key exists
        // and the caller's default is not used.
        s.SetString("Empty", "");
        EXPECT_TRUE(s.HasUnsavedChanges());
        ASSERT_TRUE(s.Save());
        EXPECT_FALSE(s.HasUnsavedChanges());
    }
    KeyValueStore s(path);
    EXPECT_EQ(s.RecoveryNote(), "");
    EXPECT_EQ(s.GetInt("Level", 1), 12);
    EXPECT_EQ(s.GetFloat("Volume", 1), 0.35f);
    EXPECT_EQ(s.GetString("Name", "x"), "tower");
    EXPECT_TRUE(s.HasKey("Empty"));
    EXPECT_EQ(s.GetString("Empty", "default"), "");
    // Absent keys give the caller's default; another kind gives that kind's zero value.
    const struct {
        const char* key;
        int i;
        float f;
        const char* str;
    } cases[] = {{"Absent", 80, 2.5f, "dflt"}, {"Level", 12, 0.0f, ""}, {"Volume", 0, 0.35f, ""}, {"Name", 0, 0.0f, "tower"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // The defaults differ from zero to tell the two rules apart: "Absent" gives 80, while
        // "Volume", a float, gives 0.
        EXPECT_EQ(s.GetInt(c.key, 80), c.i);
        EXPECT_EQ(s.GetFloat(c.key, 2.5f), c.f);
        EXPECT_EQ(s.GetString(c.key, "dflt"), c.str);
    }
    s.SetString("Level", "now a string");  // a key changes kind on write
    EXPECT_EQ(s.KindOf("Level"), KeyValueStore::Kind::String);
    // The old integer 12 is gone and the default 5 is not used either, because the key exists with
    // another kind.
    EXPECT_EQ(s.GetInt("Level", 5), 0);
}

TEST_F(KeyValueStoreTest, IntegersKeepTheir64BitsAndReadAsIntWithoutWrapping) {
    // 2^31 is one more than the largest int and -2^40 lies far below the smallest, so each needs
    // the 64-bit form.
    const std::int64_t big = std::int64_t{1} << 31, small = -(std::int64_t{1} << 40);
    {
        KeyValueStore s(path);
        s.SetInt64("Gems", big);
        s.SetInt64("Debt", small);
        ASSERT_TRUE(s.Save());
    }
    KeyValueStore s(path);
    EXPECT_EQ(s.GetInt64("Gems"), big);
    EXPECT_EQ(s.GetInt64("Debt"), small);
    // Held to int's ends: 2^31 used to read as -2147483648.
    EXPECT_EQ(s.GetInt("Gems"), std::numeric_limits<int>::max());
    // The same limit at the lower end: -2^40 reads as the smallest int.
    EXPECT_EQ(s.GetInt("Debt"), std::numeric_limits<int>::min());
    EXPECT_EQ(s.GetInt64("Absent", 5), 5);
    s.SetString("Gems", "x");
    EXPECT_EQ(s.GetInt64("Gems", 5), 0);
}

TEST_F(KeyValueStoreTest, WritesStayInMemoryUntilSave) {
    KeyValueStore s(path);
    s.SetInt("Gems", 3);
    {
        // A second store on the same file, opened while the first still holds its unsaved value,
        // sees only what is on disk.
        KeyValueStore other(path);
        EXPECT_FALSE(other.HasKey("Gems"));
    }
    s.Save();
    // Neither this change nor the deletion of an absent key is saved, so the file still says 3.
    s.SetInt("Gems", 4);
    s.DeleteKey("Nothing");
    KeyValueStore other(path);
    EXPECT_EQ(other.GetInt("Gems"), 3);
}

TEST_F(KeyValueStoreTest, DeleteKeyAndDeleteAllReachTheFileAtSave) {
    {
        KeyValueStore s(path);
        s.SetInt("A", 1);
        s.SetInt("B", 2);
        s.SetInt("C", 3);
        s.Save();
        // Deleted after a first save, so the second save has to remove a row that is already in
        // the file.
        s.DeleteKey("A");
        s.Save();
    }
    {
        KeyValueStore s(path);
        EXPECT_FALSE(s.HasKey("A"));
        // B and C are left.
        EXPECT_EQ(s.Count(), 2u);
        s.DeleteAll();
        // The deletion shows in memory at once, before any save.
        EXPECT_FALSE(s.HasKey("B"));
        s.SetInt("D", 4);  // written after the delete-all, so it survives it
        s.Save();
    }
    KeyValueStore s(path);
    EXPECT_EQ(s.Count(), 1u);
    EXPECT_EQ(s.GetInt("D"), 4);
}

TEST_F(KeyValueStoreTest, ASaveThatFailsHalfWayKeepsThePreviousSave) {
    KeyValueStore s(path);
    s.SetInt("Level", 1);
    s.SetInt("Money", 80);
    ASSERT_TRUE(s.Save());
    s.SetInt("Level", 2);
    s.SetInt("Money", 500);
    s.SetString("New", "x");
    // Rows count from 0, so the hook allows rows 0 and 1 and refuses the third of the three
    // changed keys.
    s.SetWriteHook([](std::size_t row) { return row < 2; });  // dies after writing two rows
    EXPECT_FALSE(s.Save());
    EXPECT_EQ(Logged().Count(LogLevel::Error), 1);
    {
        // Read from disk while the failed store is still open. Both old values are there, though
        // two new rows had been written: a save takes effect whole or not at all.
        KeyValueStore disk(path);
        EXPECT_EQ(disk.GetInt("Level"), 1);
        EXPECT_EQ(disk.GetInt("Money"), 80);
        EXPECT_FALSE(disk.HasKey("New"));
    }
    // The changes were kept in memory, and the next good save writes them.
    EXPECT_TRUE(s.HasUnsavedChanges());
    // Clearing the hook lets the same store save again, without the values being set a second
    // time.
    s.SetWriteHook(nullptr);
    EXPECT_TRUE(s.Save());
    KeyValueStore disk(path);
    EXPECT_EQ(disk.GetInt("Money"), 500);
    EXPECT_EQ(disk.GetString("New"), "x");
}

TEST_F(KeyValueStoreTest, GarbageFileIsMovedAsideAndTheBackupRestored) {
    {
        KeyValueStore s(path);
        s.SetInt("Level", 7);
        s.Save();
    }
    // Made by the save above; the recovery below depends on it.
    ASSERT_TRUE(fs::exists(path + ".bak"));
    // 8192 bytes of x do not begin with SQLite's header, so the file cannot be opened as a
    // database. The junk log beside it must not stop the recovery either.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
    std::ofstream(path + "-wal", std::ios::binary) << "junk";
    KeyValueStore s(path);
    EXPECT_EQ(s.GetInt("Level"), 7);
    EXPECT_NE(s.RecoveryNote().find("restored the last good backup"), std::string::npos) << s.RecoveryNote();
    const auto aside = FilesWith(".corrupt-");
    // The file goes aside together with its -wal and -shm files, under one time stamp.
    ASSERT_EQ(aside.size(), 3u) << ::testing::PrintToString(FilesWith("player"));
    // Cut from the first name and then expected in all three, which shows that they share it.
    const std::string stamp = aside[0].substr(aside[0].find(".corrupt-"));
    // The order is that of the sort: '-' comes before '.', so the two side files precede the main
    // one.
    EXPECT_EQ(aside, (std::vector<std::string>{"player.db-shm" + stamp, "player.db-wal" + stamp, "player.db" + stamp}));
    EXPECT_EQ(Logged().Count(LogLevel::Error), 1) << ::testing::PrintToString(Logged().AllTexts());
    // Searching backwards from position 0 can only match at the start, so a result of 0 means that
    // the message begins with this text. Other tests here use the same idiom.
    EXPECT_EQ(Logged().Texts(LogLevel::Error)[0].rfind("[KeyValueStore]: the store \"" + path + "\" was corrupt; moved aside as ", 0), 0u);
    // The restored store is a sound database again.
    s.SetInt("Level", 8);
    EXPECT_TRUE(s.Save());
}

TEST_F(KeyValueStoreTest, DamagedPagesWithoutABackupStartEmpty) {
    {
        KeyValueStore s(path);
        // 400 values of 100 bytes make at least 40,000 bytes, so the table spreads over many
        // pages.
        for (int i = 0; i < 400; ++i) s.SetString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
        s.Save();
    }
    fs::remove(path + ".bak");
    const auto size = fs::file_size(path);
    // Makes sure that the page overwritten next lies inside the file and is not added at its end.
    ASSERT_GT(size, 3 * 4096u);
    // Covers bytes 8192 to 12287. The header at the start of the file stays intact, so the damage
    // has to be found further in.
    Overwrite(2 * 4096, std::string(4096, '\x5a'));  // a page in the middle of the table
    KeyValueStore s(path);
    EXPECT_EQ(s.Count(), 0u);
    EXPECT_NE(s.RecoveryNote().find("no usable backup, starting empty"), std::string::npos) << s.RecoveryNote();
    EXPECT_EQ(FilesWith(".corrupt-").size(), 3u);
}

TEST_F(KeyValueStoreTest, TruncatedFileFallsBackToTheBackup) {
    {
        KeyValueStore s(path);
        for (int i = 0; i < 400; ++i) s.SetInt("key" + std::to_string(i), i);
        s.Save();
    }
    // The first half, header included, is still good; what gives the damage away is the missing
    // rest.
    fs::resize_file(path, fs::file_size(path) / 2);
    KeyValueStore s(path);
    // All the rows come back, including the last one written, so they are from the backup and not
    // from the half that remained.
    EXPECT_EQ(s.Count(), 400u);
    EXPECT_EQ(s.GetInt("key399"), 399);
}

// Runs SQL on a file of its own, as another program (or a hand edit) would.
void RunSql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // Opening creates the file if it is gone, which the cases that delete the store first rely on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A store file gone, emptied, or replaced by a database that is not a player store, while the last
// good backup remains: the backup comes back, the damaged file goes aside, and the next save keeps
// the backup's progress instead of overwriting it with defaults.
TEST_F(KeyValueStoreTest, AGoodBackupOutlivesAStoreThatWasLostOrReplaced) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
        // The words that follow the store's quoted path in the recovery note.
        const char* note;
        // False only for the deleted file, where there is nothing left to move.
        bool movedAside;
    };
    const Case cases[] = {
        {"emptied", [](const std::string& p) { std::ofstream(p, std::ios::trunc); }, "was empty", true},
        {"deleted", [](const std::string& p) { fs::remove(p); }, "was missing", false},
        {"another schema",
         [](const std::string& p) { fs::remove(p); RunSql(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)"); },
         "was not a player store (another program's database: it has no kv table)", true},
        {"kv of other columns",
         [](const std::string& p) { fs::remove(p); RunSql(p, "CREATE TABLE kv(k TEXT, v TEXT)"); },
         "was not a player store (its kv table has the columns k, v instead of key, kind, value, updated)", true},
        {"kv a view",
         [](const std::string& p) { fs::remove(p); RunSql(p, "CREATE TABLE t(a); CREATE VIEW kv AS SELECT a FROM t"); },
         "was not a player store (its kv is a view, not a table)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Clears what the previous case left, its backup above all. In the first case the folder
        // does not exist yet; with the error code the loop then simply has nothing to visit.
        for (const auto& e : fs::directory_iterator(fs::path(path).parent_path(), ec)) fs::remove(e.path(), ec);
        {
            KeyValueStore s(path);
            s.SetInt("Gems", 777);
            ASSERT_TRUE(s.Save());
        }
        // The side files go first, so that the damage concerns the store file alone and no
        // leftover log plays a part.
        fs::remove(path + "-wal", ec);
        fs::remove(path + "-shm", ec);
        c.damage(path);
        {
            KeyValueStore s(path);
            EXPECT_EQ(s.GetInt("Gems"), 777);
            EXPECT_EQ(s.RecoveryNote().rfind("the store \"" + path + "\" " + std::string(c.note), 0), 0u) << s.RecoveryNote();
            EXPECT_NE(s.RecoveryNote().find("restored the last good backup"), std::string::npos) << s.RecoveryNote();
            // This pattern matches the main file only, since a side file has -wal or -shm before
            // ".corrupt-".
            EXPECT_EQ(FilesWith("player.db.corrupt-").empty(), !c.movedAside);
            s.SetInt("Level", 3);
            EXPECT_TRUE(s.Save());
        }
        // The backup is opened as a store of its own. It holds the old 777 beside the new 3, so
        // the save after the recovery carried the restored progress on.
        KeyValueStore backup(path + ".bak");
        EXPECT_EQ(backup.GetInt("Gems"), 777);
        EXPECT_EQ(backup.GetInt("Level"), 3);
    }
}

// What the player is told comes from this: whether the backup came back or the store was reset, and
// where the damaged file went.
TEST_F(KeyValueStoreTest, TheRecoveryAtOpenSaysWhatWasDoneAndWhereTheDamagedFileWent) {
    using Outcome = KeyValueStore::Recovery::Outcome;
    struct Case {
        const char* name;
        bool backup;  ///< a good save (and so a backup) before the damage
        std::function<void(const std::string&)> damage;
        // None covers both a sound store and a first start; Reset means that the contents were
        // lost.
        Outcome outcome;
        bool keptAside;  ///< the damaged file was kept
    };
    auto garbage = [](const std::string& p) { std::ofstream(p, std::ios::binary | std::ios::trunc) << std::string(8192, 'x'); };
    // "new player" and "deleted with a backup" damage the file in the same way. Only the backup
    // beside it turns a missing file from a first start into a loss.
    const Case cases[] = {
        {"sound", true, [](const std::string&) {}, Outcome::None, false},
        {"new player", false, [](const std::string& p) { fs::remove(p); }, Outcome::None, false},
        {"garbage with a backup", true, garbage, Outcome::RestoredFromBackup, true},
        {"garbage without a backup", false, garbage, Outcome::Reset, true},
        {"deleted with a backup", true, [](const std::string& p) { fs::remove(p); }, Outcome::RestoredFromBackup, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Removes the whole save folder, so each case also has the store create it again.
        fs::remove_all(fs::path(path).parent_path(), ec);
        {
            KeyValueStore s(path);
            s.SetInt("Gems", 777);
            ASSERT_TRUE(s.Save());
        }
        if (!c.backup) fs::remove(path + ".bak");
        for (const char* suffix : {"-wal", "-shm"}) fs::remove(path + suffix, ec);
        c.damage(path);
        KeyValueStore s(path);
        const KeyValueStore::Recovery& r = s.RecoveryAtOpen();
        EXPECT_EQ(r.outcome, c.outcome);
        // 777 is expected where the store was sound or restored, and 0 where it was reset or new,
        // because GetInt gives 0 for an absent key when no default is passed.
        EXPECT_EQ(s.GetInt("Gems"), c.outcome == Outcome::Reset || std::string(c.name) == "new player" ? 0 : 777);
        if (c.keptAside) {
            // Asserted before the first entry is read. The single path is that of the main file,
            // as the check of its beginning shows.
            ASSERT_EQ(r.keptAs.size(), 1u);
            EXPECT_EQ(r.keptAs[0].rfind(path + ".corrupt-", 0), 0u) << r.keptAs[0];
            EXPECT_TRUE(fs::exists(r.keptAs[0]));
            EXPECT_EQ(r.reason, "was corrupt");
        } else {
            EXPECT_TRUE(r.keptAs.empty());
        }
    }
}

TEST_F(KeyValueStoreTest, ANewPlayerWithoutABackupStartsEmptyWithoutANote) {
    KeyValueStore s(path);
    // No file and no backup is the normal first start, so neither a note nor an error may come of
    // it.
    EXPECT_EQ(s.Count(), 0u);
    EXPECT_EQ(s.RecoveryNote(), "");
    EXPECT_EQ(Logged().Count(LogLevel::Error), 0);
}

TEST_F(KeyValueStoreTest, AFolderThatCannotBeMadeIsNamedWithTheReason) {
    // A plain file stands where the path needs a folder, so creating anything below it fails with
    // the system's "Not a directory".
    std::ofstream(dir / "file") << "x";
    try {
        KeyValueStore s((dir / "file" / "save" / "player.db").string());
        ADD_FAILURE() << "opened";
    } catch (const Error& e) {
        // The message must name the folder that could not be made, not the database file inside
        // it.
        EXPECT_EQ(std::string(e.what()).rfind("[KeyValueStore]: cannot create the folder \"" + (dir / "file" / "save").string() + "\"", 0), 0u)
            << e.what();
        EXPECT_NE(std::string(e.what()).find("Not a directory"), std::string::npos) << e.what();
    }
}

TEST(KeyValueStoreFailures, SayWhatIsWrongWithTheDiskOrTheFolder) {
    const std::string file = "/data/quorrin/player.db";
    struct Case {
        // SQLite's result code and the system's errno, with 0 for no system error. Where there is
        // one, its text ends the message in brackets.
        int code, system;
        const char* says;
    };
    // The errno can matter more than the code: SQLITE_CANTOPEN appears three times and reads as a
    // read-only file system, a missing permission or a missing folder. A failed write with ENOSPC
    // reads as a full disk, just like SQLITE_FULL. The last case has no wording of its own and
    // keeps SQLite's text.
    const Case cases[] = {
        {SQLITE_FULL, 0, "the disk holding \"/data/quorrin\" is full: free some space"},
        {SQLITE_IOERR_WRITE, ENOSPC, "the disk holding \"/data/quorrin\" is full: free some space (No space left on device)"},
        {SQLITE_CANTOPEN, EROFS, "the folder \"/data/quorrin\" is on a read-only file system (Read-only file system)"},
        {SQLITE_READONLY, 0, "the store or its folder \"/data/quorrin\" may not be written"},
        {SQLITE_CANTOPEN, EACCES, "the store or its folder \"/data/quorrin\" may not be written (Permission denied)"},
        {SQLITE_CANTOPEN, 0, "the folder \"/data/quorrin\" does not exist"},
        {SQLITE_IOERR, EIO, "disk I/O error (Input/output error)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StorageDetail::DescribeFailure(file, c.code, c.system, sqlite3_errstr(c.code)), c.says) << c.code << " " << c.system;
}

TEST_F(KeyValueStoreTest, RuntimeStoreIsSavedAtQuit) {
    // Makes this store the one that Current returns for the fixture's runtime.
    KeyValueStore& opened = KeyValueStore::OpenForRuntime(runtime, path);
    EXPECT_EQ(&KeyValueStore::Current(), &opened);
    KeyValueStore::Current().SetInt("Streak", 3);
    // The test never calls Save, so the value can reach the disk only through the quit handlers.
    Loop().RunQuitHandlers();
    KeyValueStore disk(path);
    EXPECT_EQ(disk.GetInt("Streak"), 3);
}

TEST(KeyValueStoreMemory, WithoutAFileTheRuntimeStoreLivesInMemory) {
    Runtime runtime;
    // No store was opened for this runtime, yet Current returns a working one.
    KeyValueStore& s = KeyValueStore::Current();
    s.SetFloat("Speed", 1.5f);
    // Saving succeeds although there is no file to write, so callers need no special case for a
    // store in memory.
    EXPECT_TRUE(s.Save());
    EXPECT_EQ(s.Path(), "");
    EXPECT_EQ(KeyValueStore::Current().GetFloat("Speed"), 1.5f);
}

TEST(DataDirectoryTest, FollowsXdgThenHomeUnlessOverridden) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied, because the pointer from getenv may no longer be good once the variable is changed.
    std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(DataDirectory::Get(), "/data/xdg/quorrin");
    unsetenv("XDG_DATA_HOME");
    // Without the XDG variable the folder lies below HOME, at the place the XDG standard names as
    // the default.
    EXPECT_EQ(DataDirectory::Get(), std::string(std::getenv("HOME")) + "/.local/share/quorrin");
    // A folder set by hand is used as it stands: the store file goes straight into it, with no
    // "quorrin" folder between.
    DataDirectory::Set("/tmp/elsewhere");
    EXPECT_EQ(DataDirectory::StoreFile(), "/tmp/elsewhere/player.db");
    // The folder and the environment belong to the whole process, so both are put back for later
    // tests. A variable that was unset at the start stays unset.
    DataDirectory::Set("");
    if (oldXdg) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
