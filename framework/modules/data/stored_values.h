#pragma once
// The encodings of player data in the current runtime's key-value store, shared by every data
// manager. Keys are used unchanged; no operation saves the store (Save does).
//
//   int, float, string  the store's own kinds
//   bool                the store's integer, 1 or 0; reads true for any integer other than 0
//   date-time           the store's string: the decimal text of DateTime::ToBinary(); "-1" reads as absent
//   record              the store's string: the JSON text of its serialized fields, by field name
//
// A key holding another kind reads as the store's zero of the kind asked for (0, 0.0, ""), silently.
//
// Checked reads (GetIntInRange, GetBoolChecked and the bindings made with them) trust nothing: a value
// of another kind is repaired to the caller's default, an integer outside the caller's range to the
// nearer end of it, and each repair logs a warning naming the key, what it held and what it became.

#include <string>
#include <type_traits>

#include "engine/assets/json_text.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/reactive/reactive_value.h"
#include "engine/reactive/subscription_bag.h"
#include "engine/storage/key_value_store.h"
#include "framework/modules/data/date_time.h"

namespace Trevalo::Modules::Data {

class StoredValues {
public:
    static int GetInt(const std::string& key, int noKeyValue);
    static float GetFloat(const std::string& key, float noKeyValue);
    static bool GetBool(const std::string& key, bool noKeyValue);
    static std::string GetString(const std::string& key, const std::string& noKeyResult);
    /// Throws ParseError when the stored text is not a decimal 64-bit integer, and
    /// ArgumentOutOfRangeError when it is no packed date-time.
    static DateTime GetDateTime(const std::string& key, const DateTime& noKeyValue);
    /// The record parsed from the stored JSON text; `noKeyResult` when the key is absent, and also,
    /// after logging an error, when the text is empty or does not parse.
    template <class R>
    static R GetSerialized(const std::string& key, const R& noKeyResult);

    /// The stored integer, repaired when it is no integer (to `noKeyValue`) or outside
    /// [minValue, maxValue] (to the nearer end); `noKeyValue` when the key is absent.
    static int GetIntInRange(const std::string& key, int noKeyValue, int minValue, int maxValue);
    /// As GetBool, but a value of another kind is repaired to `noKeyValue`.
    static bool GetBoolChecked(const std::string& key, bool noKeyValue);

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetBool(const std::string& key, bool value);
    static void SetString(const std::string& key, const std::string& value);
    static void SetDateTime(const std::string& key, const DateTime& value);
    template <class R>
    static void SetSerializable(const std::string& key, const R& value);

    /// Binds `value` to `key`: sets it to the stored value (or `noKeyValue`), then writes it to the key
    /// at once and again on every change, saving after each write when `saveOnChange`. The
    /// subscription goes into `lifetime`; writes stop when that bag is cleared. V is int, float, bool,
    /// std::string or DateTime.
    template <class V>
    static void Bind(Engine::ReactiveValue<V>& value, const std::string& key, const V& noKeyValue, bool saveOnChange,
                     Engine::SubscriptionBag& lifetime) {
        BindLoaded(value, key, Read(key, noKeyValue), saveOnChange, lifetime);
    }
    /// Bind, loading through GetIntInRange: a repaired value is written back at once.
    static void BindInRange(Engine::ReactiveValue<int>& value, const std::string& key, int noKeyValue, int minValue, int maxValue,
                            bool saveOnChange, Engine::SubscriptionBag& lifetime) {
        BindLoaded(value, key, GetIntInRange(key, noKeyValue, minValue, maxValue), saveOnChange, lifetime);
    }
    /// Bind, loading through GetBoolChecked.
    static void BindChecked(Engine::ReactiveValue<bool>& value, const std::string& key, bool noKeyValue, bool saveOnChange,
                            Engine::SubscriptionBag& lifetime) {
        BindLoaded(value, key, GetBoolChecked(key, noKeyValue), saveOnChange, lifetime);
    }

    /// The stored text of a date-time, and back (ParseError for a text that is not a number).
    static std::string EncodeDateTime(const DateTime& value);
    static DateTime DecodeDateTime(const std::string& text);

    /// Deletes every key of the store.
    static void DeleteAll();
    /// Writes the store to its file now; false (the failure logged by the store) when that failed.
    static bool Save();

    /// The store every operation above uses.
    static Engine::KeyValueStore& Store() { return Engine::KeyValueStore::Current(); }

private:
    template <class V>
    static void BindLoaded(Engine::ReactiveValue<V>& value, const std::string& key, const V& loaded, bool saveOnChange,
                           Engine::SubscriptionBag& lifetime);
    static int Read(const std::string& key, int noKey) { return GetInt(key, noKey); }
    static float Read(const std::string& key, float noKey) { return GetFloat(key, noKey); }
    static bool Read(const std::string& key, bool noKey) { return GetBool(key, noKey); }
    static std::string Read(const std::string& key, const std::string& noKey) { return GetString(key, noKey); }
    static DateTime Read(const std::string& key, const DateTime& noKey) { return GetDateTime(key, noKey); }
    static void Write(const std::string& key, int v) { SetInt(key, v); }
    static void Write(const std::string& key, float v) { SetFloat(key, v); }
    static void Write(const std::string& key, bool v) { SetBool(key, v); }
    static void Write(const std::string& key, const std::string& v) { SetString(key, v); }
    static void Write(const std::string& key, const DateTime& v) { SetDateTime(key, v); }

    template <class R>
    static constexpr bool kIsRecord = std::is_class_v<R> && !std::is_base_of_v<Engine::Object, R>;
};

template <class V>
void StoredValues::BindLoaded(Engine::ReactiveValue<V>& value, const std::string& key, const V& loaded, bool saveOnChange,
                              Engine::SubscriptionBag& lifetime) {
    static_assert(std::is_same_v<V, int> || std::is_same_v<V, float> || std::is_same_v<V, bool> ||
                      std::is_same_v<V, std::string> || std::is_same_v<V, DateTime>,
                  "bound values are int, float, bool, std::string or DateTime");
    value = loaded;
    // Subscribing delivers the current value first, so the key exists in the store from here on;
    // an unchanged assignment notifies nobody and therefore writes nothing.
    lifetime.Add(value.Subscribe([key, saveOnChange](const V& v) {
        Write(key, v);
        if (saveOnChange) Save();
    }));
}

template <class R>
R StoredValues::GetSerialized(const std::string& key, const R& noKeyResult) {
    static_assert(kIsRecord<R>, "stored records are plain records declared with ENGINE_RECORD");
    if (!Store().HasKey(key)) return noKeyResult;
    const std::string text = Store().GetString(key, "");
    R parsed{};
    if (!text.empty() && Engine::TryFromJsonText<R>(text, parsed)) return parsed;
    Engine::Log::Error("[DataManager]: couldn't get correct data for serializable from key \"" + key + "\"");
    return noKeyResult;
}

template <class R>
void StoredValues::SetSerializable(const std::string& key, const R& value) {
    static_assert(kIsRecord<R>, "stored records are plain records declared with ENGINE_RECORD");
    Store().SetString(key, Engine::ToJsonText(value));
}

}  // namespace Trevalo::Modules::Data
