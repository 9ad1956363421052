#pragma once
// The base of a manager that keeps player progress in the key-value store: typed reads and writes
// by key, and bindings that load an observable value from its key once and write it back on every
// change. T is the concrete data manager class (class MData : public DataManager<MData>).
//
// Bindings are made in ManagerInitialization, so every bound value holds its stored (or default)
// value by the time the manager is resolvable. They live in LifetimeDisposables and end when the
// manager is disabled; re-enabling binds again from the store. Encodings: stored_values.h.

#include <string>

#include "engine/reactive/reactive_value.h"
#include "framework/managers/typed_manager.h"
#include "framework/modules/data/date_time.h"
#include "framework/modules/data/stored_values.h"

namespace Trevalo::Modules::Data {

template <class T>
class DataManager : public Trevalo::Core::ManagersCore::Manager<T> {
public:
    /// Deletes every key in the store, not only the bound ones; bound values keep their values in
    /// memory and are written again when they next change.
    void ResetData() { StoredValues::DeleteAll(); }
    /// Writes the store to persistent storage now; false when that failed (the store logs why).
    bool SaveData() { return StoredValues::Save(); }
    /// What opening the store did about a file it could not use (Outcome::None when it was sound).
    const Engine::KeyValueStore::Recovery& StoreRecovery() const { return StoredValues::Store().RecoveryAtOpen(); }

    int GetIntFromPrefs(const std::string& prefKey, int noKeyValue) const { return StoredValues::GetInt(prefKey, noKeyValue); }
    float GetFloatFromPrefs(const std::string& prefKey, float noKeyValue) const { return StoredValues::GetFloat(prefKey, noKeyValue); }
    /// True for any stored integer other than 0.
    bool GetBoolFromPrefs(const std::string& prefKey, bool noKeyValue) const { return StoredValues::GetBool(prefKey, noKeyValue); }
    std::string GetStringFromPrefs(const std::string& prefKey, const std::string& noKeyResult) const {
        return StoredValues::GetString(prefKey, noKeyResult);
    }
    /// A stored "-1" reads as `noKeyValue`; a text that is not a number throws ParseError.
    DateTime GetDateTimeFromPrefs(const std::string& prefKey, const DateTime& noKeyValue) const {
        return StoredValues::GetDateTime(prefKey, noKeyValue);
    }
    /// An empty or unreadable stored text logs an error and yields `noKeyResult`.
    template <class R>
    R GetSerializedFromPrefs(const std::string& prefKey, const R& noKeyResult) const {
        return StoredValues::GetSerialized<R>(prefKey, noKeyResult);
    }

    // Writes; none of them saves the store.
    void SetIntToPrefs(const std::string& prefKey, int setValue) { StoredValues::SetInt(prefKey, setValue); }
    void SetFloatToPrefs(const std::string& prefKey, float setValue) { StoredValues::SetFloat(prefKey, setValue); }
    void SetBoolToPrefs(const std::string& prefKey, bool setValue) { StoredValues::SetBool(prefKey, setValue); }
    void SetStringToPrefs(const std::string& prefKey, const std::string& setValue) { StoredValues::SetString(prefKey, setValue); }
    void SetDateTimeToPrefs(const std::string& prefKey, const DateTime& setValue) { StoredValues::SetDateTime(prefKey, setValue); }
    /// A record declared with ENGINE_RECORD, stored as the JSON text of its fields.
    template <class R>
    void SetSerializableToPrefs(const std::string& prefKey, const R& setValue) {
        StoredValues::SetSerializable(prefKey, setValue);
    }

    // Bindings: load from the key, write back at once, then on every change (saving each time when
    // `saveOnChange`), until the manager is disabled.
    void BindIntRP(Engine::ReactiveValue<int>& reactiveProperty, const std::string& prefKey, int noKeyValue, bool saveOnChange) {
        StoredValues::Bind(reactiveProperty, prefKey, noKeyValue, saveOnChange, this->LifetimeDisposables);
    }
    void BindFloatRP(Engine::ReactiveValue<float>& reactiveProperty, const std::string& prefKey, float noKeyValue, bool saveOnChange) {
        StoredValues::Bind(reactiveProperty, prefKey, noKeyValue, saveOnChange, this->LifetimeDisposables);
    }
    void BindBoolRP(Engine::ReactiveValue<bool>& reactiveProperty, const std::string& prefKey, bool noKeyValue, bool saveOnChange) {
        StoredValues::Bind(reactiveProperty, prefKey, noKeyValue, saveOnChange, this->LifetimeDisposables);
    }
    void BindStringRP(Engine::ReactiveValue<std::string>& reactiveProperty, const std::string& prefKey, const std::string& noKeyValue,
                      bool saveOnChange) {
        StoredValues::Bind(reactiveProperty, prefKey, noKeyValue, saveOnChange, this->LifetimeDisposables);
    }
    void BindDateTimeRP(Engine::ReactiveValue<DateTime>& reactiveProperty, const std::string& prefKey, const DateTime& noKeyValue,
                        bool saveOnChange) {
        StoredValues::Bind(reactiveProperty, prefKey, noKeyValue, saveOnChange, this->LifetimeDisposables);
    }

    // Checked bindings: as above, but the stored value is judged on load and repaired (logged) when
    // it is of another kind (to the default) or, for an integer, outside [minValue, maxValue] (to the
    // nearer end); the repaired value is written back at once. For data a player could have damaged.
    void BindIntInRangeRP(Engine::ReactiveValue<int>& reactiveProperty, const std::string& prefKey, int noKeyValue, int minValue,
                          int maxValue, bool saveOnChange) {
        StoredValues::BindInRange(reactiveProperty, prefKey, noKeyValue, minValue, maxValue, saveOnChange, this->LifetimeDisposables);
    }
    void BindBoolCheckedRP(Engine::ReactiveValue<bool>& reactiveProperty, const std::string& prefKey, bool noKeyValue, bool saveOnChange) {
        StoredValues::BindChecked(reactiveProperty, prefKey, noKeyValue, saveOnChange, this->LifetimeDisposables);
    }
};

}  // namespace Trevalo::Modules::Data
