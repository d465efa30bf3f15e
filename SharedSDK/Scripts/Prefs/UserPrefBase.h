#pragma once
// A typed stored preference: an asset that stands for one value in the engine's preference store. It
// carries the store key, a default value and a change event, loads the stored value on first use,
// writes every effective change through to the store at once and tells its listeners. Main thread only.
//
//   auto* volume = engine::Resources::Load<IntUserPref>("Prefs/Volume"); // {"key": "volume", "defaultValue": 7}
//   volume->Subscribe(rt::Delegate<int>([](int v) { ... }));
//   volume->SetValue(3);
//
// UserPrefBase<> is the plain base with the key; UserPrefBase<TPref, TEqualityComparer> adds the value.
#include "engine/Console.h"
#include "engine/ScriptableObject.h"
#include "runtime/Exceptions.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace SharedSDK::Scripts::Prefs {

template <class TPref = void, class TEqualityComparer = void>
class UserPrefBase;

template <>
class UserPrefBase<void, void> : public engine::ScriptableObject {
public:
    // The authoring rule shown to the designer for `key`.
    static constexpr const char* kKeyRule = "Key cannot be empty and must be unique";

    // The key of the value in the preference store; set in the asset.
    std::string key;

    const std::string& Key() const { return key; }
    // The authoring check behind kKeyRule; at run time every key passes.
    bool IsKeyValid() const { return true; }

    void Deserialize(const nlohmann::json& data) override {
        auto it = data.find("key");
        if (it != data.end() && it->is_string()) key = it->get<std::string>();
    }
};

namespace detail {
template <class T>
struct IsNullablePref : std::bool_constant<std::is_pointer_v<T>> {};
template <class T>
struct IsNullablePref<std::optional<T>> : std::true_type {};
template <class T>
struct IsNullablePref<std::shared_ptr<T>> : std::true_type {};
} // namespace detail

template <class TPref, class TEqualityComparer>
class UserPrefBase : public UserPrefBase<> {
public:
    using engine::ScriptableObject::Deserialize;

    // Set in the asset: the value while the store holds nothing under key.
    TPref defaultValue{};
    // Raised with the current value: once when the value is first loaded, then after every effective
    // change. Listeners set in the asset plus those added with Subscribe.
    rt::Event<TPref> onValueChanged;

    // The current value, loaded from the store on first use.
    const TPref& Value() {
        EnsureInitialized();
        return _value;
    }

    // Sets the value. A value kind writes it; an absent value of a kind that can be absent is refused
    // with the console error "Cannot set value to null. Use Clear() instead.".
    virtual void SetValue(TPref value) {
        if constexpr (detail::IsNullablePref<TPref>::value) {
            if (!value) {
                engine::Console::LogError("Cannot set value to null. Use Clear() instead.");
                return;
            }
        }
        WriteValue(std::move(value));
    }

    // Writes defaultValue: when the value differs from it, the default is stored under key (the key
    // stays present) and the event fires; otherwise nothing happens.
    void Clear() { WriteValue(defaultValue); }

    void Subscribe(rt::Delegate<TPref> callback) { onValueChanged.Add(std::move(callback)); }
    void Unsubscribe(const rt::Delegate<TPref>& callback) { onValueChanged.Remove(callback); }

    // Whether the store holds a value under key; does not load the value.
    virtual bool HasValue() const = 0;

    // Loads the value if needed and compares it with other.
    virtual bool Equals(const TPref& other) {
        bool stored = HasValue();
        const TPref& value = Value();
        return stored ? AreEqual(value, other) : value == other;
    }

    static bool AreEqual(const TPref& a, const TPref& b) { return TEqualityComparer().Equals(a, b); }

    void Deserialize(const nlohmann::json& data) override {
        UserPrefBase<>::Deserialize(data);
        auto it = data.find("defaultValue");
        if (it != data.end()) defaultValue = ReadDefaultValue(*it);
    }

protected:
    // The write of Value: nothing when the value is unchanged; otherwise the store, then the cache,
    // then the event.
    void WriteValue(TPref value) {
        EnsureInitialized();
        if (AreEqual(value, _value)) return;
        // The store first: when its write fails, cache and store still agree and nobody is told.
        Serialize(value);
        _value = std::move(value);
        onValueChanged.Raise(_value);
    }

    // Stores the value under key and saves the store.
    virtual void Serialize(const TPref& value) = 0;
    // Reads the stored value into value, defaultValue when the store has none.
    virtual void Deserialize(const TPref& defaultValue, TPref& value) = 0;
    // The asset's "defaultValue".
    virtual TPref ReadDefaultValue(const nlohmann::json& json) const {
        if constexpr (requires { json.get<TPref>(); }) return json.get<TPref>();
        else throw rt::NotSupportedException("this preference kind reads no default from its asset");
    }

private:
    void EnsureInitialized() {
        if (_initialized) return;
        // Set first, so that listeners reading Value while they are told do not load again.
        _initialized = true;
        Deserialize(defaultValue, _value);
        onValueChanged.Raise(_value);
    }

    TPref _value{};
    bool _initialized = false;
};

} // namespace SharedSDK::Scripts::Prefs

RT_TYPE_NAME(SharedSDK::Scripts::Prefs::UserPrefBase<>, "SharedSDK.Scripts.Prefs.UserPrefBase")
