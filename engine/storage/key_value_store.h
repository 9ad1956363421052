#pragma once
// The player's persistent key-value store: ints, floats and strings by key, kept in memory and
// written to a SQLite file only by Save(), in one transaction (a failed or interrupted save leaves
// the previous save intact). A file that is not a database or is corrupt is moved aside with a
// timestamped name, the last good backup (written after every good save) is restored when there is
// one, an error is logged and the store opens; it never writes into a corrupt file.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Engine {

class Runtime;
namespace StorageDetail { class SqliteFile; }

class KeyValueStore {
public:
    enum class Kind { Int = 1, Float = 2, String = 3 };

    /// A store that lives only in memory (nothing persists; Save() succeeds and does nothing).
    KeyValueStore();
    /// Opens or creates the store file (and its folder). Corruption is handled as described above;
    /// throws Error only when the file cannot be created at all.
    explicit KeyValueStore(const std::string& path);
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    void SetInt(const std::string& key, int value);
    /// The store keeps integers in 64 bits; this writes one beyond int.
    void SetInt64(const std::string& key, std::int64_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    /// The stored value, held to int's range (a stored 2^31 reads INT_MAX, never negative);
    /// `defaultValue` when the key is absent; 0 when it holds another kind.
    int GetInt(const std::string& key, int defaultValue = 0) const;
    /// The stored integer in full; `defaultValue` when the key is absent; 0 when it holds another kind.
    std::int64_t GetInt64(const std::string& key, std::int64_t defaultValue = 0) const;
    /// The stored value; `defaultValue` when the key is absent; 0.0 when it holds another kind.
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    /// The stored value; `defaultValue` when the key is absent; "" when it holds another kind.
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    bool HasKey(const std::string& key) const { return _values.count(key) != 0; }
    /// The kind stored under the key, or nothing when absent.
    std::optional<Kind> KindOf(const std::string& key) const;
    void DeleteKey(const std::string& key);
    /// Deletes every key (on disk at the next Save()).
    void DeleteAll();
    std::size_t Count() const { return _values.size(); }

    /// Writes every change since the last save in one transaction, then refreshes the backup.
    /// On failure logs the error, keeps the previous save on disk and the changes in memory, and
    /// returns false.
    bool Save();
    /// True while there are changes that Save() has not written.
    bool HasUnsavedChanges() const { return _clearAll || !_dirty.empty() || !_deleted.empty(); }

    /// The store file ("" in memory), and its backup.
    const std::string& Path() const { return _path; }
    std::string BackupPath() const { return _path + ".bak"; }
    /// What the last open recovered from ("" when the file was sound): moved-aside names and backup use.
    const std::string& RecoveryNote() const { return _recoveryNote; }

    /// What an open did about a store it could not use as it was, for telling the player.
    struct Recovery {
        enum class Outcome {
            None,                ///< the file was sound, or new (a first run)
            RestoredFromBackup,  ///< the last good backup replaced it
            Reset,               ///< nothing usable was left: the store starts empty
        };
        Outcome outcome = Outcome::None;
        /// What was wrong with the file: "was corrupt", "was missing", "was empty", ...
        std::string reason;
        /// Full paths the damaged files were moved to (the store file's first); empty when none was kept.
        std::vector<std::string> keptAs;
    };
    /// The recovery of the open (Outcome::None in memory and for a sound file).
    const Recovery& RecoveryAtOpen() const { return _recovery; }

    /// Test hook: called before each row a save writes (0, 1, ...); returning false fails the save
    /// at that point, as a crash or a full disk would.
    void SetWriteHook(std::function<bool(std::size_t row)> hook) { _writeHook = std::move(hook); }

    /// The current runtime's store: the one opened by OpenForRuntime, else an in-memory store.
    static KeyValueStore& Current();
    /// Opens the file store as the runtime's current store; the runtime saves it at quit (normal
    /// quit, window close, SIGINT, SIGTERM, SIGHUP, SIGQUIT run the main loop's quit handlers).
    static KeyValueStore& OpenForRuntime(Runtime& runtime, const std::string& path);

private:
    struct Value {
        Kind kind = Kind::Int;
        std::int64_t i = 0;
        double f = 0;
        std::string s;
    };
    friend class StorageDetail::SqliteFile;
    void Set(const std::string& key, Value v);
    bool WriteAll();

    std::string _path;
    std::unique_ptr<StorageDetail::SqliteFile> _file;
    std::map<std::string, Value> _values;
    std::set<std::string> _dirty;
    std::set<std::string> _deleted;
    bool _clearAll = false;
    std::string _recoveryNote;
    Recovery _recovery;
    std::function<bool(std::size_t)> _writeHook;
};

}  // namespace Engine
