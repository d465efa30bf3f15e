#pragma once
// The catalogue of avatar pictures a player may choose, fetched once per run from the backend after the
// first scene has loaded. Every reader awaits the same shared fetch; a failed fetch is retried by the
// next reader. Main thread only.
#include "engine/RunStatic.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/IProfile.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Data::Model {

class UserAvatarList {
public:
    using Json = nlohmann::ordered_json;

    static constexpr const char* kLIST_AVATARS_FUNC = "vantorsdk-listAvatars";

    // One avatar, identified by its hash. The default value has no fields at all.
    class UserAvatar {
    public:
        UserAvatar() = default;
        // ArgumentNullException for a missing value, ArgumentException for an empty hash or an address
        // that is not absolute.
        UserAvatar(std::optional<std::string> category, std::optional<std::string> avatarHash,
                   std::optional<std::string> url);
        UserAvatar(std::optional<std::string> avatarHash, std::optional<std::string> url);

        // The avatar a profile wears (category ""); the default value without a profile or address.
        static UserAvatar FromProfile(const IProfile* profile);

        const std::optional<std::string>& Category() const { return _category; }
        const std::optional<std::string>& AvatarHash() const { return _avatarHash; }
        const std::optional<std::string>& Url() const { return _url; }

        bool IsValid() const;
        // Same hash (ordinal).
        bool Equals(const UserAvatar& other) const { return _avatarHash == other._avatarHash; }
        bool operator==(const UserAvatar& other) const { return Equals(other); }
        std::size_t GetHashCode() const;

    private:
        std::optional<std::string> _category;
        std::optional<std::string> _avatarHash;
        std::optional<std::string> _url;
    };

    using ListTask = rt::Task<std::shared_ptr<UserAvatarList>>;

    UserAvatarList() = default;

    // Start-up: begins the shared fetch.
    static void Initialize();
    // The catalogue: the shared fetch, or a new one when it failed.
    static ListTask DownloadAsync();

    const std::vector<UserAvatar>& AvailableAvatars() const { return _avatars; }
    // The catalogue entry whose hash the profile's avatar address names.
    bool GetCurrentAvatar(const std::shared_ptr<const UserRewardConfig>& userRewardConfig, UserAvatar& result) const;

    static std::vector<UserAvatar> ParsePickableAvatarsFromResult(const FirebaseScripts::CallableFunctionResult& result);
    static std::vector<UserAvatar> GetAvatarsForCategory(const Json& categoryData);

    // Whether text is an absolute address (a scheme, and a host for "//" addresses).
    static bool IsAbsoluteAddress(const std::string& text);

private:
    static ListTask Internal_FetchListAsync();

    static inline engine::RunStatic<ListTask> _avatarListTask;
    std::vector<UserAvatar> _avatars;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::UserAvatarList, "VantorSDK.Scripts.Data.Model.UserAvatarList")
RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::UserAvatarList::UserAvatar,
             "VantorSDK.Scripts.Data.Model.UserAvatarList.UserAvatar")
