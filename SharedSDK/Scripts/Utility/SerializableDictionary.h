#pragma once
// A key-to-value map that the engine's serialiser can store inside an asset or a record: live pairs in
// a map that keeps insertion order, stored pairs in two parallel lists (keys, values) that are
// refreshed from the map only before the object is written (and by the reverse lookup) and rebuilt
// into the map after it is read. One thread at a time.
//
//   SerializableDictionary<std::string, int> scores;
//   scores.Add("a", 1);
//   engine::JsonUtility::ToJson(scores); // {"keys":["a"],"values":[1]}
#include "engine/ISerializationCallbackReceiver.h"
#include "runtime/Exceptions.h"

#include <fmt/format.h>

#include <iterator>
#include <list>
#include <ranges>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace SharedSDK::Scripts::Utility {

template <class TKey, class TValue>
class SerializableDictionary : public engine::ISerializationCallbackReceiver {
public:
    using Pair = std::pair<const TKey, TValue>;
    using KeyValuePair = std::pair<TKey, TValue>;

    // Stored by the engine: the keys and the values as of the last refresh, position i of both one pair.
    std::vector<TKey> keys;
    std::vector<TValue> values;

    template <class Self, class Field>
    static void Fields(Self& self, Field&& field) {
        field("keys", self.keys);
        field("values", self.values);
    }

    SerializableDictionary() = default;
    SerializableDictionary(const SerializableDictionary& other) : keys(other.keys), values(other.values) {
        for (const auto& [k, v] : other._pairs) Insert(k, v);
    }
    SerializableDictionary& operator=(const SerializableDictionary& other) {
        if (this != &other) {
            SerializableDictionary copy(other);
            Swap(copy);
        }
        return *this;
    }
    SerializableDictionary(SerializableDictionary&& other) noexcept { Swap(other); }
    SerializableDictionary& operator=(SerializableDictionary&& other) noexcept {
        Swap(other);
        return *this;
    }

    // The value of a key; a key that is not present raises KeyNotFoundException.
    const TValue& operator[](const TKey& key) const {
        auto it = _index.find(key);
        if (it == _index.end()) throw rt::KeyNotFoundException(fmt::format("The given key '{}' was not present in the dictionary.", KeyText(key)));
        return it->second->second;
    }
    // Adds the pair or replaces the value of an existing key.
    void Set(const TKey& key, TValue value) {
        CheckKey(key);
        auto it = _index.find(key);
        if (it == _index.end()) Insert(key, std::move(value));
        else it->second->second = std::move(value);
    }

    // Reverse lookup: refreshes keys and values from the map, then gives the key at the first position
    // whose value equals the given one; none equal raises KeyNotFoundException. Linear in the pairs.
    const TKey& KeyOf(const TValue& value) {
        OnBeforeSerialize();
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i] == value) return keys[i];
        throw rt::KeyNotFoundException("The given value was not present in the dictionary.");
    }

    // Live views of the keys and the values, in the map's order.
    auto Keys() const { return std::views::keys(_pairs); }
    auto Values() const { return std::views::values(_pairs); }

    // An existing key raises ArgumentException; a null key (for pointer keys) ArgumentNullException.
    void Add(const TKey& key, TValue value) {
        CheckKey(key);
        if (_index.contains(key))
            throw rt::ArgumentException(fmt::format("An item with the same key has already been added. Key: {}", KeyText(key)));
        Insert(key, std::move(value));
    }
    bool ContainsKey(const TKey& key) const { return _index.contains(key); }
    bool Remove(const TKey& key) {
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        _pairs.erase(it->second);
        _index.erase(it);
        return true;
    }
    bool TryGetValue(const TKey& key, TValue& value) const {
        auto it = _index.find(key);
        if (it == _index.end()) return false;
        value = it->second->second;
        return true;
    }
    int Count() const { return static_cast<int>(_pairs.size()); }
    void Clear() {
        _pairs.clear();
        _index.clear();
    }

    // The pair collection.
    bool IsReadOnly() const { return false; }
    void Add(const KeyValuePair& pair) { Add(pair.first, pair.second); }
    bool Contains(const KeyValuePair& pair) const {
        auto it = _index.find(pair.first);
        return it != _index.end() && it->second->second == pair.second;
    }
    bool Remove(const KeyValuePair& pair) { return Contains(pair) && Remove(pair.first); }
    // Copies the pairs into the array from arrayIndex; an index outside the array raises
    // ArgumentOutOfRangeException, too little room ArgumentException.
    void CopyTo(std::span<KeyValuePair> array, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<size_t>(arrayIndex) > array.size())
            throw rt::ArgumentOutOfRangeException("arrayIndex");
        if (array.size() - static_cast<size_t>(arrayIndex) < _pairs.size())
            throw rt::ArgumentException("Destination array is not long enough to copy all the items in the collection.", "array");
        auto out = array.begin() + arrayIndex;
        for (const auto& [k, v] : _pairs) *out++ = KeyValuePair(k, v);
    }

    // The pairs in the map's order.
    auto begin() const { return _pairs.begin(); }
    auto end() const { return _pairs.end(); }

    // Before the engine writes the object: keys and values become new lists of the map's pairs.
    void OnBeforeSerialize() override {
        std::vector<TKey> newKeys;
        std::vector<TValue> newValues;
        newKeys.reserve(_pairs.size());
        newValues.reserve(_pairs.size());
        for (const auto& [k, v] : _pairs) {
            newKeys.push_back(k);
            newValues.push_back(v);
        }
        keys = std::move(newKeys);
        values = std::move(newValues);
    }

    // After the engine read the object: the map is emptied, then keys[i] with values[i] are added in
    // order. A repeated key raises the ArgumentException of Add, a key without a value an
    // ArgumentOutOfRangeException; the pairs before that position stay in the map. Values beyond the
    // keys are ignored.
    void OnAfterDeserialize() override {
        Clear();
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i >= values.size())
                throw rt::ArgumentOutOfRangeException("index", "Index was out of range. Must be non-negative and less than the size of the collection.");
            Add(keys[i], values[i]);
        }
    }

private:
    void Insert(const TKey& key, TValue value) {
        auto it = _pairs.emplace(_pairs.end(), key, std::move(value));
        _index.emplace(key, it);
    }
    void Swap(SerializableDictionary& other) noexcept {
        keys.swap(other.keys);
        values.swap(other.values);
        _pairs.swap(other._pairs); // list iterators stay valid across a swap
        _index.swap(other._index);
    }
    static void CheckKey(const TKey& key) {
        if constexpr (std::is_pointer_v<TKey>)
            if (!key) throw rt::ArgumentNullException("key");
    }
    static std::string KeyText(const TKey& key) {
        if constexpr (std::is_constructible_v<std::string, const TKey&>) return std::string(key);
        else if constexpr (std::is_arithmetic_v<TKey>) return fmt::format("{}", key);
        else return "(key)";
    }

    std::list<Pair> _pairs; // insertion order
    std::unordered_map<TKey, typename std::list<Pair>::iterator> _index;
};

} // namespace SharedSDK::Scripts::Utility
