/*
 * Reads and writes player data in the current key-value store. Plain getters pass straight through
 * to it; the checked ones first look at the kind held and, for integers, the range, and log what
 * they replace. Date-times travel as decimal text through EncodeDateTime and DecodeDateTime, which
 * rest on DateTime's packed form.
 */
#include "framework/modules/data/stored_values.h"

#include <charconv>
#include <cstdint>

#include "engine/core/errors.h"

namespace Trevalo::Modules::Data {
namespace {
// The text a date-time key holds when it has no date: read as the caller's default.
const std::string kNoDate = "-1";

const char* KindName(Engine::KeyValueStore::Kind kind) {
    switch (kind) {
        case Engine::KeyValueStore::Kind::Int: return "an integer";
        case Engine::KeyValueStore::Kind::Float: return "a float";
        case Engine::KeyValueStore::Kind::String: return "a string";
    }
    return "a value of no known kind";
}

// Only logs. The store keeps the old value until someone writes the returned one, as the bindings
// do when they subscribe.
void Repaired(const std::string& key, const std::string& held, const std::string& repairedTo) {
    Engine::Log::Warning("[DataManager]: \"" + key + "\" held " + held + "; repaired to " + repairedTo + ".");
}

// True when the key holds an integer; otherwise logs the repair to `noKeyValue` (absent keys are no
// repair: they read as the default by design).
bool HoldsInteger(const std::string& key, const std::string& noKeyValue) {
    // An empty result means an absent key, which passes as an integer so that the caller's default
    // applies without a warning.
    const auto kind = StoredValues::Store().KindOf(key);
    if (!kind || *kind == Engine::KeyValueStore::Kind::Int) return true;
    Repaired(key, std::string(KindName(*kind)) + ", not an integer", noKeyValue);
    return false;
}
}  // namespace

// The default is returned as given, without being held to the range, both for an absent key and
// for one of another kind.
int StoredValues::GetIntInRange(const std::string& key, int noKeyValue, int minValue, int maxValue) {
    if (!Store().HasKey(key)) return noKeyValue;
    if (!HoldsInteger(key, std::to_string(noKeyValue))) return noKeyValue;
    // Read in 64 bits so that the range test sees the full number: 3000000000 with a greatest
    // value of 100 becomes 100. After both tests the value lies between two ints, so the final
    // cast loses nothing.
    const std::int64_t stored = Store().GetInt64(key);
    if (stored < minValue) {
        Repaired(key, std::to_string(stored) + ", below its least value " + std::to_string(minValue), std::to_string(minValue));
        return minValue;
    }
    if (stored > maxValue) {
        Repaired(key, std::to_string(stored) + ", above its greatest value " + std::to_string(maxValue), std::to_string(maxValue));
        return maxValue;
    }
    return static_cast<int>(stored);
}

bool StoredValues::GetBoolChecked(const std::string& key, bool noKeyValue) {
    if (!HoldsInteger(key, noKeyValue ? "true" : "false")) return noKeyValue;
    return GetBool(key, noKeyValue);
}

int StoredValues::GetInt(const std::string& key, int noKeyValue) { return Store().GetInt(key, noKeyValue); }
float StoredValues::GetFloat(const std::string& key, float noKeyValue) { return Store().GetFloat(key, noKeyValue); }
bool StoredValues::GetBool(const std::string& key, bool noKeyValue) { return Store().GetInt(key, noKeyValue ? 1 : 0) != 0; }
std::string StoredValues::GetString(const std::string& key, const std::string& noKeyResult) {
    return Store().GetString(key, noKeyResult);
}

DateTime StoredValues::GetDateTime(const std::string& key, const DateTime& noKeyValue) {
    // "-1" cannot clash with a real date: its low 62 bits are all ones, which is past kMaxTicks.
    // An empty text is not the marker, so it goes on to DecodeDateTime and throws.
    const std::string text = Store().GetString(key, kNoDate);
    if (text == kNoDate) return noKeyValue;
    return DecodeDateTime(text);
}

void StoredValues::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
void StoredValues::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void StoredValues::SetBool(const std::string& key, bool value) { Store().SetInt(key, value ? 1 : 0); }
void StoredValues::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
void StoredValues::SetDateTime(const std::string& key, const DateTime& value) { Store().SetString(key, EncodeDateTime(value)); }

std::string StoredValues::EncodeDateTime(const DateTime& value) { return std::to_string(value.ToBinary()); }

DateTime StoredValues::DecodeDateTime(const std::string& text) {
    std::int64_t packed = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, packed);
    // The whole text must be one number: "12x" stops before the end, and a leading space or "+" or
    // a number beyond 64 bits is an error.
    if (error != std::errc() || at != end || text.empty())
        throw Engine::ParseError("\"" + text + "\" is not a packed date-time (a decimal 64-bit integer).");
    return DateTime::FromBinary(packed);
}

void StoredValues::DeleteAll() { Store().DeleteAll(); }
bool StoredValues::Save() { return Store().Save(); }

}  // namespace Trevalo::Modules::Data
