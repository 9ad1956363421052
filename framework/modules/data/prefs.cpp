/*
 * Thin static wrappers that turn booleans and colours into the integers and texts of the current
 * key-value store, looked up anew on each call.
 */
#include "framework/modules/data/prefs.h"

#include "engine/storage/key_value_store.h"

namespace {
Engine::KeyValueStore& Store() { return Engine::KeyValueStore::Current(); }
}  // namespace

void Prefs::SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
int Prefs::GetInt(const std::string& key, int deflt) { return Store().GetInt(key, deflt); }
void Prefs::SetBool(const std::string& key, bool state) { Store().SetInt(key, state ? 1 : 0); }
// A stored 2 reads as false here, whereas StoredValues::GetBool reads it as true.
bool Prefs::GetBool(const std::string& key, bool deflt) { return Store().GetInt(key, deflt ? 1 : 0) == 1; }

// Any integer other than 1 counts as off, so toggling a stored 5 stores 1 and returns true.
bool Prefs::ToggleBool(const std::string& key, bool deflt) {
    // The absent value is the opposite of `deflt`, so that the first toggle lands on `deflt`.
    const bool state = Store().GetInt(key, deflt ? 0 : 1) != 1;
    SetBool(key, state);
    return state;
}

void Prefs::SetColor(const std::string& key, const Engine::Color& col) { Store().SetString(key, col.ToHex()); }

Engine::Color Prefs::GetColor(const std::string& key, const Engine::Color& deflt) {
    Engine::Color parsed;
    if (Engine::Color::TryParseHtml(Store().GetString(key, deflt.ToHex()), parsed)) return parsed;
    return Engine::Color::Clear();
}
