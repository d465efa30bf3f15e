#pragma once
// The key-value preference store: typed int, float and string values in one JSON file under the
// persistent data path ("PlayerPrefs.json"). The file is read on first use and written by Save (and at
// quit) through a temporary file and a rename, so a crash never leaves half a file. A damaged file is
// reported on the console and renamed aside ("PlayerPrefs.json.damaged-<n>"), never silently lost; the
// entries that could still be read are kept. Without a persistent data path the store is in memory.
// A key holds one type: reading it as another type gives the default.
#include <string>

namespace engine {

class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file when something changed; a failed write is logged and keeps the values in memory.
    static void Save();
    static constexpr const char* kFileName = "PlayerPrefs.json";
};

} // namespace engine
