#pragma once
// The concrete typed preferences over the engine's preference store: booleans (stored as integer 1 or
// 0), integers, floats and texts. Each write stores the value and saves the store at once.
#include "SharedSDK/Scripts/Prefs/DefaultPrefComparer.h"
#include "SharedSDK/Scripts/Prefs/UserPrefBase.h"
#include "runtime/TypeName.h"

#include <optional>
#include <string>

namespace SharedSDK::Scripts::Prefs {

class BoolPlayerPref : public UserPrefBase<bool, DefaultPrefComparer<bool>> {
public:
    using UserPrefBase::Deserialize;
    bool HasValue() const override;
    // Sets the value to its negation, or to tf.
    void Toggle();
    void Toggle(bool tf);

protected:
    void Serialize(const bool& value) override;
    // A stored integer other than 1 reads as false.
    void Deserialize(const bool& defaultValue, bool& value) override;
};

class IntUserPref : public UserPrefBase<int, DefaultPrefComparer<int>> {
public:
    using UserPrefBase::Deserialize;
    bool HasValue() const override;

protected:
    void Serialize(const int& value) override;
    void Deserialize(const int& defaultValue, int& value) override;
};

class FloatPlayerPref : public UserPrefBase<float, DefaultPrefComparer<float>> {
public:
    using UserPrefBase::Deserialize;
    bool HasValue() const override;

protected:
    void Serialize(const float& value) override;
    void Deserialize(const float& defaultValue, float& value) override;
};

class StringPlayerPref : public UserPrefBase<std::string, DefaultPrefComparer<std::string>> {
public:
    using UserPrefBase::Deserialize;
    bool HasValue() const override;
    void SetValue(std::string value) override;
    // An absent text is written as the empty text.
    void SetValue(std::nullopt_t);

protected:
    void Serialize(const std::string& value) override;
    void Deserialize(const std::string& defaultValue, std::string& value) override;
};

} // namespace SharedSDK::Scripts::Prefs

RT_TYPE_NAME(SharedSDK::Scripts::Prefs::BoolPlayerPref, "SharedSDK.Scripts.Prefs.BoolPlayerPref")
RT_TYPE_NAME(SharedSDK::Scripts::Prefs::IntUserPref, "SharedSDK.Scripts.Prefs.IntUserPref")
RT_TYPE_NAME(SharedSDK::Scripts::Prefs::FloatPlayerPref, "SharedSDK.Scripts.Prefs.FloatPlayerPref")
RT_TYPE_NAME(SharedSDK::Scripts::Prefs::StringPlayerPref, "SharedSDK.Scripts.Prefs.StringPlayerPref")
