#pragma once
// The dashboard's follow reward: the server's reward configuration names a network to follow and its
// reward; the manager offers one button for it (from the networks table, `medias`), confirms before the
// player leaves for the network's page, reports the follow ("userFollowed"), and once the player is back
// and the configuration names a pending reward, thanks them in the reward window; the claim acknowledges
// it ("userNotifiedOfFollowReward"), plays the coins and counts the dashboard's balance up.
//
// The dashboard calls SetUpPoints, CheckForReward and (unless LockButton) CheckForMedia in its signed-in
// set-up, Reset at sign-out, and writes CurrentNumber and ShowReward. Every page opened passes UrlGuard.
// Main thread only; every sequence ends with the component (owner-bound).
#include "engine/Color.h"
#include "engine/Ref.h"
#include "runtime/BoundTask.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Follow Feature/FollowNetwork.h"
#include "sdk/Scripts/General/SingleInstance.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Sprite;
class TextLabel;
} // namespace engine
namespace VantorSDK::Scripts::Data::Model {
class UserRewardConfig;
}
namespace VantorSDK::Scripts::UI {
class CoinFlyAnimation;
}

namespace VantorSDK::Scripts::FollowFeature {

class FollowButtonManager : public General::SingleInstance<FollowButtonManager> {
public:
    static constexpr const char* UserFollowedFunc = "userFollowed";
    static constexpr const char* UserNotifiedOfFollowRewardFunc = "userNotifiedOfFollowReward";

    // A row of the networks table.
    struct Media {
        std::string networkName; // compared exactly with the server's
        engine::Color color;
        engine::Ref<engine::Sprite> icon;
        std::string url;         // the network's page
        bool allowFollow = true; // false: a page the player can only visit
    };

    // --- editor fields ---
    engine::Ref<engine::GameObject> rewardWindow;
    std::string followButtonTemplate; // the template of a button, carrying a FollowButton
    engine::Ref<engine::GameObject> alertWindow;
    engine::Ref<engine::TextLabel> NumPoints;
    engine::Ref<engine::GameObject> loadScreen;
    engine::Ref<UI::CoinFlyAnimation> coinAnimation;
    float AnimationTime = 0.6f; // the share of the whole difference counted per second
    float InitialNumber = 0;
    float CurrentNumber = 0;
    std::vector<Media> medias;

    bool ShowReward = false;
    bool LockButton = false;

    // The dashboard's set-up steps (not awaited).
    void SetUpPoints();
    void CheckForReward();
    void CheckForMedia();
    // Removes the follow buttons and forgets that the reward window was shown.
    void Reset();
    // The dashboard reaches these through its hooks (Dashboard::DashboardHooks); set at start-up.
    static void InstallDashboardHooks();

    void Initialize();
    void CreateFollowButton();
    // A follow button's press: the confirmation for the current network.
    void PopUpMessage(std::string url);
    void CallUserFollowed();
    void Unlock();

    // "X" stays "X", "VIDEOS" becomes "Videos".
    static std::string FormatNetworkName(const std::string& network);
    // Opens a web page in the platform's URL opener; anything else is refused with a line.
    static void OpenUrl(const std::string& url);

    // Refused (a warning) while the reward window shows.
    void SetLoadScreenVisible(bool visible);
    bool RewardWindowVisible() const;
    void SetRewardWindowVisible(bool visible);

    const FollowNetwork& CurrentNetwork() const { return currentNetwork; }
    bool PointsChanging() const { return pointsChanging; }
    float DesiredNumber() const { return desiredNumber; }
    bool RewardShown() const { return _rewardShown; }
    // The last set-up step, confirmation or claim started (tests wait on it).
    rt::Task<> pending;

    void Awake() override;
    void Update() override;
    void OnApplicationFocus(bool focused) override;

private:
    rt::BoundTask<> SetUpPointsAsync();
    rt::BoundTask<> CheckForRewardAsync();
    rt::BoundTask<> CheckForMediaAsync();
    // The reward window's claim button.
    void StartClaim();
    rt::BoundTask<> ClaimAsync();
    rt::BoundTask<> CallUserFollowedAsync(nlohmann::ordered_json request);
    void Confirm(std::string url);
    void Start(rt::Task<> sequence, const char* origin);
    void CloseConfirmation();
    // A follow reward waits to be shown.
    bool RewardPending() const;

    std::shared_ptr<const Data::Model::UserRewardConfig> userReward;
    FollowNetwork currentNetwork;
    float desiredNumber = 0;
    bool pointsChanging = false;
    bool checkMedia = false;
    bool _rewardShown = false;
};

} // namespace VantorSDK::Scripts::FollowFeature

RT_TYPE_NAME(VantorSDK::Scripts::FollowFeature::FollowButtonManager, "VantorSDK.Scripts.Follow_Feature.FollowButtonManager")
