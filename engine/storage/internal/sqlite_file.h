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
    std::string Recover();
    /// Refreshes the backup from the current file; a failure is logged and otherwise ignored.
    void Backup();

private:
    enum class OpenResult { Sound, Corrupt };
    OpenResult OpenChecked();
    void Close(bool checkpoint);
    std::string _path;
    sqlite3* _db = nullptr;
};

}  // namespace Engine::StorageDetail
