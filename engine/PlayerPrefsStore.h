#pragma once
// The storage behind PlayerPrefs: the values of one engine run and their file. Engine-internal.
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class PlayerPrefsStore {
public:
    using Value = std::variant<int, float, std::string>;

    explicit PlayerPrefsStore(std::filesystem::path folder);

    void Set(const std::string& key, Value value);
    const Value* Find(const std::string& key);
    bool Has(const std::string& key);
    void Delete(const std::string& key);
    void DeleteAll();
    // Writes the file when something changed since the last write; false when the write failed.
    bool Save();
    std::filesystem::path FilePath() const;

private:
    void EnsureLoaded();
    void SetAside(const std::string& reason);

    std::filesystem::path _folder;
    bool _loaded = false;
    bool _dirty = false;
    std::map<std::string, Value> _values;
};

} // namespace engine
