#include "game/Scripts/Utils/JsonRead.h"

namespace Tessary::Scripts::Utils {

namespace {
const nlohmann::json& EmptyArray() {
    static const nlohmann::json empty = nlohmann::json::array();
    return empty;
}

engine::WrapMode ReadWrap(const nlohmann::json& v) {
    if (v.is_number_integer()) return static_cast<engine::WrapMode>(v.get<int>());
    std::string name = v.get<std::string>();
    if (name == "Loop") return engine::WrapMode::Loop;
    if (name == "PingPong") return engine::WrapMode::PingPong;
    return engine::WrapMode::Clamp;
}
} // namespace

void JsonRead::Fail(const std::string& key, const char* expected) const {
    throw rt::FormatException(_owner + ": " + (key.empty() ? std::string("the record") : "\"" + key + "\"") +
                              " must be " + expected + ".");
}

void JsonRead::Int(const char* key, int& value) const {
    if (!Has(key)) return;
    const auto& v = At(key);
    if (v.is_number_integer()) value = v.get<int>();
    else if (v.is_boolean()) value = v.get<bool>() ? 1 : 0;
    else Fail(key, "a whole number");
}

void JsonRead::Float(const char* key, float& value) const {
    if (!Has(key)) return;
    const auto& v = At(key);
    if (!v.is_number()) Fail(key, "a number");
    value = v.get<float>();
}

void JsonRead::Bool(const char* key, bool& value) const {
    if (!Has(key)) return;
    const auto& v = At(key);
    if (v.is_boolean()) value = v.get<bool>();
    else if (v.is_number_integer()) value = v.get<int>() != 0;
    else Fail(key, "true or false");
}

void JsonRead::String(const char* key, std::string& value) const {
    if (!Has(key)) return;
    const auto& v = At(key);
    if (!v.is_string()) Fail(key, "a text");
    value = v.get<std::string>();
}

void JsonRead::Template(const char* key, engine::Prefab& value) const {
    std::string path;
    String(key, path);
    if (!path.empty()) value = engine::Prefab(path);
}

void JsonRead::Ints2(const char* key, engine::Vector2Int& value) const {
    if (!Has(key)) return;
    const auto& v = At(key);
    if (v.is_array() && v.size() == 2 && v[0].is_number_integer() && v[1].is_number_integer())
        value = {v[0].get<int>(), v[1].get<int>()};
    else if (v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number_integer() && v["y"].is_number_integer())
        value = {v["x"].get<int>(), v["y"].get<int>()};
    else Fail(key, "two whole numbers");
}

void JsonRead::Floats2(const char* key, engine::Vector2& value) const {
    if (!Has(key)) return;
    const auto& v = At(key);
    if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number())
        value = {v[0].get<float>(), v[1].get<float>()};
    else if (v.is_object() && v.contains("x") && v.contains("y") && v["x"].is_number() && v["y"].is_number())
        value = {v["x"].get<float>(), v["y"].get<float>()};
    else Fail(key, "two numbers");
}

void JsonRead::Ints(const char* key, std::vector<int>& value) const {
    if (!Has(key)) return;
    const auto& v = At(key);
    if (!v.is_array()) Fail(key, "a list of whole numbers");
    std::vector<int> result;
    for (const auto& e : v) {
        if (!e.is_number_integer()) Fail(key, "a list of whole numbers");
        result.push_back(e.get<int>());
    }
    value = std::move(result);
}

void JsonRead::Curve(const char* key, engine::AnimationCurve& value) const {
    if (!Has(key)) return;
    const auto& v = At(key);
    if (!v.is_object() || !v.contains("keys") || !v["keys"].is_array()) Fail(key, "a curve with a list of keys");
    std::vector<engine::Keyframe> keys;
    for (const auto& k : v["keys"]) {
        if (!k.is_object() || !k.contains("time") || !k.contains("value") || !k["time"].is_number() ||
            !k["value"].is_number())
            Fail(key, "a curve whose keys have a time and a value");
        engine::Keyframe frame(k["time"].get<float>(), k["value"].get<float>());
        if (k.contains("inTangent") && k["inTangent"].is_number()) frame.inTangent = k["inTangent"].get<float>();
        if (k.contains("outTangent") && k["outTangent"].is_number()) frame.outTangent = k["outTangent"].get<float>();
        keys.push_back(frame);
    }
    engine::AnimationCurve curve(std::move(keys));
    try {
        if (v.contains("preWrapMode")) curve.preWrapMode = ReadWrap(v["preWrapMode"]);
        if (v.contains("postWrapMode")) curve.postWrapMode = ReadWrap(v["postWrapMode"]);
    } catch (const nlohmann::json::exception&) {
        Fail(key, "a curve whose wrap modes are Clamp, Loop or PingPong");
    }
    value = std::move(curve);
}

const nlohmann::json& JsonRead::Array(const char* key) const {
    if (!Has(key)) return EmptyArray();
    const auto& v = At(key);
    if (!v.is_array()) Fail(key, "a list");
    return v;
}

} // namespace Tessary::Scripts::Utils
