#pragma once
// A stored preference of an enumeration, stored as the member's name (a value without a name as its
// number). Names come from the enumeration's RT_ENUM_NAMES table and are read ignoring letter case; a
// decimal number is read as that value.
#include "SharedSDK/Scripts/Prefs/DefaultPrefComparer.h"
#include "SharedSDK/Scripts/Prefs/UserPrefBase.h"
#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "runtime/Enum.h"
#include "runtime/Text.h"

#include <functional>
#include <string>
#include <typeinfo>

namespace SharedSDK::Scripts::Prefs {

template <class TEnum>
class EnumPlayerPref : public UserPrefBase<TEnum, DefaultPrefComparer<TEnum>> {
    using Base = UserPrefBase<TEnum, DefaultPrefComparer<TEnum>>;

public:
    using Base::Deserialize;
    using Base::Equals;

    bool HasValue() const override { return engine::PlayerPrefs::HasKey(this->Key()); }
    void SetValue(TEnum value) override { this->WriteValue(value); }

    // Whether a stored value was used: the stored text parsed as a member ignoring case. A text that
    // names no member logs "could not parse enum of type 'TEnum' from '…'; using default value …" and
    // gives the default, as does a missing key; both answer false.
    bool Deserialize_Internal(TEnum defaultValue, TEnum& value) const {
        if (engine::PlayerPrefs::HasKey(this->Key())) {
            std::string text = engine::PlayerPrefs::GetString(this->Key(), rt::EnumToString(defaultValue));
            if (auto parsed = rt::TryParseEnum<TEnum>(text, true)) {
                value = *parsed;
                return true;
            }
            engine::Console::LogError(rt::Format("could not parse enum of type '{0}' from '{1}'; using default value {2}",
                                                 "TEnum", text, rt::EnumToString(defaultValue)));
        }
        value = defaultValue;
        return false;
    }

    // Equal when both assets hold a usable stored value and the values are equal (read with the
    // zero value as default, without touching either cache).
    bool Equals(const EnumPlayerPref* other) const {
        if (!other) return false;
        TEnum mine{}, theirs{};
        if (!Deserialize_Internal(TEnum{}, mine) || !other->Deserialize_Internal(TEnum{}, theirs)) return false;
        return mine == theirs;
    }
    bool Equals(const engine::Object* other) const {
        if (!other) return false;
        if (other == this) return true;
        if (typeid(*other) != typeid(*this)) return false;
        return Equals(static_cast<const EnumPlayerPref*>(other));
    }
    // The hash of the stored value when one parses, otherwise 0.
    std::size_t GetHashCode() const {
        TEnum value{};
        return Deserialize_Internal(TEnum{}, value) ? std::hash<TEnum>{}(value) : 0;
    }

    // The == and != of asset references: identical references (two null ones included) are equal, a
    // null and a present one are not, otherwise the left one's Equals decides.
    static bool Equal(const EnumPlayerPref* a, const EnumPlayerPref* b) {
        if (a == b) return true;
        if (!a || !b) return false;
        return a->Equals(static_cast<const engine::Object*>(b));
    }
    static bool NotEqual(const EnumPlayerPref* a, const EnumPlayerPref* b) { return !Equal(a, b); }
    friend bool operator==(const EnumPlayerPref& a, const EnumPlayerPref& b) { return Equal(&a, &b); }

protected:
    void Serialize(const TEnum& value) override {
        engine::PlayerPrefs::SetString(this->Key(), rt::EnumToString(value));
        engine::PlayerPrefs::Save();
    }
    void Deserialize(const TEnum& defaultValue, TEnum& value) override { Deserialize_Internal(defaultValue, value); }
    // The asset names its default by member name (any case) or number.
    TEnum ReadDefaultValue(const nlohmann::json& json) const override {
        if (json.is_string()) return rt::ParseEnum<TEnum>(json.get<std::string>(), true);
        return static_cast<TEnum>(json.get<std::underlying_type_t<TEnum>>());
    }
};

} // namespace SharedSDK::Scripts::Prefs
