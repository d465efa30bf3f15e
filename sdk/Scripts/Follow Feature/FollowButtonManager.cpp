/*
 * Turns the reward configuration into a follow button, a confirmation and a reward window with a
 * balance that counts up. The set-up steps, the report and the claim each run as a coroutine begun
 * through Start, which does not wait for them. CheckForMedia fills currentNetwork, which the
 * button, the confirmation and the report read, so it has to come before them. SetUpPoints notes
 * where the count begins, the claim sets its target and raises pointsChanging, and Update does the
 * counting.
 */
#include "sdk/Scripts/Follow Feature/FollowButtonManager.h"

#include "SharedSDK/Scripts/Utility/UrlGuard.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TaskForget.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Dashboard/DashboardHooks.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Follow Feature/FollowButton.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Helper/Formatting.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/UI/CoinFlyAnimation.h"
#include "sdk/Scripts/UI/PlayAudio.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>

namespace VantorSDK::Scripts::FollowFeature {

using FirebaseScripts::FirebaseManager;
using Json = nlohmann::ordered_json;

namespace {

const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<FollowButtonManager>(); }

constexpr const char* kCurrentPointsPref = "CurrentPoints";

// The windows' parts, found as the layout places them.
engine::Transform* ChildOf(engine::GameObject* object, int index) {
    // A missing object or a short child list gives null, which the other lookups here accept, so a
    // path such as ChildOf(ChildOf(window, 1), 0) needs no checks in between. The index is tested
    // only against the upper end and must not be negative.
    if (!object) return nullptr;
    auto* transform = object->transform();
    return index < transform->childCount() ? transform->GetChild(index) : nullptr;
}
engine::Transform* ChildOf(engine::Transform* transform, int index) {
    return transform && index < transform->childCount() ? transform->GetChild(index) : nullptr;
}
// Depth-first by exact name: a child is tested, then what lies under it, then its next sibling.
// The first match in that order wins when a name is used twice. The root's own name is not tested.
engine::Transform* Descendant(engine::Transform* root, const std::string& name) {
    if (!root) return nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        auto* child = root->GetChild(i);
        if (child->gameObject()->name() == name) return child;
        if (auto* deeper = Descendant(child, name)) return deeper;
    }
    return nullptr;
}
template <class T>
T* Part(engine::Transform* transform) {
    return transform ? transform->gameObject()->GetComponent<T>() : nullptr;
}
void SetText(engine::Transform* transform, const std::string& text) {
    if (auto* label = Part<engine::TextLabel>(transform)) label->SetText(text);
}

// Waits for the reward configuration: the one held, else a fetch.
rt::Task<std::shared_ptr<const Data::Model::UserRewardConfig>> Configuration(bool force) {
    auto* data = Data::UserDataManager::Instance();
    if (!data) co_return nullptr;
    auto fetch = data->GetUserRewardConfig(force, nullptr);
    auto config = co_await rt::Settle(fetch);
    // A failed fetch is not an error here: the configuration already held is returned instead.
    // That may be null, so callers test the result.
    co_return config ? config.Value() : data->UserRewardConfig;
}

} // namespace

// --- the dashboard's set-up -----------------------------------------------------------------------------

void FollowButtonManager::Start(rt::Task<> sequence, const char* origin) {
    // Copied into pending before the task is moved away below. There is one slot, so when several
    // steps are started in a row only the last can be waited on; the earlier ones still run.
    pending = sequence;
    rt::Forget(std::move(sequence), origin);
}

// Both halves are needed: network X with a reward of 0 is not pending, nor is a reward of 25 with
// an empty network name.
bool FollowButtonManager::RewardPending() const {
    return userReward && userReward->NotifyRewardFollowNetwork && !userReward->NotifyRewardFollowNetwork->empty() &&
           userReward->NotifyRewardFollowVantorReward != 0;
}

void FollowButtonManager::SetUpPoints() { Start(SetUpPointsAsync(), "FollowButtonManager.SetUpPoints"); }

rt::BoundTask<> FollowButtonManager::SetUpPointsAsync() {
    std::shared_ptr<const Data::Model::UserRewardConfig> config =
        Data::UserDataManager::IsCreated() ? Data::UserDataManager::Instance()->UserRewardConfig : nullptr;
    if (!config) {
        auto fetch = Configuration(false);
        config = co_await fetch;
    }
    if (!config) co_return;
    userReward = config;
    // _rewardShown holds this back after the window has been shown, so a repeated set-up neither
    // covers the screen nor moves the start of the count.
    if (RewardPending() && !_rewardShown) {
        SetLoadScreenVisible(true);
        // Only the two ends are noted: with 40 on display and 200 in the configuration they become
        // 40 and 200. Nothing moves until the claim sets pointsChanging.
        InitialNumber = CurrentNumber;
        desiredNumber = static_cast<float>(userReward->VantorPoints);
    }
}

void FollowButtonManager::CheckForReward() { Start(CheckForRewardAsync(), "FollowButtonManager.CheckForReward"); }

rt::BoundTask<> FollowButtonManager::CheckForRewardAsync() {
    auto fetch = Configuration(false);
    auto config = co_await fetch;
    if (!config) co_return;
    userReward = config;
    // A pending reward is not enough; ShowReward has to be set as well. Either way out must lower
    // the cover that SetUpPoints may have raised, or it would stay over the dashboard.
    if (!RewardPending() || !ShowReward) {
        Log().Log("no follow reward found");
        SetLoadScreenVisible(false);
        co_return;
    }
    CloseConfirmation();
    if (auto* claim = Part<engine::Button>(ChildOf(rewardWindow.Get(), 0))) {
        // The window is reused, so the old listener goes first; a second one would start two
        // claims from one press.
        claim->onClick.Clear();
        claim->onClick += rt::Delegate<>::Member<&FollowButtonManager::StartClaim>(this);
    }
    auto* content = ChildOf(ChildOf(rewardWindow.Get(), 0), 0);
    // A network without a row in medias leaves the label with the text it already has.
    for (const Media& media : medias)
        if (media.networkName == *userReward->NotifyRewardFollowNetwork)
            SetText(ChildOf(content, 0), media.allowFollow ? "Thanks for following us!" : "Thanks for visiting our page!");
    SetLoadScreenVisible(false);
    // The reward being thanked for: the offer's amount may already be the next network's.
    SetText(Descendant(content, "amount"), std::to_string(userReward->NotifyRewardFollowVantorReward));
    SetRewardWindowVisible(true);
}

void FollowButtonManager::StartClaim() { Start(ClaimAsync(), "FollowButtonManager.Claim"); }

rt::BoundTask<> FollowButtonManager::ClaimAsync() {
    SetLoadScreenVisible(true);
    // Copied before the first await, because userReward is replaced further down and the last log
    // line still needs the name that was claimed.
    const std::string network = userReward && userReward->NotifyRewardFollowNetwork ? *userReward->NotifyRewardFollowNetwork : "";
    auto* firebase = FirebaseManager::Instance();
    // Without a backend the call becomes a failed task, so that case takes the same path as a
    // failed reply.
    auto call = firebase ? firebase->CallHttpsFunctionAsync(UserNotifiedOfFollowRewardFunc, Json{{"followNetwork", network}})
                         : rt::FromException<FirebaseScripts::CallableFunctionResult>(
                               rt::InvalidOperationException("the backend connection is not started"));
    auto told = co_await rt::Settle(call);
    if (!told) {
        // The reward stays on the server: the window stays for another try, the cover goes and the player
        // is told.
        Log().LogError("userNotifiedOfFollowReward failed: " + rt::ExceptionMessage(told.Failure()));
        if (loadScreen) loadScreen->SetActive(false);
        Popups::Alert::SomethingWentWrong(nullptr)->Show();
        co_return;
    }
    // Forced, since the held configuration dates from before the acknowledgement. If this fetch
    // fails, Configuration hands back the held one and the claim goes on with that balance.
    auto refresh = Configuration(true);
    auto config = co_await refresh;
    if (config) userReward = config;
    if (userReward) engine::PlayerPrefs::SetInt(kCurrentPointsPref, userReward->VantorPoints);
    if (loadScreen) loadScreen->SetActive(false);
    if (coinAnimation) coinAnimation->Animate();
    if (auto* sound = Part<UI::PlayAudio>(ChildOf(rewardWindow.Get(), 0))) sound->PlaySound();
    // InitialNumber keeps the value from the set-up, so 40 then and 140 now give a span of 100 to
    // count.
    if (userReward) desiredNumber = static_cast<float>(userReward->VantorPoints);
    pointsChanging = true;
    Log().Log("follow reward of " + network + " claimed: " + std::to_string(static_cast<int>(desiredNumber - InitialNumber)) +
              " points");
}

void FollowButtonManager::Update() {
    if (!pointsChanging) return;
    // The cap below lands exactly on the target, so the difference becomes 0 and this tiny
    // tolerance is enough. The flag falls on the update after the last step.
    if (std::fabs(CurrentNumber - desiredNumber) <= FLT_MIN) {
        pointsChanging = false;
        return;
    }
    // The step is a share of the whole span, not of what is left, so the pace is even. From 40 to
    // 140 at 0.6 it is 60 points per second, done in about 1.7 seconds.
    const float step = AnimationTime * engine::Time::deltaTime() * std::fabs(desiredNumber - InitialNumber);
    // The target caps the step in both directions: 139.5 plus a step of 1 gives 140, not 140.5.
    CurrentNumber = desiredNumber > InitialNumber ? std::min(CurrentNumber + step, desiredNumber)
                                                  : std::max(CurrentNumber - step, desiredNumber);
    if (NumPoints) NumPoints->SetText(Helper::Formatting::FormatVantorPoints(static_cast<int>(CurrentNumber)));
}

void FollowButtonManager::CheckForMedia() { Start(CheckForMediaAsync(), "FollowButtonManager.CheckForMedia"); }

rt::BoundTask<> FollowButtonManager::CheckForMediaAsync() {
    auto fetch = Configuration(false);
    auto config = co_await fetch;
    // Without a configuration a button that is already there stays, since Reset comes only after
    // this test.
    if (!config || checkMedia) co_return;
    userReward = config;
    // Every way out below has to clear checkMedia, and Initialize does so when a row is found.
    // Left set, it would turn away the checks that follow.
    checkMedia = true;
    Reset();
    CloseConfirmation();
    const std::string network = userReward->FollowNetwork.value_or("");
    if (network.empty()) {
        Log().LogError("FollowButtonManager: No Follow Networks");
        checkMedia = false;
        co_return;
    }
    for (const Media& media : medias) {
        if (media.networkName != network) continue;
        // The reward comes from the configuration; the icon, page, colour and the choice between
        // follow and visit come from the table row.
        currentNetwork = FollowNetwork(network, userReward->FollowVantorReward, media.icon, media.url, media.color, media.allowFollow);
        Initialize();
        co_return;
    }
    Log().LogError("FollowButtonManager: Media Network is unsupported: " + network);
    checkMedia = false;
}

void FollowButtonManager::Initialize() {
    checkMedia = false;
    CreateFollowButton();
}

void FollowButtonManager::CreateFollowButton() {
    // Parented to the manager's own transform, which is what Reset empties.
    auto* object = engine::Object::Instantiate(followButtonTemplate, transform());
    auto* button = object ? object->GetComponentInChildren<FollowButton>(true) : nullptr;
    if (!button) {
        Log().LogError("FollowButtonManager: the follow button template '" + followButtonTemplate + "' has no FollowButton");
        return;
    }
    // A network to follow keeps the template's label; a page to visit gets its formatted name
    // instead.
    if (currentNetwork.AllowFollow())
        button->CreateFollowButton(currentNetwork.RewardAmount(), currentNetwork.Icon(), currentNetwork.Url(), currentNetwork.Color());
    else
        button->CreateFollowButton(currentNetwork.RewardAmount(), currentNetwork.Icon(), currentNetwork.Url(), currentNetwork.Color(),
                                   FormatNetworkName(currentNetwork.Network()));
}

// --- the confirmation and the follow --------------------------------------------------------------------

void FollowButtonManager::PopUpMessage(std::string url) {
    // The content is found by position and the parts in it by name. A part that is not found is
    // skipped without a message, so the layout and these names must change together.
    auto* content = ChildOf(ChildOf(alertWindow.Get(), 1), 0);
    if (auto* image = Part<engine::Image>(Descendant(content, "Icon"))) image->SetSprite(currentNetwork.Icon());
    // The amount in currentNetwork is used only while there is no configuration.
    SetText(Descendant(content, "amount"), std::to_string(userReward ? userReward->FollowVantorReward : currentNetwork.RewardAmount()));
    const std::string name = FormatNetworkName(currentNetwork.Network());
    auto* scroll = Descendant(content, "Scroll Snap");
    auto* banner = Descendant(content, "Banner");
    if (currentNetwork.AllowFollow()) {
        if (scroll) scroll->SetLocalPosition({-607.0999f, -186.5f, 0});
        SetText(ChildOf(scroll, 0), "You are about to leave the app to follow us on " + name + ". Do you still want to proceed?");
        SetText(ChildOf(banner, 0), "Follow Us!");
    } else {
        if (scroll) scroll->SetLocalPosition({-607.0999f, -156.5f, 0});
        SetText(ChildOf(scroll, 0), "You are about to leave the app to visit our " + name + " page. Do you still want to proceed?");
        SetText(ChildOf(banner, 0), "");
    }
    if (auto* open = Part<engine::Button>(Descendant(content, "Button - Open"))) {
        // The window is reused for each confirmation. Without Clear, one press would also run the
        // listeners of earlier ones, with their urls, and report the follow again.
        open->onClick.Clear();
        open->onClick += rt::Delegate<>([self = engine::Ref<FollowButtonManager>(this), url] {
            if (self) self.Get()->Confirm(url);
        }, "FollowButtonManager.Confirm");
    }
    if (alertWindow) alertWindow->SetActive(true);
}

void FollowButtonManager::Confirm(std::string url) {
    // The balance is stored and the report started before the page opens, since that takes the
    // player out of the app. The report is not awaited, so the page is opened whatever the reply
    // turns out to be.
    CurrentNumber = userReward ? static_cast<float>(userReward->VantorPoints) : CurrentNumber;
    engine::PlayerPrefs::SetInt(kCurrentPointsPref, static_cast<int>(CurrentNumber));
    CallUserFollowed();
    const std::string network = userReward ? userReward->FollowNetwork.value_or("") : currentNetwork.Network();
    Logging::ULog::LogEvent("follow_button_click", "generic_string_param", network);
    Log().Log("following " + network + " with a balance of " + std::to_string(static_cast<int>(CurrentNumber)));
    OpenUrl(url);
}

void FollowButtonManager::OpenUrl(const std::string& url) {
    if (!SharedSDK::Scripts::Utility::UrlGuard::IsWebAddress(url)) {
        Log().LogWarning("FollowButtonManager: refused to open " + Logging::LogRedaction::WithoutQueryValues(url) +
                         ": not a web address");
        return;
    }
    Log().Log("opening " + Logging::LogRedaction::WithoutQueryValues(url));
    engine::Application::OpenURL(url);
}

void FollowButtonManager::CallUserFollowed() {
    // Returns before the lock is set; Confirm still goes on to open the page.
    if (currentNetwork.Network().empty()) {
        Log().Log("no network to report a follow of");
        return;
    }
    Json request = {{"followNetwork", currentNetwork.Network()}, {"followVantorReward", currentNetwork.RewardAmount()}};
    // Locked before the reply is known, so a dashboard set-up in the meantime does not offer the
    // same network again.
    LockButton = true;
    Reset();
    CloseConfirmation();
    Start(CallUserFollowedAsync(std::move(request)), "FollowButtonManager.CallUserFollowed");
}

rt::BoundTask<> FollowButtonManager::CallUserFollowedAsync(Json request) {
    std::exception_ptr failure;
    auto* firebase = FirebaseManager::Instance();
    auto call = firebase ? firebase->CallHttpsFunctionAsync(UserFollowedFunc, std::move(request))
                         : rt::FromException<FirebaseScripts::CallableFunctionResult>(
                               rt::InvalidOperationException("the backend connection is not started"));
    auto followed = co_await rt::Settle(call);
    if (!followed) failure = followed.Failure();
    // Removing Unlock before adding it keeps a single registration after repeated follows. It is
    // in place before the refresh, so when only the refresh fails the alert appears but the next
    // OnSetupAuth still unlocks.
    if (!failure) {
        *Dashboard::DashboardManager::OnSetupAuth -= rt::Delegate<>::Member<&FollowButtonManager::Unlock>(this);
        *Dashboard::DashboardManager::OnSetupAuth += rt::Delegate<>::Member<&FollowButtonManager::Unlock>(this);
        auto* data = Data::UserDataManager::Instance();
        if (data) {
            auto update = data->UpdateUserRewardConfig(true, nullptr);
            auto updated = co_await rt::Settle(update);
            if (!updated) failure = updated.Failure();
        }
    }
    if (!failure) co_return;
    // The button stays locked: the follow may have counted on the server.
    Log().LogError("userFollowed failed: " + rt::ExceptionMessage(failure));
    auto alert = std::make_shared<Popups::Alert>("Follow Reward Failed",
                                                 "Oops..something went wrong on our end. Please try again.", true);
    alert->SetPositiveButton("Try Again", nullptr, true).Show();
}

void FollowButtonManager::Unlock() {
    // Takes itself off the event, so one reported follow gives one unlock.
    LockButton = false;
    *Dashboard::DashboardManager::OnSetupAuth -= rt::Delegate<>::Member<&FollowButtonManager::Unlock>(this);
}

// --- state ----------------------------------------------------------------------------------------------

void FollowButtonManager::InstallDashboardHooks() {
    using Dashboard::DashboardHooks;
    // The manager is looked up on each call, so the hooks do nothing without one. The steps start
    // in this order without waiting for each other, and a locked button skips only the last.
    DashboardHooks::SetUpFollowButton = [] {
        auto* follow = Instance();
        if (!follow) return;
        follow->SetUpPoints();
        follow->CheckForReward();
        if (!follow->LockButton) follow->CheckForMedia();
    };
    DashboardHooks::ResetFollowButton = [] {
        if (auto* follow = Instance()) follow->Reset();
    };
    DashboardHooks::ShowFollowReward = [](int current) {
        if (auto* follow = Instance()) {
            follow->CurrentNumber = current;
            // The flag is only raised here; without focus the call changes the balance alone.
            if (engine::Application::isFocused()) follow->ShowReward = true;
        }
    };
}

void FollowButtonManager::Reset() {
    if (!engine::Application::isPlaying() || destroyCancellationToken().IsCancellationRequested()) return;
    auto* own = transform();
    while (own->childCount() > 0) {
        auto* child = own->GetChild(own->childCount() - 1)->gameObject();
        // Detaching lowers childCount at once, which ends the loop no matter when Destroy takes
        // effect.
        child->transform()->SetParent(nullptr);
        engine::Object::Destroy(child);
    }
    _rewardShown = false;
}

void FollowButtonManager::CloseConfirmation() {
    if (alertWindow && alertWindow->activeSelf()) alertWindow->SetActive(false);
}

std::string FollowButtonManager::FormatNetworkName(const std::string& network) {
    // An empty name has no first letter to raise.
    if (network.empty()) return network;
    std::string name = rt::ToLowerInvariant(network);
    // toupper is defined only for unsigned char values and EOF, hence the cast: a byte above 127
    // can be negative as a plain char.
    name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

void FollowButtonManager::SetLoadScreenVisible(bool visible) {
    // Only showing is refused; hiding goes through in either case.
    if (visible && RewardWindowVisible()) {
        Log().LogWarning("FollowButtonManager: Tried to show load screen while reward window is visible; ignoring");
        return;
    }
    if (loadScreen) loadScreen->SetActive(visible);
}

bool FollowButtonManager::RewardWindowVisible() const { return rewardWindow && rewardWindow->activeSelf(); }

void FollowButtonManager::SetRewardWindowVisible(bool visible) {
    if (rewardWindow) rewardWindow->SetActive(visible);
    // Set when the window is hidden too, so SetUpPoints holds back after either call until Reset
    // clears it.
    _rewardShown = true;
    if (loadScreen) loadScreen->SetActive(false);
}

// --- lifecycle ------------------------------------------------------------------------------------------

void FollowButtonManager::Awake() {
    SingleInstance<FollowButtonManager>::Awake();
    currentNetwork = FollowNetwork();
    ShowReward = false;
}

void FollowButtonManager::OnApplicationFocus(bool focused) {
    // Losing focus also removes the follow button, which returns only with another CheckForMedia.
    // The reward window is left as it is.
    ShowReward = focused;
    if (focused) return;
    Reset();
    CloseConfirmation();
}

} // namespace VantorSDK::Scripts::FollowFeature
