#pragma once
// The signed-in player's public profile on the dashboard: the header ("@" user name, display name,
// avatar) and the edit window, where the player changes both names and picks an avatar of the
// catalogue; saving registers all three with the backend ("vantorsdk-registerProfile") in one call.
//
// The window opens behind the loading overlay once its avatar list is built (once per component, all
// avatars in one list); cancel closes it; save closes it after a successful save, or at once when
// nothing changed (names compared as they would be sent, trimmed). A name the backend refuses keeps
// the window open with its alert; any other failure shows the standard alert, whose dismissal closes
// the window. A sign-out while the window is open closes it. Main thread only.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Enum.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Config/LoadingOverlay_SO.h"
#include "sdk/Scripts/Dashboard/UserAvatarHandler.h"
#include "sdk/Scripts/Data/Model/UserAvatarList.h"
#include "sdk/Scripts/Data/Model/UserProfile.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/FirebaseScripts/ServerResponse.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VantorSDK::Scripts::Account::Profile {

class UserProfileHandler : public engine::Component {
public:
    using UserAvatar = Data::Model::UserAvatarList::UserAvatar;
    using ConfigPtr = std::shared_ptr<const Data::Model::UserRewardConfig>;
    using ProfilePtr = std::shared_ptr<const Data::Model::UserProfile>;

    static constexpr const char* kREGISTER_PROFILE_FUNC = "vantorsdk-registerProfile";

    enum class ResponseCode : std::int32_t { InvalidUsername = 0, InvalidDisplayName = 1, UsernameTaken = 2, Success = 3 };

    // The reply of "vantorsdk-registerProfile": the code from "error_code" (its name or the server's
    // texts); without it, a reply holding "profile" is a success and any other a failure.
    class ProfileUpdateResponse : public Data::Model::ServerResponse<ProfilePtr, ResponseCode> {
    public:
        ProfileUpdateResponse();
        bool Success() const override { return ResponseCode() == UserProfileHandler::ResponseCode::Success; }

    protected:
        std::string ResultCodeKeyName() const override { return "error_code"; }
        UserProfileHandler::ResponseCode ParseResponseCode(const Json& data, const std::string& resultCodeKey) const override;
        ProfilePtr ParseResultFrom(const Json& data) const override;
    };

    // Editor fields.
    engine::Ref<Config::LoadingOverlay_SO> loadingOverlay;
    engine::Prefab avatarCategoryListTemplate; // its root holds an AvatarCategoryList
    std::vector<engine::Ref<engine::GameObject>> profileHeaderItems;
    std::vector<engine::Ref<engine::GameObject>> noProfileHeaderItems;
    engine::Ref<UserAvatarHandler> userAvatar;
    engine::Ref<engine::TextLabel> userNameField;
    engine::Ref<engine::TextLabel> displayNameField;
    engine::Ref<engine::GameObject> editProfileScreen;
    engine::Ref<engine::Button> editProfileButton;
    engine::Ref<UserAvatarHandler> avatarPreview;
    engine::Ref<engine::RectTransform> categoryListContentRect;
    engine::Ref<engine::InputField> editUserNameField;
    engine::Ref<engine::InputField> editDisplayNameField;
    engine::Ref<engine::RectTransform> topSpaceAndHeader;
    engine::Ref<engine::RectTransform> bottomSpace;
    engine::Ref<engine::ScrollRect> verticalDragTarget;

    // Bound to the buttons: fire-and-forget, the running step in pending().
    void OpenEditWindowAsync();
    void CloseEditWindowAsync(bool canceling);
    void OnPicked(UserAvatarHandler* selectedAvatar);

    void OnDashboardSetup();
    void OnUserRewardConfigUpdated(ConfigPtr userRewardConfig);
    void UpdateAccountScreenAvatarAsync(const ConfigPtr& userRewardConfig);
    void SetEditableDisplayAndUserName(const ConfigPtr& userRewardConfig);
    // Builds the avatar list once; false after a failure (shown, the window closed).
    rt::BoundTask<bool> InitialEditWindowSetupAsync();
    void CreateProfileImageSelectionLists(const Data::Model::UserAvatarList& list);
    rt::BoundTask<> UpdateSelectedAvatarAsync();
    rt::BoundTask<bool> SaveProfileChangesAsync();

    // The last step the buttons started.
    const rt::Task<>& pending() const { return _pending; }
    const std::vector<engine::Ref<UserAvatarHandler>>& PickableAvatars() const { return _pickableAvatars; }
    const UserAvatar& SelectedAvatar() const { return _selectedAvatar; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    rt::BoundTask<> OpenEditWindow();
    rt::BoundTask<> CloseEditWindow(bool canceling);
    bool IsEditWindowOpen() const { return editProfileScreen && editProfileScreen->activeSelf(); }
    void CloseWindow();

    std::vector<engine::Ref<UserAvatarHandler>> _pickableAvatars;
    UserAvatar _selectedAvatar;
    bool _initializedEditWindow = false;
    rt::Task<> _pending;
    rt::Subscription _onConfigUpdated, _onSetupAuth, _onSetupUnauth;
};

} // namespace VantorSDK::Scripts::Account::Profile

RT_ENUM_NAMES(VantorSDK::Scripts::Account::Profile::UserProfileHandler::ResponseCode,
              {VantorSDK::Scripts::Account::Profile::UserProfileHandler::ResponseCode::InvalidUsername, "InvalidUsername"},
              {VantorSDK::Scripts::Account::Profile::UserProfileHandler::ResponseCode::InvalidDisplayName, "InvalidDisplayName"},
              {VantorSDK::Scripts::Account::Profile::UserProfileHandler::ResponseCode::UsernameTaken, "UsernameTaken"},
              {VantorSDK::Scripts::Account::Profile::UserProfileHandler::ResponseCode::Success, "Success"})
RT_TYPE_NAME(VantorSDK::Scripts::Account::Profile::UserProfileHandler, "VantorSDK.Scripts.Account.Profile.UserProfileHandler")
