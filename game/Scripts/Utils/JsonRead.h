#pragma once
// Reading the game's assets from their JSON: a missing key keeps the record's default; a value of the
// wrong kind is a clear error naming the asset and the key.
#include "engine/AnimationCurve.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "runtime/Exceptions.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace Tessary::Scripts::Utils {

class JsonRead {
public:
    JsonRead(const nlohmann::json& data, std::string owner) : _data(data), _owner(std::move(owner)) {
        if (!_data.is_object()) Fail("", "an object");
    }

    bool Has(const char* key) const { return _data.contains(key) && !_data.at(key).is_null(); }
    const nlohmann::json& At(const char* key) const { return _data.at(key); }

    void Int(const char* key, int& value) const;
    void Float(const char* key, float& value) const;
    void Bool(const char* key, bool& value) const;
    void String(const char* key, std::string& value) const;
    // A template by its resource path ("Blocks/Item"); an empty path keeps the value as well.
    void Template(const char* key, engine::Prefab& value) const;
    // {"x": 1, "y": 2} or [1, 2]
    void Ints2(const char* key, engine::Vector2Int& value) const;
    void Floats2(const char* key, engine::Vector2& value) const;
    void Ints(const char* key, std::vector<int>& value) const;
    // {"keys": [{"time", "value", "inTangent", "outTangent"}], "preWrapMode", "postWrapMode"}
    void Curve(const char* key, engine::AnimationCurve& value) const;
    // The array under key (empty when absent); raises for another kind.
    const nlohmann::json& Array(const char* key) const;

    [[noreturn]] void Fail(const std::string& key, const char* expected) const;

private:
    const nlohmann::json& _data;
    std::string _owner;
};

} // namespace Tessary::Scripts::Utils
