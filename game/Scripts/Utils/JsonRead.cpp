/*
 * Copies typed values out of one JSON object into fields the caller has already filled with
 * defaults. Each reader first asks Has, which counts an explicit null as missing, and then checks
 * the kind of the value before storing it. Every mismatch ends in Fail, which throws, so the
 * caller's field keeps its old value. Whole numbers go through WholeInt, which keeps fractions and
 * out-of-range numbers from being silently converted.
 */
#include "game/Scripts/Utils/JsonRead.h"

#include "runtime/Json.h"

#include <optional>
#include <utility>

namespace Tessary::Scripts::Utils {

namespace {
// A function-local static, so that Array can return a reference that outlives the call even when
// the key is missing.
const nlohmann::json& EmptyArray() {
    static const nlohmann::json empty = nlohmann::json::array();
    return empty;
}

// A whole number that fits an int; anything else (a fraction, or a number that would wrap) is empty.
std::optional<int> WholeInt(const nlohmann::json& v) {
    // The kind is tested first: 3.0 is stored as a floating-point number and is refused just like
    // 3.5.
    return v.is_number_integer() ? rt::JsonInteger<int>(v) : std::nullopt;
}

// A mode's number or name; empty for anything else.
std::optional<engine::WrapMode> ReadWrap(const nlohmann::json& v) {
    if (auto mode = WholeInt(v)) return static_cast<engine::WrapMode>(*mode);
    if (!v.is_string()) return std::nullopt;
    const auto& name = v.get_ref<const std::string&>();
    if (name == "Loop") return engine::WrapMode::Loop;
    if (name == "PingPong") return engine::WrapMode::PingPong;
    // Any other name reads as Clamp, so only a value that is neither a whole number nor a string
    // comes back empty.
    return engine::WrapMode::Clamp;
}
} // namespace

// An empty key stands for the whole record, as in the constructor's check. For owner "Level" and
// key "size" the text reads: Level: "size" must be two whole numbers.
void JsonRead::Fail(const std::string& key, const char* expected) const {
    throw rt::FormatException(_owner + ": " + (key.empty() ? std::string("the record") : "\"" + key + "\"") +
                              " must be " + expected + ".");
}

void JsonRead::Int(const char* key, int& value) const {
    if (!Has(key)) return;
    const auto& v = At(key);
    // A boolean is not a number in this library, so true and false need their own branch to become
    // 1 and 0.
    if (auto n = WholeInt(v)) value = *n;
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
    else if (auto n = WholeInt(v)) value = *n != 0;
    else Fail(key, "true or false");
}

void JsonRead::String(const char* key, std::string& value) const {
    if (!Has(key)) return;
    const auto& v = At(key);
    if (!v.is_string()) Fail(key, "a text");
    value = v.get<std::string>();
}

void JsonRead::Template(const char* key, engine::Prefab& value) const {
    // Reading into a local path first makes a missing key and an empty string look the same, and
    // both leave value alone.
    std::string path;
    String(key, path);
    if (!path.empty()) value = engine::Prefab(path);
}

void JsonRead::Ints2(const char* key, engine::Vector2Int& value) const {
    if (!Has(key)) return;
    const auto& v = At(key);
    // Both start empty, so a wrong shape and a wrong element reach the same Fail below: [1, 2.5]
    // sets x but leaves y empty.
    std::optional<int> x, y;
    if (v.is_array() && v.size() == 2) {
        x = WholeInt(v[0]);
        y = WholeInt(v[1]);
    } else if (v.is_object() && v.contains("x") && v.contains("y")) {
        x = WholeInt(v["x"]);
        y = WholeInt(v["y"]);
    }
    if (!x || !y) Fail(key, "two whole numbers");
    value = {*x, *y};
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
    // Collected apart from value, so a bad element in the middle of the list does not leave the
    // caller with half of it.
    std::vector<int> result;
    for (const auto& e : v) {
        auto n = WholeInt(e);
        if (!n) Fail(key, "a list of whole numbers");
        result.push_back(*n);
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
        // Tangents are optional: one that is missing or not a number leaves what the Keyframe
        // constructor set.
        if (k.contains("inTangent") && k["inTangent"].is_number()) frame.inTangent = k["inTangent"].get<float>();
        if (k.contains("outTangent") && k["outTangent"].is_number()) frame.outTangent = k["outTangent"].get<float>();
        keys.push_back(frame);
    }
    engine::AnimationCurve curve(std::move(keys));
    // The pairs point into the local curve, so each mode is written there, and value is replaced
    // only after both have been read.
    for (auto [name, mode] : {std::pair{"preWrapMode", &curve.preWrapMode}, std::pair{"postWrapMode", &curve.postWrapMode}}) {
        if (!v.contains(name)) continue;
        auto read = ReadWrap(v[name]);
        if (!read) Fail(key, "a curve whose wrap modes are Clamp, Loop or PingPong");
        *mode = *read;
    }
    value = std::move(curve);
}

// The reference points into the JSON given to the constructor or to the shared empty array; in the
// first case it is valid only as long as that JSON is.
const nlohmann::json& JsonRead::Array(const char* key) const {
    if (!Has(key)) return EmptyArray();
    const auto& v = At(key);
    if (!v.is_array()) Fail(key, "a list");
    return v;
}

} // namespace Tessary::Scripts::Utils
