#pragma once
// The engine's JSON of plain records. There is no reflection: a record names its serialisable fields,
// in declaration order, in a static Fields function; the stored form is one compact JSON object with
// the fields under their names, in that order.
//
//   struct Progress {
//       int sent = 0;
//       std::string lastEvent;
//       std::vector<std::string> events;
//       template <class Self, class Field>
//       static void Fields(Self& self, Field&& field) {
//           field("sent", self.sent);
//           field("lastEvent", self.lastEvent);
//           field("events", self.events);
//       }
//   };
//   std::string text = engine::JsonUtility::ToJson(progress); // {"sent":3,"lastEvent":"a","events":[]}
//
// Field values may be numbers, booleans, texts, enumerations (stored as their numbers), other records
// and lists of any of these. A record that is an ISerializationCallbackReceiver gets OnBeforeSerialize
// before it is written and OnAfterDeserialize after its fields were read.
//
// Text that is not JSON, or whose values do not fit the fields, raises rt::ArgumentException
// ("JSON parse error: …"); the record is then left as it was.
#include "engine/ISerializationCallbackReceiver.h"
#include "runtime/Exceptions.h"
#include "runtime/Json.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct AnyFieldVisitor {
    template <class V>
    void operator()(const char*, V&) const {}
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
} // namespace detail

template <class T>
concept SerializableRecord = requires(T& record) { T::Fields(record, detail::AnyFieldVisitor{}); };

class JsonUtility {
public:
    JsonUtility() = delete;

    // The compact JSON text of the record (its before-serialisation hook runs first).
    template <SerializableRecord T>
    static std::string ToJson(T& record) {
        nlohmann::ordered_json json;
        Write(json, record);
        try {
            return json.dump();
        } catch (const nlohmann::json::exception& e) {
            throw rt::ArgumentException(std::string("JSON serialization error: ") + e.what(), "obj");
        }
    }
    template <SerializableRecord T>
    static nlohmann::ordered_json ToJsonValue(T& record) {
        nlohmann::ordered_json json;
        Write(json, record);
        return json;
    }

    // A new record read from the text: fields the text does not name keep the values of a fresh T{}.
    template <SerializableRecord T>
    static T FromJson(std::string_view text) {
        T record{};
        FromJsonOverwrite(text, record);
        return record;
    }

    // Reads the text into the record in place: fields named in the text take the stored values, the
    // others keep theirs.
    template <SerializableRecord T>
    static void FromJsonOverwrite(std::string_view text, T& record) {
        FromJsonValueOverwrite(Parse(text), record);
    }
    // The same from a parsed value (an asset's JSON in its Deserialize).
    template <SerializableRecord T>
    static void FromJsonValueOverwrite(const nlohmann::json& json, T& record) {
        try {
            // Every named value is read into a scratch field first, so a text that does not fit
            // leaves the record as it was rather than half overwritten.
            Check(json, record);
            Read(json, record);
        } catch (const nlohmann::json::exception& e) {
            throw rt::ArgumentException(std::string("JSON parse error: ") + e.what(), "json");
        }
    }

private:
    static nlohmann::json Parse(std::string_view text);
    [[noreturn]] static void Mismatch(const char* expected);

    template <class V>
    static void Write(nlohmann::ordered_json& json, V& value) {
        if constexpr (SerializableRecord<V>) {
            if constexpr (std::is_base_of_v<ISerializationCallbackReceiver, V>) value.OnBeforeSerialize();
            json = nlohmann::ordered_json::object();
            V::Fields(value, [&json](const char* name, auto& field) { Write(json[name], field); });
        } else if constexpr (detail::IsVector<V>::value) {
            json = nlohmann::ordered_json::array();
            for (auto& element : value) {
                nlohmann::ordered_json item;
                Write(item, element);
                json.push_back(std::move(item));
            }
        } else if constexpr (std::is_enum_v<V>) {
            json = static_cast<std::underlying_type_t<V>>(value);
        } else {
            json = value;
        }
    }

    // A number for an integer field: a fraction is cut off as before, one outside the field's range is a
    // mismatch (a plain cast would be undefined).
    template <class T>
    static T Integer(const nlohmann::json& json) {
        if (!json.is_number()) Mismatch("a number");
        auto whole = json.is_number_float() ? rt::IntegerFromDouble<T>(std::trunc(json.get<double>()))
                                            : rt::JsonInteger<T>(json);
        if (!whole) Mismatch("a number within the range of its field");
        return *whole;
    }

    // Reads what a record's text names into scratch values and drops them.
    template <class V>
    static void Check(const nlohmann::json& json, V& record) {
        if (!json.is_object()) Mismatch("an object");
        V::Fields(record, [&json](const char* name, auto& field) {
            auto it = json.find(name);
            if (it == json.end()) return;
            std::remove_cvref_t<decltype(field)> scratch{};
            Read(*it, scratch);
        });
    }

    template <class V>
    static void Read(const nlohmann::json& json, V& value) {
        if constexpr (SerializableRecord<V>) {
            if (!json.is_object()) Mismatch("an object");
            V::Fields(value, [&json](const char* name, auto& field) {
                auto it = json.find(name);
                if (it != json.end()) Read(*it, field);
            });
            if constexpr (std::is_base_of_v<ISerializationCallbackReceiver, V>) value.OnAfterDeserialize();
        } else if constexpr (detail::IsVector<V>::value) {
            if (!json.is_array()) Mismatch("a list");
            V list;
            for (const auto& item : json) {
                typename V::value_type element{};
                Read(item, element);
                list.push_back(std::move(element));
            }
            value = std::move(list);
        } else if constexpr (std::is_enum_v<V>) {
            value = static_cast<V>(Integer<std::underlying_type_t<V>>(json));
        } else if constexpr (std::is_same_v<V, bool>) {
            if (!json.is_boolean()) Mismatch("a boolean");
            value = json.get<bool>();
        } else if constexpr (std::is_integral_v<V>) {
            value = Integer<V>(json);
        } else if constexpr (std::is_arithmetic_v<V>) {
            if (!json.is_number()) Mismatch("a number");
            value = json.get<V>();
        } else {
            value = json.get<V>();
        }
    }
};

} // namespace engine
