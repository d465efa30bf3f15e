#pragma once
// The controller of the "dashboard" scene, the hub between games. Once the backend connection and
// remote configuration are ready it lays the screen out for a signed-in or a signed-out player (points,
// party power, multiplier, cash-out button, play button, more-games panel, follow feature), releases the
// loading screen that covered the scene change, and lays it out again whenever the player signs in or
// out or the reward configuration changes. Play goes through the terms gate to the loading scene. Every
// frame it counts down the play lock, the next allowed cash-out and the multiplier's expiry. It schedules
// the come-play-again and party-power notifications. Main thread only; one per dashboard scene.
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "engine/Routine.h"
#include "engine/rendering/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "platform/navigation/GameEventMessage.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/UserCashoutConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/General/SingleInstance.h"

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::navigation {
class SceneLoader;
}
namespace VantorSDK::Scripts::Account {
class AccountSettings;
}
namespace VantorSDK::Scripts::Account::Profile {
class UserAvatarHandler;
}
namespace VantorSDK::Scripts::CrossPromotion {
class VantorGamesHandler;
class CrossPromotionContainer;
}
namespace VantorSDK::Scripts::FirebaseScripts {
class FirebaseManager;
}
namespace VantorSDK::Scripts::General {
class TermsAgreement;
}
namespace VantorSDK::Scripts::Notifications {
class NotificationHandler;
}
namespace VantorSDK::Scripts::UI {
class UIController;
}

namespace VantorSDK::Scripts::Dashboard {

class PlayHandler;

class DashboardManager : public General::SingleInstance<DashboardManager> {
public:
    using DashboardUIEvent = rt::Event<>;
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::TextLabel>;
    using UserRewardConfigPtr = Data::UserDataManager::UserRewardConfigPtr;

    static constexpr const char* CashoutConfigFunc = "cashoutConfig";
    static constexpr const char* kCURRENT_POINTS_PREF = "CurrentPoints";
    static constexpr const char* kLAST_EMAIL_SIGNED_IN_PREF = "lastEmailSignedIn";
    static constexpr float kLOADING_RELEASE_WAIT_SECONDS = 8.0f;
    static constexpr int kMAX_LOADING_RETRIES = 2;
    // Whether this is a staging build; empty, the build environment answers (never, in this production
    // build). Tests of the staging label say so.
    static inline engine::RunStatic<std::function<bool()>> IsStagingBuildForTesting;


    // A sign-in flow reported completion.
    static inline engine::RunStatic<DashboardUIEvent> OnUserSignedIn{engine::kPrepared, &General::WithEmptyHandler};
    // After every signed-out layout.
    static inline engine::RunStatic<DashboardUIEvent> OnSetupUnauth{engine::kPrepared, &General::WithEmptyHandler};
    // After every signed-in layout.
    static inline engine::RunStatic<DashboardUIEvent> OnSetupAuth{engine::kPrepared, &General::WithEmptyHandler};
    // At the end of every completed set-up.
    static inline engine::RunStatic<DashboardUIEvent> OnUIConfigured{engine::kPrepared, &General::WithEmptyHandler};

    // --- editor-set references (an empty one is skipped) ---
    GameObjectRef LoyaltyPoints;
    TextRef LoyaltyPointsTotal;
    GameObjectRef SignedInButtonContainer;
    GameObjectRef SignedOutButtonContainer;
    GameObjectRef SignedInCashoutButtonPlaceholder;
    engine::Ref<Account::Profile::UserAvatarHandler> settingsButtonAvatar;
    GameObjectRef CashOutAuthButton;
    std::vector<GameObjectRef> CashOutUnavailableButtons;
    std::vector<GameObjectRef> CashOutButtons;
    std::vector<GameObjectRef> CashOutNotEnoughPoints;
    std::vector<GameObjectRef> CashOutProcessing;
    std::vector<GameObjectRef> CashOutComplete;
    std::vector<GameObjectRef> CashOutPendingReview;
    std::vector<GameObjectRef> CashOutTimers;
    std::vector<TextRef> CashOutResetTime;
    engine::Ref<engine::Sprite> CashOutGreenBG;
    engine::Ref<engine::Sprite> CashOutGrayBG;
    GameObjectRef StaminaBar;
    TextRef StaminaTotal;
    GameObjectRef Multiplier;
    TextRef MultiplierAmount;
    TextRef MultiplierTimer;
    GameObjectRef PlayResetTimer;
    GameObjectRef PlayButtonAd;
    GameObjectRef PlayButtonFree;
    GameObjectRef PlayButton;
    TextRef TimerText;
    GameObjectRef CrossPromotionPanel;
    GameObjectRef CrossPromotionContainer;
    GameObjectRef StagingLabel;
    TextRef VersionText;
    engine::Ref<platform::navigation::SceneLoader> Loader;
    engine::Ref<Account::AccountSettings> accountSettings;
    engine::Ref<PlayHandler> playHandler;
    engine::Ref<CrossPromotion::VantorGamesHandler> vantorGamesHandler;
    engine::Ref<CrossPromotion::CrossPromotionContainer> crossPromotionContainerScript;

    // --- state ---
    bool HasClickedPlay = false;
    bool FirstLoad = true;
    int numLoadingRetries = 0;
    bool hasShownSignedOutVerificationPopup = false;
    UserRewardConfigPtr userRewardConfig;
    std::optional<Data::Model::UserCashoutConfig> userCashoutConfig;
    bool canCashOut = false;
    std::string Days, Hours, Minutes, Seconds;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Runs the set-up again, fire-and-forget.
    void RefreshUI();
    void OnPlayButtonPressed();
    // Resets the play session and starts the scene change to a game.
    void PrePlay();
    // true shows the loading screen; false releases it, once per dashboard.
    void ShowLoadingScreen(bool show);
    void ResetPlayButton() { HasClickedPlay = false; }

    // --- buttons bound in the editor ---
    void OnAuthButtonPressed();
    void OnAccountSettingsButtonPressed();
    void LinkEmail();
    void OnVantorPointsButtonPressed();
    void OnPartyPowerButtonPressed();
    void OnMultiplierButtonPressed();
    void OnMoreGamesButtonPressed(engine::GameObject* window);
    void OnSurveyButtonPressed(engine::GameObject* window);
    void OnToggleWindowButtonPressed(engine::GameObject* window);
    void OnTimerButtonPressed();
    void OnCashoutButtonPressed();

    // --- set-up steps ---
    static rt::BoundTask<void> SetupUI(engine::Ref<DashboardManager> self);
    static rt::BoundTask<void> SetupUIWithSDK(engine::Ref<DashboardManager> self);
    static rt::BoundTask<void> InitUserRewardData(engine::Ref<DashboardManager> self);
    static rt::BoundTask<void> InitCashoutConfig(engine::Ref<DashboardManager> self);
    void SetupAuth();
    void SetupUnAuth();
    void SetUpCrossPromotion();
    void SetUpFollowFeature();
    void SubscribeEvents();
    void UnsubscribeEvents();
    bool IsSubscribed() const { return _subscribed; }

    // --- refresh triggers ---
    void OnUserAuth(std::shared_ptr<const ::UserEventArgs> args);
    void OnUserRewardConfigUpdated(UserRewardConfigPtr updated);
    void OnMessage(platform::navigation::GameEventMessage message);
    void OnAuthComplete(std::string uid);
    void OnTermsAgreed();

    // Whether an update carries what the screen shows already: equal points (both absent counts as
    // equal) and multipliers equal within the tolerance (absent counts as 1).
    static bool ShowsTheSame(const UserRewardConfigPtr& updated, const UserRewardConfigPtr& held);

    // The failure handler of the reward-configuration fetch.
    static void HandleUserRewardConfigInitFailure(rt::TaskCompletionSource<UserRewardConfigPtr> completion,
                                                  std::exception_ptr exception);

    void SchedulePlayAgainPushNotification();
    void SchedulePartyPowerPushNotification();

    // --- cash-out button and countdowns ---
    void ToggleCashOutAvailablity(const Data::Model::UserCashoutConfig& config);
    void HandleCashoutUnavailableType(const std::string& code, const std::optional<nlohmann::ordered_json>& lastCashOutData);
    // Neither button family: the cash-out state is unknown.
    void HideCashOutButtons();
    void SetPlayButtonToWatchAd(bool watchAdOn);
    void TogglePlayButtonOn(bool enable);
    void UpdateTimer(const std::vector<TextRef>& texts, std::chrono::system_clock::time_point target);
    void UpdateLoyaltyPointsResetTimer();
    void UpdateCashOutResetTimer();
    void UpdateMultiplierResetTimer();
    static void SetSprite(const std::vector<GameObjectRef>& objects, engine::Sprite* sprite);
    static void SetShine(const std::vector<GameObjectRef>& objects, bool start);

    // Milliseconds since 1970-01-01 UTC as the wall clock's local time.
    static std::chrono::system_clock::time_point ToLocalTime(std::int64_t unixMs);
    // The application is the maker's wallet app (its bundle identifiers are deployment settings).
    static bool IsWalletApp();

private:
    static engine::Routine StartRoutine(engine::Ref<DashboardManager> self);
    static engine::Routine ReleaseLoadingScreen(engine::Ref<DashboardManager> self);
    static rt::BoundTask<void> FirstSetup(engine::Ref<DashboardManager> self);
    static rt::BoundTask<void> SetupWithoutUpdates(engine::Ref<DashboardManager> self, bool dropConfig);
    static rt::Task<void> WaitForConnectionThenRetry(rt::TaskCompletionSource<UserRewardConfigPtr> completion);
    static void Retry(rt::TaskCompletionSource<UserRewardConfigPtr> completion);
    void ListenToUpdates(bool listen);

    bool _shouldUpdateLoyaltyPointsResetTimer = true;
    std::vector<TextRef> _multiplierTimerText;
    std::vector<TextRef> _playButtonTimerText;
    engine::Ref<FirebaseScripts::FirebaseManager> _firebaseManager;
    engine::Ref<Data::UserDataManager> _userDataManager;
    engine::Ref<General::TermsAgreement> _termsAgreement;
    engine::Ref<Notifications::NotificationHandler> _notificationHandler;
    engine::Ref<UI::UIController> UI;
    bool _subscribed = false;
    bool _listeningToUpdates = false;
    bool _waitingForTerms = false;
};

} // namespace VantorSDK::Scripts::Dashboard

RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::DashboardManager, "VantorSDK.Scripts.Dashboard.DashboardManager")
