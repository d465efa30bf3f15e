/*
 * Connects the four concrete preference kinds to the engine's preference store. The base class
 * calls Deserialize once, on first use, and Serialize only when the comparer sees a changed value.
 * Each Serialize sets the entry under Key() and then saves the store, so the change outlives a
 * restart. HasValue asks the store and leaves the cached value alone.
 */
#include "SharedSDK/Scripts/Prefs/PlayerPrefKinds.h"

#include "engine/PlayerPrefs.h"

namespace SharedSDK::Scripts::Prefs {

using engine::PlayerPrefs;

bool BoolPlayerPref::HasValue() const { return PlayerPrefs::HasKey(Key()); }
// Value() loads an unused preference first, so the negation applies to the stored value and not to
// the cache's initial false.
void BoolPlayerPref::Toggle() { WriteValue(!Value()); }
void BoolPlayerPref::Toggle(bool tf) { WriteValue(tf); }
void BoolPlayerPref::Serialize(const bool& value) {
    PlayerPrefs::SetInt(Key(), value ? 1 : 0);
    PlayerPrefs::Save();
}
void BoolPlayerPref::Deserialize(const bool& defaultValue, bool& value) {
    value = PlayerPrefs::GetInt(Key(), defaultValue ? 1 : 0) == 1;
}

bool IntUserPref::HasValue() const { return PlayerPrefs::HasKey(Key()); }
void IntUserPref::Serialize(const int& value) {
    PlayerPrefs::SetInt(Key(), value);
    PlayerPrefs::Save();
}
void IntUserPref::Deserialize(const int& defaultValue, int& value) { value = PlayerPrefs::GetInt(Key(), defaultValue); }

bool FloatPlayerPref::HasValue() const { return PlayerPrefs::HasKey(Key()); }
void FloatPlayerPref::Serialize(const float& value) {
    PlayerPrefs::SetFloat(Key(), value);
    PlayerPrefs::Save();
}
void FloatPlayerPref::Deserialize(const float& defaultValue, float& value) {
    value = PlayerPrefs::GetFloat(Key(), defaultValue);
}

bool StringPlayerPref::HasValue() const { return PlayerPrefs::HasKey(Key()); }
void StringPlayerPref::SetValue(std::string value) { WriteValue(std::move(value)); }
void StringPlayerPref::SetValue(std::nullopt_t) { WriteValue(std::string()); }
void StringPlayerPref::Serialize(const std::string& value) {
    PlayerPrefs::SetString(Key(), value);
    PlayerPrefs::Save();
}
void StringPlayerPref::Deserialize(const std::string& defaultValue, std::string& value) {
    value = PlayerPrefs::GetString(Key(), defaultValue);
}

} // namespace SharedSDK::Scripts::Prefs
