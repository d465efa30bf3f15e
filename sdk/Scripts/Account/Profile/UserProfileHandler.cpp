/*
 * Runs the profile header and its edit window from two sources: the signed-in state and the
 * current reward configuration, whose Profile supplies the names and the avatar. Dashboard and
 * configuration events redraw the header, and refill the edit fields while the window is closed.
 * Opening builds the avatar slots if needed, marks the worn avatar and only then shows the screen.
 * Saving compares the fields with the configuration, sends them to the backend, fetches the
 * configuration again and redraws from it. The selected avatar, the slot list and the built flag
 * are shared by these steps, which run as coroutines, so state can change across each await.
 */
#include "sdk/Scripts/Account/Profile/UserProfileHandler.h"

#include "SharedSDK/Scripts/General/ThreadDetect.h"
#include "engine/Application.h"
#include "engine/Transform.h"
#include "runtime/Exceptions.h"
#include "runtime/TaskForget.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Account/Profile/AvatarCategoryList.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/UI/SoundEffects.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Account::Profile {

using Data::UserDataManager;
using Data::Model::UserAvatarList;
using Popups::Alert;
using UI::SoundEffects;

namespace {

const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get("UserProfileHandler"); }

// Takes a function that finds the clip, not the clip itself, so that SoundEffects is read only
// when an instance exists. Without one, no sound is played.
void PlaySound(engine::AudioClip* (*clip)(SoundEffects&)) {
    if (auto* sounds = SoundEffects::Instance()) sounds->PlaySound(clip(*sounds));
}
engine::AudioClip* Click(SoundEffects& s) { return s.uiButton1.Get(); }
engine::AudioClip* Saved(SoundEffects& s) { return s.uiButton7.Get(); }

void ShowError(std::string message) { Alert::SomethingWentWrong("Error", std::move(message), "Okay", nullptr)->Show(); }

bool SignedIn() {
    auto* users = UserDataManager::Instance();
    return users && users->IsSignedIn();
}

// Null without a user manager, and also before a configuration has been fetched, so callers check
// it before they read Profile.
UserProfileHandler::ConfigPtr CurrentConfig() {
    auto* users = UserDataManager::Instance();
    return users ? users->UserRewardConfig : nullptr;
}

// A field that is not set in the editor reads as empty text, and writing to one does nothing.
std::string FieldText(const engine::Ref<engine::InputField>& field) { return field ? field->text() : std::string(); }

void SetFieldText(const engine::Ref<engine::InputField>& field, std::string text) {
    if (field) field->SetText(std::move(text));
}

// The catalogue and the reward configuration (not forced), which the window's steps read together.
struct CatalogueAndConfig {
    std::shared_ptr<UserAvatarList> list;
    UserProfileHandler::ConfigPtr config;
};
// Owned by no object: the steps that await it are.
rt::Task<CatalogueAndConfig> FetchCatalogueAndConfig() {
    // The two fetches run one after the other, and an exception from either passes to whoever
    // awaits this task. A live UserDataManager is needed once the catalogue has arrived.
    auto listing = UserAvatarList::DownloadAsync();
    std::shared_ptr<UserAvatarList> list = co_await listing;
    auto fetch = UserDataManager::Instance()->GetUserRewardConfig(false);
    UserProfileHandler::ConfigPtr config = co_await fetch;
    co_return CatalogueAndConfig{std::move(list), std::move(config)};
}

} // namespace

// --- the reply ---------------------------------------------------------------------------------------

UserProfileHandler::ProfileUpdateResponse::ProfileUpdateResponse() {
    // Only refusals have a text here. Success is normally recognised by the "profile" key in
    // ParseResponseCode.
    AddResponseMapping("INVALID_USERNAME", UserProfileHandler::ResponseCode::InvalidUsername);
    AddResponseMapping("INVALID_DISPLAY_NAME", UserProfileHandler::ResponseCode::InvalidDisplayName);
    AddResponseMapping("USERNAME_TAKEN", UserProfileHandler::ResponseCode::UsernameTaken);
}

UserProfileHandler::ResponseCode UserProfileHandler::ProfileUpdateResponse::ParseResponseCode(
    const Json& data, const std::string& resultCodeKey) const {
    // A reply such as {"profile": {...}} has no code and counts as Success, while {} throws.
    // Anything that holds the code key, or is no object at all, goes to the base class.
    if (data.is_object() && !data.contains(resultCodeKey)) {
        if (data.contains("profile")) return UserProfileHandler::ResponseCode::Success;
        throw rt::InvalidOperationException("result does not contain 'profile' key as expected");
    }
    return ServerResponse::ParseResponseCode(data, resultCodeKey);
}

UserProfileHandler::ProfilePtr UserProfileHandler::ProfileUpdateResponse::ParseResultFrom(const Json& data) const {
    auto profile = Data::Model::UserProfile::From(data);
    // Throwing turns an unreadable profile into a failed call, so a successful reply does not
    // carry a null profile.
    if (!profile) throw rt::InvalidOperationException("failed to parse profile");
    return profile;
}

// --- lifecycle ---------------------------------------------------------------------------------------

void UserProfileHandler::Awake() {
    // The delegates are bound to this object, so the subscriptions are kept in members and dropped
    // in OnDestroy. Without that, a later event would call into a destroyed component.
    _onConfigUpdated = UserDataManager::UserRewardConfigUpdated->Subscribe(
        UserDataManager::UserRewardConfigEvent::Member<&UserProfileHandler::OnUserRewardConfigUpdated>(this));
    _onSetupAuth = Dashboard::DashboardManager::OnSetupAuth->Subscribe(
        rt::Delegate<>::Member<&UserProfileHandler::OnDashboardSetup>(this));
    _onSetupUnauth = Dashboard::DashboardManager::OnSetupUnauth->Subscribe(
        rt::Delegate<>::Member<&UserProfileHandler::OnDashboardSetup>(this));
}

// Events raised before Awake subscribed were missed, so the header is laid out from the current
// state whenever the component is enabled.
void UserProfileHandler::OnEnable() { OnDashboardSetup(); }

void UserProfileHandler::OnDestroy() {
    _onConfigUpdated.Reset();
    _onSetupAuth.Reset();
    _onSetupUnauth.Reset();
}

// --- the header --------------------------------------------------------------------------------------

void UserProfileHandler::OnDashboardSetup() {
    // This also runs as an event handler, so an exception is logged here and does not travel into
    // the code that raised the event.
    try {
        const bool signedIn = SignedIn();
        ConfigPtr config = CurrentConfig();
        // Being signed in is not enough: the window takes its names and worn avatar from the
        // configuration, so the button stays off until there is one.
        if (editProfileButton) editProfileButton->SetInteractable(signedIn && config);
        for (const auto& item : noProfileHeaderItems)
            if (item) item->SetActive(!signedIn);
        for (const auto& item : profileHeaderItems)
            if (item) item->SetActive(signedIn);
        OnUserRewardConfigUpdated(std::move(config));
    } catch (...) {
        Log().Log(std::current_exception(), "UserProfileHandler/OnDashboardSetup");
    }
}

// The header is redrawn on each update, but the edit fields are refilled only while the window is
// closed and already built. With the window open and the player signed in, neither branch runs, so
// an update does not overwrite what is being typed.
void UserProfileHandler::OnUserRewardConfigUpdated(ConfigPtr userRewardConfig) {
    UpdateAccountScreenAvatarAsync(userRewardConfig);
    if (!SignedIn() && IsEditWindowOpen()) {
        CloseEditWindowAsync(true);
        // The fields are emptied so that the next player does not find the names of the one who
        // signed out.
        SetFieldText(editUserNameField, "");
        SetFieldText(editDisplayNameField, "");
        Log().LogError("user was signed out while editing profile, closing window");
    } else if (!IsEditWindowOpen() && _initializedEditWindow) {
        SetEditableDisplayAndUserName(userRewardConfig);
    }
}

// Sets the texts before it returns; only the picture can arrive later, through the avatar slot. A
// null profile empties both labels.
void UserProfileHandler::UpdateAccountScreenAvatarAsync(const ConfigPtr& userRewardConfig) {
    // The signed-in check comes first so that a configuration left over after a sign-out does not
    // show the former player.
    ProfilePtr profile = SignedIn() && userRewardConfig ? userRewardConfig->Profile : nullptr;
    if (userAvatar) userAvatar->InitializeFromProfile(profile, true);
    // The "@" is added for display only: "jane_d" shows as "@jane_d", and an empty user name shows
    // nothing instead of a lone "@".
    if (userNameField)
        userNameField->SetText(profile && !profile->UserName().empty() ? "@" + profile->UserName() : std::string());
    if (displayNameField) displayNameField->SetText(profile ? profile->DisplayName() : std::string());
}

// Fills in the plain user name without the "@", because the text of this field is what a save
// compares and sends.
void UserProfileHandler::SetEditableDisplayAndUserName(const ConfigPtr& userRewardConfig) {
    ProfilePtr profile = userRewardConfig ? userRewardConfig->Profile : nullptr;
    SetFieldText(editDisplayNameField, profile ? profile->DisplayName() : std::string());
    SetFieldText(editUserNameField, profile ? profile->UserName() : std::string());
}

// --- the edit window ---------------------------------------------------------------------------------

void UserProfileHandler::OpenEditWindowAsync() {
    // _pending holds just the latest step, so a second call replaces the task that pending()
    // returns while the earlier one may still be running.
    _pending = OpenEditWindow();
    rt::Forget(_pending, "UserProfileHandler.OpenEditWindowAsync");
}

void UserProfileHandler::CloseEditWindowAsync(bool canceling) {
    _pending = CloseEditWindow(canceling);
    rt::Forget(_pending, "UserProfileHandler.CloseEditWindowAsync");
}

void UserProfileHandler::CloseWindow() {
    if (editProfileScreen) editProfileScreen->SetActive(false);
}

// Shows the screen as its last act, after the list, the preview and the marks are ready. Each way
// out before that leaves the window closed.
rt::BoundTask<> UserProfileHandler::OpenEditWindow() {
    if (IsEditWindowOpen()) co_return;
    // Shown until this step ends, however it ends.
    Config::LoadingOverlay_SO::Handle overlay = loadingOverlay ? loadingOverlay->Create() : Config::LoadingOverlay_SO::Handle();
    PlaySound(&Click);
    auto setup = InitialEditWindowSetupAsync();
    // Settle hands an exception back as a value, so the failures of both awaited steps end in the
    // one check below.
    rt::Settled<bool> setUp = co_await rt::Settle(setup);
    std::exception_ptr failure = setUp.Failure();
    // A list that could not be built has said so and closed the window: it stays closed.
    if (!failure && !setUp.Value()) co_return;
    if (!failure && avatarPreview) {
        ConfigPtr config = CurrentConfig();
        avatarPreview->InitializeFromProfile(config ? config->Profile : nullptr, true);
    }
    if (!failure) {
        // Runs on each open, not just the first, so a pick that was cancelled last time is
        // replaced by the avatar the player wears.
        auto selecting = UpdateSelectedAvatarAsync();
        rt::Settled<void> selected = co_await rt::Settle(selecting);
        failure = selected.Failure();
    }
    // A failure here is only logged and shows no alert, unlike a list that could not be built.
    if (failure) {
        Log().Log(failure, "OpenEditWindowAsync");
        co_return;
    }
    if (editProfileScreen) editProfileScreen->SetActive(true);
}

// Returns true at once when the list was built before. The flag is set only after everything
// succeeded, so a failed attempt is repeated in full by the next open.
rt::BoundTask<bool> UserProfileHandler::InitialEditWindowSetupAsync() {
    if (_initializedEditWindow) co_return true;
    // Removes what an earlier attempt or the template left in the list, except the fixed top and
    // bottom. Counting down keeps the indexes still to be visited valid when a child goes away.
    if (categoryListContentRect)
        for (int i = categoryListContentRect->childCount() - 1; i >= 0; --i) {
            engine::Transform* child = categoryListContentRect->GetChild(i);
            if (child != topSpaceAndHeader.Get() && child != bottomSpace.Get()) engine::Object::Destroy(child->gameObject());
        }
    _pickableAvatars.clear();

    auto fetch = FetchCatalogueAndConfig();
    rt::Settled<CatalogueAndConfig> fetched = co_await rt::Settle(fetch);
    std::exception_ptr failure = fetched.Failure();
    // Play may have ended during the fetch. Then the scene is left alone and no alert is shown.
    if (!engine::Application::isPlaying()) co_return false;
    if (!failure) {
        try {
            const auto& list = fetched.Value().list;
            if (!list || list->AvailableAvatars().empty()) throw rt::InvalidOperationException("no avatars are available");
            CreateProfileImageSelectionLists(*list);
            // The first fill has to happen here, because OnUserRewardConfigUpdated skips the
            // fields until the list is built.
            SetEditableDisplayAndUserName(fetched.Value().config);
            // The new list was added to the same parent as the two fixed items, so they are moved
            // back to its ends.
            if (topSpaceAndHeader) topSpaceAndHeader->SetAsFirstSibling();
            if (bottomSpace) bottomSpace->SetAsLastSibling();
            _initializedEditWindow = true;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (!failure) co_return true;
    Log().Log(failure, "UserProfileHandler/SetupUI");
    // Slots from a half-built list are dropped, because CreateProfileImageSelectionLists does
    // nothing when it finds any.
    _pickableAvatars.clear();
    CloseEditWindowAsync(true);
    Alert::SomethingWentWrong(nullptr)->Show();
    co_return false;
}

void UserProfileHandler::CreateProfileImageSelectionLists(const UserAvatarList& list) {
    SharedSDK::Scripts::General::ThreadDetect::ThrowIfNotMainThread();
    // Two opens can overlap while the catalogue is being fetched, since the window does not yet
    // count as open. The later one finds the slots of the earlier one here and adds no second
    // list.
    if (!_pickableAvatars.empty()) return;
    auto* copy = engine::Object::Instantiate(avatarCategoryListTemplate, categoryListContentRect.Get());
    auto* category = copy ? copy->GetComponent<AvatarCategoryList>() : nullptr;
    if (!category) throw rt::InvalidOperationException("the avatar list template has no AvatarCategoryList");
    category->SetCategoryName("");
    category->Clear();
    category->SetDragTarget(verticalDragTarget ? verticalDragTarget->gameObject() : nullptr);
    // The slots keep this callback, so it holds a checked reference and does nothing once the
    // handler is gone.
    engine::Ref<UserProfileHandler> self(this);
    UserAvatarHandler::OnPicked picked = [self](UserAvatarHandler* slot) {
        if (self) self->OnPicked(slot);
    };
    for (const auto& avatar : list.AvailableAvatars()) _pickableAvatars.emplace_back(category->AddPickableEntry(picked, avatar));
}

// Clears each slot before it marks the picked one, so one mark remains at most. The pick lives
// only in _selectedAvatar and the preview until a save sends it.
void UserProfileHandler::OnPicked(UserAvatarHandler* selectedAvatar) {
    if (!selectedAvatar) return;
    _selectedAvatar = selectedAvatar->AvatarInfo;
    for (const auto& slot : _pickableAvatars)
        if (slot) slot->ClearSelected();
    selectedAvatar->MarkSelected();
    // The preview gets a callback that does nothing, so a click on it is not taken as a pick.
    if (avatarPreview) avatarPreview->InitializePickable([](UserAvatarHandler*) {}, selectedAvatar->AvatarInfo, nullptr, false);
}

// Replaces _selectedAvatar with the avatar the player wears and moves the mark to match. If none
// is found, the selection becomes invalid, no slot is marked, and a save asks the player to
// choose.
rt::BoundTask<> UserProfileHandler::UpdateSelectedAvatarAsync() {
    auto fetch = FetchCatalogueAndConfig();
    CatalogueAndConfig fetched = co_await fetch;
    UserAvatar current;
    if (fetched.list) fetched.list->GetCurrentAvatar(fetched.config, current);
    _selectedAvatar = current;
    for (const auto& slot : _pickableAvatars) {
        if (!slot) continue;
        // Validity is tested first so that an invalid current avatar cannot match a slot whose own
        // avatar is invalid too.
        if (current.IsValid() && slot->AvatarInfo == current)
            slot->MarkSelected();
        else
            slot->ClearSelected();
    }
}

// Cancel is handled before the avatar check and the fetches, so it works without a valid pick or a
// connection. A save goes on through compare, send and refresh, and leaves early when nothing
// changed or the save returned false.
rt::BoundTask<> UserProfileHandler::CloseEditWindow(bool canceling) {
    if (!IsEditWindowOpen()) co_return;
    PlaySound(&Click);
    if (canceling) {
        CloseWindow();
        co_return;
    }
    if (!_selectedAvatar.IsValid()) {
        ShowError("Please choose one of the images");
        co_return;
    }
    // Created only after the quick exits, so a cancel or a missing pick does not bring up the
    // overlay.
    Config::LoadingOverlay_SO::Handle overlay = loadingOverlay ? loadingOverlay->Create() : Config::LoadingOverlay_SO::Handle();
    bool done = false;
    auto fetch = FetchCatalogueAndConfig();
    rt::Settled<CatalogueAndConfig> fetched = co_await rt::Settle(fetch);
    std::exception_ptr failure = fetched.Failure();
    if (!failure) {
        const auto& list = fetched.Value().list;
        const ConfigPtr& config = fetched.Value().config;
        UserAvatar current;
        if (list) list->GetCurrentAvatar(config, current);
        ProfilePtr profile = config ? config->Profile : nullptr;
        // Compared as they would be sent: blanks around a name change nothing.
        const bool unchanged = rt::Trim(FieldText(editUserNameField)) == (profile ? profile->UserName() : std::string()) &&
                               rt::Trim(FieldText(editDisplayNameField)) == (profile ? profile->DisplayName() : std::string()) &&
                               (_selectedAvatar == current || !_selectedAvatar.IsValid());
        if (unchanged) {
            CloseWindow();
            co_return;
        }
        auto saving = SaveProfileChangesAsync();
        rt::Settled<bool> saved = co_await rt::Settle(saving);
        failure = saved.Failure();
        // A refused name has shown its alert: the window stays open for another try.
        if (!failure && !saved.Value()) co_return;
    }
    if (!failure) {
        // The configuration still holds the old profile after a save, so it is fetched again by
        // force before the header is redrawn. If this fails, the alert below appears although the
        // backend has accepted the changes.
        auto refresh = UserDataManager::Instance()->UpdateUserRewardConfig(true);
        rt::Settled<void> refreshed = co_await rt::Settle(refresh);
        failure = refreshed.Failure();
        done = !failure;
    }
    if (done) {
        UpdateAccountScreenAvatarAsync(CurrentConfig());
        CloseWindow();
        PlaySound(&Saved);
        co_return;
    }
    Log().Log(failure, "UserProfileHandler/CloseEditWindow");
    // The alert can outlive this component, so its callback captures a reference to the screen and
    // not the handler.
    engine::Ref<engine::GameObject> screen = editProfileScreen;
    Alert::SomethingWentWrong([screen] {
        if (screen) screen->SetActive(false);
    })->Show();
}

// True means saved. False means the player has already been told why, so the caller keeps the
// window open and shows no second alert.
rt::BoundTask<bool> UserProfileHandler::SaveProfileChangesAsync() {
    const std::string userName = rt::Trim(FieldText(editUserNameField));
    // An avatar without a hash is sent as an empty string. Both names go along even when only the
    // avatar changed.
    nlohmann::ordered_json request = {{"user_name", userName},
                    {"display_name", rt::Trim(FieldText(editDisplayNameField))},
                    {"avatar_hash", _selectedAvatar.AvatarHash().value_or(std::string())}};
    Log().Log("Saving profile changes");
    auto call = FirebaseScripts::FirebaseManager::Instance()->CallHttpsFunctionAsync<ProfileUpdateResponse, ProfilePtr, ResponseCode>(
        kREGISTER_PROFILE_FUNC, std::move(request));
    rt::Settled<std::shared_ptr<Data::Model::IServerResponse<ProfilePtr, ResponseCode>>> reply = co_await rt::Settle(call);
    std::exception_ptr failure = reply.Failure();
    if (!failure) {
        const auto& response = reply.Value();
        // After play has ended, the result is still passed on, but nothing is logged or shown.
        if (!engine::Application::isPlaying()) co_return response->Success();
        switch (response->ResponseCode()) {
        case ResponseCode::InvalidUsername:
            Log().LogError("User name was invalid");
            ShowError("User name is not valid");
            co_return response->Success();
        case ResponseCode::InvalidDisplayName:
            Log().LogError("Display name was invalid");
            ShowError("Display name is not valid");
            co_return response->Success();
        case ResponseCode::UsernameTaken:
            Log().LogError("User name '" + userName + "' was taken");
            ShowError("That user name has already been taken! Please choose a different one.");
            co_return response->Success();
        case ResponseCode::Success:
            Log().Log("Profile changes saved successfully");
            co_return true;
        }
        // Reached only by a code outside the four cases. It joins the failed calls below, with the
        // general alert and false.
        failure = std::make_exception_ptr(rt::ArgumentOutOfRangeException("ResponseCode"));
    }
    Log().Log(failure, "SaveProfileChangesAsync");
    Alert::SomethingWentWrong(nullptr)->Show();
    co_return false;
}

} // namespace VantorSDK::Scripts::Account::Profile
