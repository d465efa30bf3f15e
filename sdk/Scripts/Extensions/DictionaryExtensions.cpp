/*
 * Checks, flattens and turns into text JSON objects used as dictionaries. Flatten walks the tree
 * depth first: FlattenInto and FlattenList call each other with a growing path, and every leaf
 * goes through Add, the one place that writes the result and settles duplicate keys. CheckHasKeys
 * and LogIfMissingKeys ask the IsStagingBuild hook before looking at the data, and the second
 * builds its line from what the first reports. The two hooks are shared static state; everything
 * else works on its arguments alone.
 */
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"

#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <fmt/format.h>

#include <cstdio>
#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Extensions {

namespace {

using Json = DictionaryExtensions::Json;

bool DefaultIsStaging() { return SharedSDK::Scripts::Build::EnvironmentHelper::IsStaging(); }

void DefaultLogError(const std::string& message) { fmt::print(stderr, "ERROR: {}\n", message); }

// Null and wrong-type values get different exceptions, so null has to be tested first: it is not
// an object either.
void RequireDictionary(const Json& dict, const char* paramName) {
    if (dict.is_null()) throw rt::ArgumentNullException(paramName);
    if (!dict.is_object())
        throw rt::InvalidCastException(fmt::format("Unable to cast a {} to a dictionary.", dict.type_name()));
}

bool IsSimple(const Json& value) {
    return value.is_null() || value.is_boolean() || value.is_number() || value.is_string();
}

std::string ComplexTypeName(const Json& value) {
    if (value.is_binary()) return "Byte[]";
    return value.type_name();
}

// With throwOnDuplicateKeys off, the value stored first stays and later ones are dropped.
// ordered_json appends new keys, so the result keeps the order of the walk.
void Add(Json& flat, const std::string& key, Json value, bool throwOnDuplicateKeys) {
    if (flat.contains(key)) {
        if (throwOnDuplicateKeys)
            throw rt::ArgumentException(
                fmt::format("cannot flatten because some elements share the same key '{}'", key));
        return;
    }
    flat[key] = std::move(value);
}

void FlattenInto(Json& flat, const std::string& path, const Json& value, bool throwOnDuplicateKeys);

void FlattenList(Json& flat, const std::string& path, const Json& list, bool throwOnDuplicateKeys) {
    // The count takes part in the duplicate test like a data key: {"a": [7], "a_count": 5} first
    // writes a_count = 1, and the 5 then throws or is dropped.
    Add(flat, path + "_count", static_cast<int32_t>(list.size()), throwOnDuplicateKeys);
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& element = list[i];
        auto elementPath = path + "_" + std::to_string(i);
        // Null also passes IsSimple, so this test comes first; otherwise a JSON null would be
        // stored instead of the empty text.
        if (element.is_null()) {
            Add(flat, elementPath, "", throwOnDuplicateKeys);
        } else if (IsSimple(element)) {
            Add(flat, elementPath, element, throwOnDuplicateKeys);
        } else if (element.is_array() || element.is_object()) {
            FlattenInto(flat, elementPath, element, throwOnDuplicateKeys);
        } else {
            throw rt::ArgumentException(
                "dictionary contains a nested list which contains complex types, which is not supported");
        }
    }
}

void FlattenInto(Json& flat, const std::string& path, const Json& value, bool throwOnDuplicateKeys) {
    // An empty object writes nothing, so its key disappears, while an empty list still leaves a
    // _count of 0.
    if (value.is_object()) {
        for (const auto& [key, child] : value.items()) {
            auto childPath = path.empty() ? key : path + "_" + key;
            FlattenInto(flat, childPath, child, throwOnDuplicateKeys);
        }
    } else if (value.is_array()) {
        FlattenList(flat, path, value, throwOnDuplicateKeys);
    } else if (value.is_null()) {
        Add(flat, path, "", throwOnDuplicateKeys);
    } else if (IsSimple(value)) {
        Add(flat, path, value, throwOnDuplicateKeys);
    } else {
        throw rt::ArgumentException("dictionary contains an unexpected complex type - " + ComplexTypeName(value));
    }
}

} // namespace

engine::RunStatic<std::function<bool()>> DictionaryExtensions::IsStagingBuild{&DefaultIsStaging};
engine::RunStatic<std::function<void(const std::string&)>> DictionaryExtensions::LogError{&DefaultLogError};

void DictionaryExtensions::ResetHooks() {
    IsStagingBuild = &DefaultIsStaging;
    LogError = &DefaultLogError;
}

bool DictionaryExtensions::HasExactKeys(const Json& thisDict, const std::vector<std::string>& requiredKeys) {
    RequireDictionary(thisDict, "thisDict");
    // Equal sizes plus every required key present leaves no room for extras, provided requiredKeys
    // holds no key twice.
    if (thisDict.size() != requiredKeys.size()) return false;
    for (const auto& key : requiredKeys)
        if (!thisDict.contains(key)) return false;
    return true;
}

bool DictionaryExtensions::CheckHasKeys(const Json& thisDict, const std::function<void(const std::string&)>& runIfNot,
                                        const std::vector<std::string>& values) {
    // An emptied hook counts as not staging.
    if (!(*IsStagingBuild && IsStagingBuild())) return true;
    if (thisDict.is_null()) {
        if (values.empty()) return true;
        if (runIfNot) runIfNot("<null dict>");
        return false;
    }
    std::string missing;
    for (const auto& key : values) {
        // A value that is neither null nor an object holds no keys, so all the asked ones are
        // reported instead of an exception being thrown.
        if (thisDict.is_object() && thisDict.contains(key)) continue;
        if (!missing.empty()) missing += ",";
        missing += key;
    }
    if (missing.empty()) return true;
    if (runIfNot) runIfNot(missing);
    return false;
}

void DictionaryExtensions::LogIfMissingKeys(const Json& thisDict, const std::string& message,
                                            const std::vector<std::string>& values) {
    if (!(*IsStagingBuild && IsStagingBuild())) return;
    // The callback runs before CheckHasKeys returns, so it can hold message by reference.
    CheckHasKeys(thisDict, [&](const std::string& missing) {
        if (LogError) LogError(message + "; missing keys are " + missing);
    }, values);
}

DictionaryExtensions::Json DictionaryExtensions::Flatten(const Json& thisDict, bool throwOnDuplicateKeys) {
    RequireDictionary(thisDict, "dict");
    Json flat = Json::object();
    FlattenInto(flat, "", thisDict, throwOnDuplicateKeys);
    return flat;
}

std::map<std::string, std::string> DictionaryExtensions::ToStringDict(const Json& dict) {
    RequireDictionary(dict, "dict");
    std::map<std::string, std::string> texts;
    for (const auto& [key, value] : dict.items()) {
        // ValueText would give the empty text for null, so the refusal has to happen here.
        if (value.is_null())
            throw rt::ArgumentNullException("dict", "Value cannot be null: the entry '" + key + "' has no value.");
        texts.emplace(key, ValueText(value));
    }
    return texts;
}

std::string DictionaryExtensions::ValueText(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return {};
    case Json::value_t::string:
        return value.get_ref<const std::string&>();
    case Json::value_t::boolean:
        return value.get<bool>() ? "True" : "False";
    case Json::value_t::number_integer:
        return std::to_string(value.get<int64_t>());
    // Parsed non-negative integers are of this type, so values above the int64 maximum keep their
    // digits.
    case Json::value_t::number_unsigned:
        return std::to_string(value.get<uint64_t>());
    case Json::value_t::number_float:
        return rt::FormatDouble(value.get<double>());
    default:
        return value.dump();
    }
}

} // namespace VantorSDK::Scripts::Extensions
