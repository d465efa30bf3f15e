#pragma once
// The player's public profile as the backend keeps it.
#include "runtime/Enum.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/IProfile.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace VantorSDK::Scripts::Data::Model {

class UserProfile : public IProfile {
public:
    enum class UserStatus : int32_t { New = 0, User = 1, Banned = 2 };

    // Profiles are equal when they are the same object, or of the same type with the same uid.
    struct UidComparer {
        bool operator()(const std::shared_ptr<const UserProfile>& x, const std::shared_ptr<const UserProfile>& y) const;
        size_t operator()(const std::shared_ptr<const UserProfile>& profile) const;
    };

    // The profile of a reply whose data is a dictionary, else null.
    static std::shared_ptr<const UserProfile> From(const FirebaseScripts::CallableFunctionResult* result);
    // Reads the "profile" entry when the dictionary has one, else the dictionary itself.
    static std::shared_ptr<const UserProfile> From(const nlohmann::ordered_json& data);

    const std::string& Uid() const override { return _uid; }
    const std::string& UserName() const override { return _userName; }
    const std::string& DisplayName() const override { return _displayName; }
    const std::string& AvatarUrl() const override { return _avatarUrl; }
    UserStatus Status() const { return _status; }
    int32_t FlagCount() const { return _flagCount; }
    UtcDateTime CreatedAt() const { return _createdAt; }
    UtcDateTime UserNameUpdatedAt() const { return _userNameUpdatedAt; }
    UtcDateTime DisplayNameUpdatedAt() const { return _displayNameUpdatedAt; }
    const std::optional<UtcDateTime>& RegisteredAt() const { return _registeredAt; }

    std::string ToString() const;

private:
    std::string _uid;
    std::string _userName;
    std::string _displayName;
    std::string _avatarUrl;
    UserStatus _status = UserStatus::New;
    int32_t _flagCount = 0;
    UtcDateTime _createdAt{};
    UtcDateTime _userNameUpdatedAt{};
    UtcDateTime _displayNameUpdatedAt{};
    std::optional<UtcDateTime> _registeredAt;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_ENUM_NAMES(VantorSDK::Scripts::Data::Model::UserProfile::UserStatus,
              {VantorSDK::Scripts::Data::Model::UserProfile::UserStatus::New, "New"},
              {VantorSDK::Scripts::Data::Model::UserProfile::UserStatus::User, "User"},
              {VantorSDK::Scripts::Data::Model::UserProfile::UserStatus::Banned, "Banned"})
RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::UserProfile, "VantorSDK.Scripts.Data.Model.UserProfile")
