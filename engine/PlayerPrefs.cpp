/*
 * Holds preferences in a map and mirrors them to a JSON file, with a static facade in front. A
 * facade call checks the thread, takes the current engine's store and reads or changes the map,
 * which is filled from the file on first access. Changes only mark the store dirty; Save then
 * writes the whole map, not single keys. Save itself does not load, which is sound because the
 * dirty flag is set only after loading has been started.
 */
#include "engine/PlayerPrefs.h"

#include "engine/AtomicFile.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/PlayerPrefsStore.h"
#include "runtime/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

PlayerPrefsStore::PlayerPrefsStore(fs::path folder) : _folder(std::move(folder)) {}

// An empty folder gives an empty path, which EnsureLoaded takes as "nothing to read"; Save tests
// the folder itself.
fs::path PlayerPrefsStore::FilePath() const { return _folder.empty() ? fs::path() : _folder / PlayerPrefs::kFileName; }

namespace {
// JSON numbers cannot express NaN or the infinities, so these go out as strings that FloatFromJson
// turns back.
nlohmann::json FloatToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

// Takes any JSON number, so a float written by hand as 1 reads as 1.0f. When it returns false, out
// is unchanged.
bool FloatFromJson(const nlohmann::json& j, float& out) {
    if (j.is_number()) {
        out = j.get<float>();
        return true;
    }
    if (j.is_string()) {
        auto s = j.get<std::string>();
        if (s == "NaN") out = std::nanf("");
        else if (s == "Infinity") out = INFINITY;
        else if (s == "-Infinity") out = -INFINITY;
        else return false;
        return true;
    }
    return false;
}
} // namespace

void PlayerPrefsStore::SetAside(const std::string& reason) {
    fs::path file = FilePath();
    std::error_code ec;
    fs::path aside;
    // Looks for the first free number, so earlier damaged copies are kept: with -1 and -2 present
    // the file becomes -3.
    for (int n = 1; n < 10000; ++n) {
        aside = file;
        aside += ".damaged-" + std::to_string(n);
        if (!fs::exists(aside, ec)) break;
    }
    // The error_code form reports a failed rename without throwing, so loading can go on after the
    // log line.
    fs::rename(file, aside, ec);
    if (ec) {
        Console::LogError("PlayerPrefs: the file " + file.string() + " is damaged (" + reason +
                          ") and could not be moved aside (" + ec.message() + "); it is left in place.");
        return;
    }
    Console::LogError("PlayerPrefs: the file " + file.string() + " is damaged (" + reason + "); it was moved to " +
                      aside.string() + " and the preferences that could be read are kept.");
}

void PlayerPrefsStore::EnsureLoaded() {
    if (_loaded) return;
    // Set before the file is read, so a missing or unreadable file is tried once and not again on
    // each access.
    _loaded = true;
    fs::path file = FilePath();
    std::error_code ec;
    if (file.empty() || !fs::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (!in.good() && !in.eof()) {
        Console::LogError("PlayerPrefs: the file " + file.string() + " could not be read.");
        return;
    }
    auto root = rt::ParseJson<nlohmann::json>(buffer.str());
    if (!root || !root->is_object()) {
        SetAside(!root ? "not valid JSON" : "not a JSON object");
        // Dirty with an empty map: the next Save writes a valid file even if no key is set in
        // between.
        _dirty = true;
        return;
    }
    int bad = 0;
    for (auto& [key, entry] : root->items()) {
        auto type = entry.is_object() ? entry.find("type") : entry.end();
        auto value = entry.is_object() ? entry.find("value") : entry.end();
        // The object test comes first and both lookups are checked before type is dereferenced, so
        // a malformed entry is counted and skipped while the rest still load.
        if (!entry.is_object() || type == entry.end() || value == entry.end() || !type->is_string()) {
            ++bad;
            continue;
        }
        const std::string& kind = type->get_ref<const std::string&>();
        if (kind == "int" && value->is_number_integer()) {
            // A number outside the range of int counts as bad instead of wrapping: 4294967301 is
            // 2^32 + 5 and would otherwise turn into 5.
            if (auto number = rt::JsonInteger<int>(*value))
                _values[key] = *number;
            else
                ++bad;
        } else if (kind == "float") {
            float f = 0;
            if (FloatFromJson(*value, f))
                _values[key] = f;
            else
                ++bad;
        } else if (kind == "string" && value->is_string()) {
            _values[key] = value->get<std::string>();
        } else {
            // Reached by an unknown type name and also by a known one whose value has the wrong
            // JSON type, such as "int" with a string.
            ++bad;
        }
    }
    // Runs after the loop, so several bad entries cause one rename and one message. The good
    // entries are already in the map, and the dirty flag makes the next Save write them to a new
    // file.
    if (bad > 0) {
        SetAside(std::to_string(bad) + " unreadable entr" + (bad == 1 ? "y" : "ies"));
        _dirty = true;
    }
}

void PlayerPrefsStore::Set(const std::string& key, Value value) {
    EnsureLoaded();
    auto it = _values.find(key);
    // An equal value leaves the store clean and saves a write. Variants compare the held type too,
    // so replacing int 1 by float 1.0 is a change; NaN never equals itself, so setting it again
    // marks the store dirty.
    if (it != _values.end() && it->second == value) return;
    _values[key] = std::move(value);
    _dirty = true;
}

// The pointer leads into the map: it survives inserts of other keys but not the deletion of its
// own. The facade getters copy the value out at once.
const PlayerPrefsStore::Value* PlayerPrefsStore::Find(const std::string& key) {
    EnsureLoaded();
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

bool PlayerPrefsStore::Has(const std::string& key) { return Find(key) != nullptr; }

void PlayerPrefsStore::Delete(const std::string& key) {
    EnsureLoaded();
    if (_values.erase(key)) _dirty = true;
}

void PlayerPrefsStore::DeleteAll() {
    // Loading first matters here: otherwise a store not yet read would look empty, stay clean and
    // leave the old keys in the file.
    EnsureLoaded();
    if (!_values.empty()) _dirty = true;
    _values.clear();
}

// Also returns true when there is nothing to write or no folder. After a failed write the dirty
// flag stays set, so a later Save tries again.
bool PlayerPrefsStore::Save() {
    if (!_dirty || _folder.empty()) return true;
    nlohmann::ordered_json root = nlohmann::ordered_json::object();
    // The map iterates in key order and ordered_json keeps insertion order, so the file is sorted
    // by key with "type" ahead of "value".
    for (auto& [key, value] : _values) {
        nlohmann::ordered_json entry;
        if (auto* i = std::get_if<int>(&value)) {
            entry["type"] = "int";
            entry["value"] = *i;
        } else if (auto* f = std::get_if<float>(&value)) {
            entry["type"] = "float";
            entry["value"] = FloatToJson(*f);
        } else {
            entry["type"] = "string";
            entry["value"] = std::get<std::string>(value);
        }
        root[key] = std::move(entry);
    }
    // Invalid UTF-8 in a value is written replaced rather than failing the whole save.
    std::string text = root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    fs::path file = FilePath();
    if (!WriteFileAtomically(file, text)) {
        Console::LogError("PlayerPrefs: could not write " + file.string() + "; the values stay in memory.");
        return false;
    }
    _dirty = false;
    return true;
}

// --- facade ------------------------------------------------------------------------------------------

namespace {
// The facade methods all come through here, so this one check covers them.
PlayerPrefsStore& Store() {
    detail::AssertMainThread("PlayerPrefs");
    return Engine::Current().prefs(detail::Key());
}
} // namespace

void PlayerPrefs::SetInt(const std::string& key, int value) { Store().Set(key, value); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    auto* v = Store().Find(key);
    // get_if gives null for another held type, so a missing key and a key of another type both end
    // in the default; nothing is converted.
    auto* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : defaultValue;
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { Store().Set(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto* v = Store().Find(key);
    auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Store().Set(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto* v = Store().Find(key);
    auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : defaultValue;
}
bool PlayerPrefs::HasKey(const std::string& key) { return Store().Has(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Store().Delete(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void PlayerPrefs::Save() { Store().Save(); }

} // namespace engine
