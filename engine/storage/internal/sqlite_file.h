#pragma once
// Private to the storage module: the store's SQLite file, its health check, recovery and backup.

#include <functional>
#include <string>

#include "engine/storage/key_value_store.h"

struct sqlite3;

namespace Engine::StorageDetail {

class SqliteFile {
public:
    /// Opens the file, recovering from a corrupt one (see key_value_store.h). `note` receives what
    /// was recovered ("" when the file was sound).
    SqliteFile(std::string path, std::string& note);
    ~SqliteFile();

    void LoadInto(KeyValueStore& store);
    /// One transaction with the store's pending changes; "" on success, else what failed (nothing
    /// written). `corrupt` tells whether the failure means the file is damaged.
    std::string Write(const KeyValueStore& store, const std::function<bool(std::size_t)>& hook, bool& corrupt);
    /// Moves the damaged file aside and reopens from the backup or empty; returns the note.
    /// `reason` says what was wrong with it ("was corrupt", "was not a player store (...)").
    std::string Recover(const std::string& reason = "was corrupt");
    /// Refreshes the backup from the current file; a failure is logged and otherwise ignored.
    void Backup();
    /// What the latest Recover did (Outcome::None before any).
    const KeyValueStore::Recovery& LastRecovery() const { return _lastRecovery; }

private:
    enum class OpenResult { Sound, Corrupt, Foreign };
    OpenResult OpenChecked();
    /// Why the open database is not a player store ("" when it is one, or a new empty file).
    std::string ForeignSchema();
    /// Whether the open database holds no table at all (new, emptied, or never saved into).
    bool HoldsNothing();
    std::string _foreignReason;
    bool _wasEmpty = false;  ///< the last open found no table at all
    KeyValueStore::Recovery _lastRecovery;
    void Close(bool checkpoint);
    std::string _path;
    sqlite3* _db = nullptr;
};

/// What a failed SQLite call means for the player's store at `path`, in words that name the cause
/// and the folder: a full disk, a read-only file or folder, a folder that cannot be made, or
/// SQLite's own message. `systemErrno` is the operating system's error behind it (0: none).
std::string DescribeFailure(const std::string& path, int sqliteCode, int systemErrno, const std::string& sqliteMessage);

}  // namespace Engine::StorageDetail
