/*
 * Keeps a key-value store in a single SQLite file and brings it back into use when that file is
 * damaged, foreign or lost. The constructor classifies the file through OpenChecked and hands a
 * corrupt, foreign or unexpectedly empty one to Recover, which moves it aside, copies in the .bak
 * file if that passes a check, and opens again. LoadInto then fills a KeyValueStore from the kv
 * table, and Write puts its pending changes back in one transaction. Backup refreshes the .bak
 * file that a later Recover depends on. They share the connection _db, which the constructor
 * leaves open.
 */
#include "engine/storage/internal/sqlite_file.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace Engine::StorageDetail {
namespace {

constexpr int kSchemaVersion = 1;

// The low byte of an extended result code is its primary code, so masking catches the variants
// too: SQLITE_CORRUPT_VTAB is 267, and 267 & 0xff is 11, SQLITE_CORRUPT. OpenChecked turns
// extended codes on, so comparing rc directly would miss them.
bool IsCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Prepared statement that finalizes itself.
struct Statement {
    // Stays null when preparing fails, which sqlite3_finalize accepts, so the destructor needs no
    // test. Callers look at rc before they step.
    sqlite3_stmt* st = nullptr;
    int rc = SQLITE_OK;
    Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr); }
    ~Statement() { sqlite3_finalize(st); }
};

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// True only for the single row "ok"; `rc` receives a failing result code.
bool QuickCheck(sqlite3* db, int& rc) {
    // Two kinds of failure come out of here: false with rc at SQLITE_OK means the check ran and
    // reported damage, while false with another rc means it could not run to its end. OpenChecked
    // relies on the difference to tell corruption from, say, a locked file.
    Statement s(db, "PRAGMA quick_check");
    if ((rc = s.rc) != SQLITE_OK) return false;
    int rows = 0;
    bool ok = false;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(s.st, 0);
        // A second row turns ok back to false, because rows is then no longer 0; a damaged file
        // may report several problems, one per row.
        ok = rows++ == 0 && text && std::string(reinterpret_cast<const char*>(text)) == "ok";
    }
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
    return ok && rows == 1;
}

// Local time to the second. Two recoveries within one second get the same text, which is why
// Recover adds a counter to names already taken.
std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

bool SoundDatabase(const std::string& file) {
    sqlite3* db = nullptr;
    bool ok = false;
    // Without SQLITE_OPEN_CREATE a missing file makes the open fail instead of leaving a new empty
    // database behind.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        int rc = SQLITE_OK;
        ok = QuickCheck(db, rc);
    }
    // A failed open can still hand back a handle that must be closed; closing null does nothing.
    sqlite3_close(db);
    return ok;
}

}  // namespace

SqliteFile::SqliteFile(std::string path, std::string& note) : _path(std::move(path)) {
    std::error_code ec;
    // Empty when the path is a bare file name; there is then no folder to create. For an existing
    // folder create_directories returns false without an error, so only a real failure reaches the
    // throw.
    const fs::path folder = fs::path(_path).parent_path();
    if (!folder.empty() && !fs::create_directories(folder, ec) && ec && !fs::is_directory(folder))
        throw Error("[KeyValueStore]: cannot create the folder \"" + folder.string() + "\" for \"" + _path + "\": " + ec.message());
    note.clear();
    // Both facts are taken before OpenChecked, which creates a missing file and writes the kv
    // table into an empty one. Afterwards the three cases "was missing", "was empty" and "held
    // nothing" would look alike.
    const bool existed = fs::exists(_path, ec);
    const bool empty = existed && fs::file_size(_path, ec) == 0;
    switch (OpenChecked()) {
        case OpenResult::Corrupt: note = Recover(); break;
        case OpenResult::Foreign: note = Recover("was not a player store (" + _foreignReason + ")"); break;
        case OpenResult::Sound:
            // A store that is gone or was emptied while a good backup remains is a loss, not a new
            // player: the next save would otherwise replace that backup with defaults.
            if (_wasEmpty && SoundDatabase(_path + ".bak")) {
                if (!existed) {
                    // The file opening just made is ours and holds nothing: nothing to keep aside.
                    Close(false);
                    // With these gone, Recover finds nothing to rename, so the note mentions no
                    // moved file.
                    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(_path + suffix, ec);
                }
                note = Recover(!existed ? "was missing" : empty ? "was empty" : "held nothing");
            }
            break;
    }
}

SqliteFile::~SqliteFile() { Close(true); }

// Closing twice is harmless, since _db is null after the first time. OpenChecked switches the
// checkpoint at close off for every connection it opens; passing true switches it on again just
// before closing.
void SqliteFile::Close(bool checkpoint) {
    if (!_db) return;
    // Only a sound file gets the usual checkpoint (and WAL removal) at close; a damaged one is left
    // exactly as it is, so that it can be moved aside with its -wal and -shm files.
    if (checkpoint) sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_close(_db);
    _db = nullptr;
}

// Opens the file, checks it and makes it ready for use. Corrupt and Foreign are returned for the
// constructor to recover from; other failures, such as a full disk or missing rights, throw, so a
// good file is not moved aside for a passing problem. On Corrupt or Foreign the connection stays
// open until Recover closes it.
SqliteFile::OpenResult SqliteFile::OpenChecked() {
    Close(true);
    int rc = sqlite3_open_v2(_path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // The system error and message are read before Close, as they belong to the handle. The
        // handle is null only if SQLite could not allocate it.
        const int system = _db ? sqlite3_system_errno(_db) : errno;
        std::string why = DescribeFailure(_path, rc, system, _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc));
        Close(false);
        throw Error("[KeyValueStore]: cannot open \"" + _path + "\": " + why);
    }
    sqlite3_extended_result_codes(_db, 1);
    sqlite3_db_config(_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // A lock held by another connection is waited for up to 2000 ms before a call fails with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(_db, 2000);
    if (!QuickCheck(_db, rc)) {
        if (rc == SQLITE_OK || IsCorruption(rc)) return OpenResult::Corrupt;
        throw Error("[KeyValueStore]: cannot read \"" + _path + "\": " + DescribeFailure(_path, rc, sqlite3_system_errno(_db), sqlite3_errmsg(_db)));
    }
    // The order matters: _wasEmpty has to be known before ForeignSchema, which reads it, and
    // before the CREATE TABLE below, after which the schema is no longer empty.
    _wasEmpty = HoldsNothing();
    _foreignReason = ForeignSchema();
    if (!_foreignReason.empty()) return OpenResult::Foreign;
    // These are the first writes to the file, made only once the schema is known to be ours or
    // empty, so another program's database is not altered. Damage can still surface here, hence
    // the second test for corruption.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                            "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value ANY, updated INTEGER NOT NULL) WITHOUT ROWID"}) {
        rc = Exec(_db, sql);
        if (IsCorruption(rc)) return OpenResult::Corrupt;
        if (rc != SQLITE_OK)
            throw Error("[KeyValueStore]: cannot prepare \"" + _path + "\": " + DescribeFailure(_path, rc, sqlite3_system_errno(_db), sqlite3_errmsg(_db)));
    }
    Exec(_db, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    return OpenResult::Sound;
}

bool SqliteFile::HoldsNothing() {
    // sqlite_master has a row for each table, index, view and trigger. A query that fails gives
    // false, so an unreadable schema is not mistaken for an empty one.
    Statement s(_db, "SELECT count(*) FROM sqlite_master");
    return s.rc == SQLITE_OK && sqlite3_step(s.st) == SQLITE_ROW && sqlite3_column_int(s.st, 0) == 0;
}

// Returns the reason the schema cannot be used, or an empty string if it can. A database with no
// objects at all is accepted, because OpenChecked will add the kv table.
std::string SqliteFile::ForeignSchema() {
    std::string type;
    {
        Statement s(_db, "SELECT type FROM sqlite_master WHERE name = 'kv'");
        if (s.rc != SQLITE_OK) return {};
        if (sqlite3_step(s.st) == SQLITE_ROW) type = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0));
    }
    if (type.empty()) return _wasEmpty ? std::string() : "another program's database: it has no kv table";
    if (type != "table") return "its kv is a " + type + ", not a table";
    std::vector<std::string> columns;
    {
        Statement s(_db, "PRAGMA table_info(kv)");
        while (s.rc == SQLITE_OK && sqlite3_step(s.st) == SQLITE_ROW)
            columns.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 1)));
    }
    // The order of the columns counts as well as their names, since Write inserts by position.
    if (columns == std::vector<std::string>{"key", "kind", "value", "updated"}) return {};
    std::string list;
    for (const auto& c : columns) list += (list.empty() ? "" : ", ") + c;
    return "its kv table has the columns " + list + " instead of key, kind, value, updated";
}

// The connection is closed without a checkpoint before any rename, so the damaged file and its
// -wal stay as they were found. The returned note is the readable account; _lastRecovery holds the
// same event as data.
std::string SqliteFile::Recover(const std::string& reason) {
    Close(false);
    const std::string stamp = Stamp();
    std::string moved;
    std::error_code ec;
    _lastRecovery = {};
    _lastRecovery.reason = reason;
    // The -wal and -shm files must go along with the main file: left behind, an old log could be
    // taken for that of the restored database.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string from = _path + suffix;
        if (!fs::exists(from, ec)) continue;
        std::string to = from + ".corrupt-" + stamp;
        // Counts up from 2 until the name is free, so a second recovery with the same stamp gets
        // the ending "-2" and does not overwrite the first file kept.
        for (int n = 2; fs::exists(to, ec); ++n) to = from + ".corrupt-" + stamp + "-" + std::to_string(n);
        fs::rename(from, to, ec);
        if (ec) {
            fs::remove(from, ec);  // never keep writing into it
        } else {
            _lastRecovery.keptAs.push_back(to);
        }
        moved += (moved.empty() ? "" : ", ") + fs::path(to).filename().string();
    }
    std::string note = "the store \"" + _path + "\" " + reason;
    if (!moved.empty()) note += "; moved aside as " + moved;
    const std::string backup = _path + ".bak";
    // The backup is checked before it is used, and copied instead of renamed, so it remains for
    // another recovery. If any of the three tests fails, _path does not get its content from here
    // and OpenChecked below creates a new store.
    if (fs::exists(backup, ec) && SoundDatabase(backup) && fs::copy_file(backup, _path, fs::copy_options::overwrite_existing, ec)) {
        note += "; restored the last good backup";
        _lastRecovery.outcome = KeyValueStore::Recovery::Outcome::RestoredFromBackup;
    } else {
        note += "; no usable backup, starting empty";
        _lastRecovery.outcome = KeyValueStore::Recovery::Outcome::Reset;
    }
    Log::Error("[KeyValueStore]: " + note);
    if (OpenChecked() == OpenResult::Corrupt) {
        // The backup itself was unusable after all: start empty.
        Close(false);
        for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(_path + suffix, ec);
        OpenChecked();
        _lastRecovery.outcome = KeyValueStore::Recovery::Outcome::Reset;
    }
    return note;
}

// Fills _values alone and leaves _dirty untouched, so loading does not mark rows for writing.
void SqliteFile::LoadInto(KeyValueStore& store) {
    Statement s(_db, "SELECT key, kind, value FROM kv");
    if (s.rc != SQLITE_OK) return;
    while (sqlite3_step(s.st) == SQLITE_ROW) {
        KeyValueStore::Value v;
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0));
        const int kind = sqlite3_column_int(s.st, 1);
        // Rows without a key or with a kind outside 1 to 3 are skipped, as the cast below would
        // otherwise make an invalid Kind. They remain in the table.
        if (!key || kind < 1 || kind > 3) continue;
        v.kind = static_cast<KeyValueStore::Kind>(kind);
        if (v.kind == KeyValueStore::Kind::Int) v.i = sqlite3_column_int64(s.st, 2);
        else if (v.kind == KeyValueStore::Kind::Float) v.f = sqlite3_column_double(s.st, 2);
        else if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.st, 2))) v.s.assign(t, sqlite3_column_bytes(s.st, 2));
        store._values[key] = std::move(v);
    }
}

// Returns an empty string on success and a readable reason otherwise; corrupt tells the caller
// whether the file itself is damaged. The store is const, so its pending sets stay as they are and
// a failed save can be repeated.
std::string SqliteFile::Write(const KeyValueStore& store, const std::function<bool(std::size_t)>& hook, bool& corrupt) {
    corrupt = false;
    // The message is built before ROLLBACK, because that statement would replace the error held by
    // the connection. An rc of SQLITE_OK stands for an interruption, which has no SQLite message
    // to add.
    auto fail = [&](int rc, std::string what) {
        corrupt = IsCorruption(rc);
        if (rc != SQLITE_OK) what += ": " + DescribeFailure(_path, rc, sqlite3_system_errno(_db), sqlite3_errmsg(_db));
        Exec(_db, "ROLLBACK");
        return what;
    };
    // IMMEDIATE takes the write lock at once, so a competing writer is noticed here and not
    // halfway through the rows.
    int rc = Exec(_db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return fail(rc, "cannot begin the save");
    // Clearing comes first, then single deletions, then values. A key that was cleared or deleted
    // and later set again therefore ends up stored.
    if (store._clearAll && (rc = Exec(_db, "DELETE FROM kv")) != SQLITE_OK) return fail(rc, "cannot delete all keys");
    {
        Statement del(_db, "DELETE FROM kv WHERE key=?1");
        if (del.rc != SQLITE_OK) return fail(del.rc, "cannot prepare the save");
        for (const std::string& key : store._deleted) {
            sqlite3_bind_text(del.st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
            if ((rc = sqlite3_step(del.st)) != SQLITE_DONE) return fail(rc, "cannot delete \"" + key + "\"");
            // A statement has to be reset before it can take new bindings for the next key.
            sqlite3_reset(del.st);
        }
    }
    Statement up(_db,
                 "INSERT INTO kv VALUES(?1,?2,?3,unixepoch()) ON CONFLICT(key) DO UPDATE SET kind=excluded.kind, "
                 "value=excluded.value, updated=excluded.updated");
    if (up.rc != SQLITE_OK) return fail(up.rc, "cannot prepare the save");
    std::size_t row = 0;
    for (const std::string& key : store._dirty) {
        auto it = store._values.find(key);
        if (it == store._values.end()) continue;
        // The hook gets 0, 1, 2 and so on, counting just the keys that have a value. Returning
        // false undoes the whole save, including rows already written.
        if (hook && !hook(row++)) return fail(SQLITE_OK, "the save was interrupted");
        const auto& v = it->second;
        sqlite3_bind_text(up.st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(up.st, 2, static_cast<int>(v.kind));
        if (v.kind == KeyValueStore::Kind::Int) sqlite3_bind_int64(up.st, 3, v.i);
        else if (v.kind == KeyValueStore::Kind::Float) sqlite3_bind_double(up.st, 3, v.f);
        else sqlite3_bind_text(up.st, 3, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT);
        if ((rc = sqlite3_step(up.st)) != SQLITE_DONE) return fail(rc, "cannot write \"" + key + "\"");
        sqlite3_reset(up.st);
    }
    if ((rc = Exec(_db, "COMMIT")) != SQLITE_OK) return fail(rc, "cannot commit the save");
    return {};
}

// Works on a temporary file, so the previous .bak stays in place until a complete copy takes its
// name. Failures are logged and not thrown.
void SqliteFile::Backup() {
    const std::string tmp = _path + ".bak.tmp";
    std::error_code ec;
    fs::remove(tmp, ec);
    // A page copy of the store (a few pages) into a file without a journal: the copy is whole or is
    // never renamed into place, and a torn one fails the quick check before it is ever restored.
    sqlite3* copy = nullptr;
    std::string why;
    if (sqlite3_open_v2(tmp.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        Exec(copy, "PRAGMA journal_mode=OFF") == SQLITE_OK && Exec(copy, "PRAGMA synchronous=OFF") == SQLITE_OK) {
        if (sqlite3_backup* b = sqlite3_backup_init(copy, "main", _db, "main")) {
            // -1 copies all remaining pages in a single step; SQLITE_DONE is the only result that
            // means the copy is complete.
            const int rc = sqlite3_backup_step(b, -1);
            sqlite3_backup_finish(b);
            if (rc != SQLITE_DONE) why = sqlite3_errstr(rc);
        } else {
            // When sqlite3_backup_init fails, it leaves its error on the destination connection.
            why = sqlite3_errmsg(copy);
        }
    } else {
        why = copy ? sqlite3_errmsg(copy) : "cannot open the copy";
    }
    sqlite3_close(copy);
    if (!why.empty()) {
        Log::Warning("[KeyValueStore]: cannot write the backup of \"" + _path + "\": " + why);
        fs::remove(tmp, ec);
        return;
    }
    fs::rename(tmp, _path + ".bak", ec);
    if (ec) Log::Warning("[KeyValueStore]: cannot replace the backup of \"" + _path + "\": " + ec.message());
}

// Tests run from the most specific cause to the least. A failed write with code 778 (primary 10,
// SQLITE_IOERR) and ENOSPC is reported as a full disk, although the SQLite code alone says only
// that input or output failed. If nothing matches, SQLite's own message is used.
std::string DescribeFailure(const std::string& path, int sqliteCode, int systemErrno, const std::string& sqliteMessage) {
    const int primary = sqliteCode & 0xff;
    const std::string folder = fs::path(path).parent_path().string();
    const std::string cause = systemErrno != 0 ? " (" + std::string(std::strerror(systemErrno)) + ")" : "";
    if (primary == SQLITE_FULL || systemErrno == ENOSPC || systemErrno == EDQUOT)
        return "the disk holding \"" + folder + "\" is full: free some space" + cause;
    if (systemErrno == EROFS) return "the folder \"" + folder + "\" is on a read-only file system" + cause;
    if (primary == SQLITE_READONLY || systemErrno == EACCES || systemErrno == EPERM)
        return "the store or its folder \"" + folder + "\" may not be written" + cause;
    std::error_code ec;
    // An empty folder means a bare file name in the working directory, so there is no folder to
    // report as missing.
    if (primary == SQLITE_CANTOPEN && !folder.empty() && !fs::is_directory(folder, ec))
        return "the folder \"" + folder + "\" does not exist" + cause;
    return sqliteMessage + cause;
}

}  // namespace Engine::StorageDetail
