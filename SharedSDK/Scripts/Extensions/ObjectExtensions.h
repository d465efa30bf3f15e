#pragma once
// Whole records in the preference store: a record's engine JSON text (engine::JsonUtility) stored as one
// text value under a key the caller chooses. Object records are filled in place when read back; plain
// value records are replaced as a whole. Main thread only, like the store; each save writes the store
// to disk at once.
//
//   ObjectExtensions::SaveToPrefs(&progress, "adjustProgress");
//   Progress loaded;
//   if (ObjectExtensions::LoadFromPrefs(&loaded, "adjustProgress")) ...
#include "engine/Component.h"
#include "engine/JsonUtility.h"
#include "engine/PlayerPrefs.h"
#include "engine/ScriptableObject.h"
#include "runtime/Exceptions.h"
#include "runtime/TypeName.h"

#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace SharedSDK::Scripts::Extensions {

class ObjectExtensions {
public:
    ObjectExtensions() = delete;

    // The base classes whose descendants the engine can store: the scripted component base, then the
    // asset base.
    static const std::vector<std::type_index>& AllowedTypes();

    // Object records. A null record raises ArgumentNullException("saveData").
    template <engine::SerializableRecord TSaveType>
    static void SaveToPrefs(TSaveType* saveData, const std::string& key) {
        if (!saveData) throw rt::ArgumentNullException("saveData");
        engine::PlayerPrefs::SetString(key, engine::JsonUtility::ToJson(*saveData));
        engine::PlayerPrefs::Save();
    }

    // Fills the record in place from the text under key: named fields take the stored values, the
    // others keep theirs; true. Nothing stored (or an empty text): false, the record untouched. A text
    // that cannot be read raises the engine's parse error and leaves the record unchanged. A null
    // record raises ArgumentNullException("loadData").
    template <engine::SerializableRecord TSaveType>
    static bool LoadFromPrefs(TSaveType* loadData, const std::string& key) {
        if (!loadData) throw rt::ArgumentNullException("loadData");
        std::string text = engine::PlayerPrefs::GetString(key, "");
        if (text.empty()) return false;
        engine::JsonUtility::FromJsonOverwrite(text, *loadData);
        return true;
    }

    // Plain value records. The hook of a record that has one runs on a copy.
    template <engine::SerializableRecord TSaveType>
    static void SaveStructToPrefs(TSaveType saveData, const std::string& key) {
        engine::PlayerPrefs::SetString(key, engine::JsonUtility::ToJson(saveData));
        engine::PlayerPrefs::Save();
    }

    // Replaces the value with a new record read from the text under key (fields the text does not name
    // take the values of a fresh record); true. Nothing stored: false, the value untouched. A text that
    // cannot be read raises the engine's parse error and leaves the value unchanged.
    template <engine::SerializableRecord TSaveType>
    static bool LoadStructFromPrefs(TSaveType& loadData, const std::string& key) {
        std::string text = engine::PlayerPrefs::GetString(key, "");
        if (text.empty()) return false;
        loadData = engine::JsonUtility::FromJson<TSaveType>(text);
        return true;
    }

    // True for descendants of AllowedTypes and for records that name their serialisable fields.
    template <class T>
    static bool IsSerializable() {
        return std::is_base_of_v<engine::Component, T> || std::is_base_of_v<engine::ScriptableObject, T> ||
               engine::SerializableRecord<T>;
    }
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::ObjectExtensions, "SharedSDK.Scripts.Extensions.ObjectExtensions")
