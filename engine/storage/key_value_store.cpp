/*
 * Holds the player's values in a map and tracks what the file lacks in _dirty, _deleted and
 * _clearAll. Setters and deletes touch only memory; Save hands the changes to SqliteFile and
 * forgets them once the write succeeds, so a failed save can be tried again. Each runtime has one
 * slot for its current store, and a store opened through OpenForRuntime is saved by a quit
 * handler.
 */
#include "engine/storage/key_value_store.h"

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/main_loop.h"
#include "engine/storage/internal/sqlite_file.h"

namespace Engine {
namespace {

// The runtime's store (a per-runtime service, so that every test starts without one).
struct StoreSlot {
    explicit StoreSlot(Runtime&) {}
    std::unique_ptr<KeyValueStore> store;
    bool saveAtQuit = false;
};

}  // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::string& path) : _path(path) {
    // Opening may replace a damaged file, so the recovery is read and the values are loaded only
    // after it.
    _file = std::make_unique<StorageDetail::SqliteFile>(path, _recoveryNote);
    _recovery = _file->LastRecovery();
    _file->LoadInto(*this);
}

// Defined here because unique_ptr needs the complete SqliteFile, which the header only declares.
// Unsaved changes are not written.
KeyValueStore::~KeyValueStore() = default;

// A key is in _dirty or _deleted, not both; DeleteKey does the reverse move.
void KeyValueStore::Set(const std::string& key, Value v) {
    _values[key] = std::move(v);
    _dirty.insert(key);
    _deleted.erase(key);
}

void KeyValueStore::SetInt(const std::string& key, int value) { Set(key, {Kind::Int, value, 0, {}}); }
void KeyValueStore::SetInt64(const std::string& key, std::int64_t value) { Set(key, {Kind::Int, value, 0, {}}); }
void KeyValueStore::SetFloat(const std::string& key, float value) { Set(key, {Kind::Float, 0, value, {}}); }
void KeyValueStore::SetString(const std::string& key, const std::string& value) { Set(key, {Kind::String, 0, 0, value}); }

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    if (it->second.kind != Kind::Int) return 0;
    // Clamped before the cast: 3000000000 reads as 2147483647, where a bare cast would wrap to a
    // negative number.
    return static_cast<int>(std::clamp<std::int64_t>(it->second.i, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::int64_t KeyValueStore::GetInt64(const std::string& key, std::int64_t defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    return it->second.kind == Kind::Int ? it->second.i : 0;
}

float KeyValueStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    return it->second.kind == Kind::Float ? static_cast<float>(it->second.f) : 0.0f;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    return it->second.kind == Kind::String ? it->second.s : std::string();
}

std::optional<KeyValueStore::Kind> KeyValueStore::KindOf(const std::string& key) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    return it->second.kind;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    // Deleting an absent key leaves no unsaved change behind.
    if (_values.erase(key) == 0) return;
    _dirty.erase(key);
    _deleted.insert(key);
}

// The flag covers every stored key, so the per-key sets start again and record only what changes
// after the wipe.
void KeyValueStore::DeleteAll() {
    _values.clear();
    _dirty.clear();
    _deleted.clear();
    _clearAll = true;
}

bool KeyValueStore::WriteAll() {
    bool corrupt = false;
    std::string error = _file->Write(*this, _writeHook, corrupt);
    if (error.empty()) return true;
    if (corrupt) {
        // The file went bad under us: set it aside and rewrite the whole in-memory state.
        _file->Recover();
        // The reopened file holds the backup or nothing, so pending changes alone would not bring
        // it up to date. If this second write fails too, the marks stay and the next Save writes
        // everything again.
        _clearAll = true;
        for (const auto& [key, value] : _values) _dirty.insert(key);
        error = _file->Write(*this, _writeHook, corrupt);
        if (error.empty()) return true;
    }
    Log::Error("[KeyValueStore]: save of \"" + _path + "\" failed, the previous save is kept: " + error);
    return false;
}

bool KeyValueStore::Save() {
    if (!_file) {
        _dirty.clear();
        _deleted.clear();
        _clearAll = false;
        return true;
    }
    if (!WriteAll()) return false;
    _dirty.clear();
    _deleted.clear();
    _clearAll = false;
    // A failed backup does not change the result, as the save itself is already done.
    _file->Backup();
    return true;
}

KeyValueStore& KeyValueStore::Current() {
    StoreSlot& slot = Runtime::Current().Service<StoreSlot>();
    if (!slot.store) slot.store = std::make_unique<KeyValueStore>();
    return *slot.store;
}

KeyValueStore& KeyValueStore::OpenForRuntime(Runtime& runtime, const std::string& path) {
    StoreSlot& slot = runtime.Service<StoreSlot>();
    // Replaces the store in the slot, so references obtained earlier from Current dangle and its
    // unsaved changes are lost. If opening throws, the old store stays.
    slot.store = std::make_unique<KeyValueStore>(path);
    if (!slot.saveAtQuit) {
        slot.saveAtQuit = true;
        // Added once per runtime; it looks in the slot at quit, so it saves the store opened last.
        runtime.Loop().AddQuitHandler([&slot] {
            if (slot.store) slot.store->Save();
        });
    }
    return *slot.store;
}

}  // namespace Engine
