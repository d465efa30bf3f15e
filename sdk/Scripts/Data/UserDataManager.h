#pragma once
// The user data manager: who is signed in and what the backend says about the player's rewards.
//
// It follows the authentication client (sign-in, sign-out, recovery of an untrustworthy uid), holds the
// current reward configuration and refreshes it (on demand, on focus, by force whenever the signed-in
// state changed since the last fetch), reports finished levels and sends the terms agreement. It also
// holds the advertising identifier that the request envelope sends with every call, the wait that every
// call makes for it, and its fetch once the backend connection is ready (again when tracking becomes
// allowed). Main thread only.
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "platform/backend/FirebaseAuth.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "sdk/Scripts/General/SingleFlight.h"
#include "sdk/Scripts/General/Singleton.h"
#include "sdk/Scripts/General/UserEventArgs.h"

#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::backend {
class FirebaseUser;
}
namespace VantorSDK::Scripts::Data::Model {
class LevelCompletedResult;
class UserRewardConfig;
}
namespace VantorSDK::Scripts::FirebaseScripts {
class CallableFunctionResult;
class FirebaseManager;
}
namespace VantorSDK::Scripts::General {
class TermsAgreement;
}
namespace VantorSDK::Scripts::Game {
class BattleResult;
}

namespace VantorSDK::Scripts::Data {

class UserDataManager : public General::Singleton<UserDataManager> {
public:
    using UserRewardConfigPtr = std::shared_ptr<const Model::UserRewardConfig>;
    using LevelCompletedResultPtr = std::shared_ptr<Model::LevelCompletedResult>;
    using CallTask = rt::Task<FirebaseScripts::CallableFunctionResult>;
    using User = std::shared_ptr<platform::backend::FirebaseUser>;

    // The level strategy: what a finished level and a filled progress bar lead to.
    class IUserDataManagerConfig {
    public:
        virtual ~IUserDataManagerConfig() = default;
        virtual void OnLevelPlayed() = 0;
        virtual void RewardPoints() = 0;
    };

    // Reports a level of a signed-in player who agreed to the terms; shows the terms first otherwise;
    // tells the listeners that nobody is signed in.
    class DefaultUserDataConfig : public IUserDataManagerConfig {
    public:
        void OnLevelPlayed() override;
        void RewardPoints() override;
        // Hung on the terms gate by a level that waited for the agreement; removes itself.
        static void OnTermsAgreed();

    private:
        static rt::Task<void> OnLevelPlayedAsync();
        static rt::Task<void> RewardPointsAsync();
        static rt::Task<void> OnTermsAgreedAsync();
        static rt::Task<void> ReportThroughLiveManager();
    };

    // Time limit for obtaining the identifier.
    static constexpr double kAD_ID_TIMEOUT_MS = 7500;
    // Stands for "no trackable identifier".
    static constexpr const char* kUNTRACKED_ADVERTISING_ID = "00000000-0000-0000-0000-000000000000";
    static constexpr const char* UpdateTermsAgreementFunc = "termsAgreement";
    static constexpr const char* LevelCompleteFunc = "vantorsdk-levelComplete";
    static constexpr const char* UserRewardConfigFunc = "vantorsdk-userRewardConfig";
    // How long the message center's popup allows its page to open.
    static constexpr int kNC_POPUP_MESSAGE_TIMEOUT_MS = 30000;

    using UserEventDelegate = rt::Delegate<std::shared_ptr<const UserEventArgs>>;
    using UserSignInDelegate = rt::Delegate<bool>;
    using UserRewardConfigEvent = rt::Delegate<UserRewardConfigPtr>;
    using LevelCompletedEvent = rt::Delegate<LevelCompletedResultPtr>;
    // Repairs the configuration after a failed fetch: completes the pending result with a configuration,
    // with null (nothing changes), with a failure, or cancels it.
    using UserRewardConfigExceptionHandler =
        std::function<void(rt::TaskCompletionSource<UserRewardConfigPtr> pending, std::exception_ptr failure)>;

    // A user was accepted as signed in; the arguments carry the uid.
    static inline engine::RunStatic<rt::Event<std::shared_ptr<const UserEventArgs>>> UserSignin;
    // Nobody is signed in any more (arguments null).
    static inline engine::RunStatic<rt::Event<std::shared_ptr<const UserEventArgs>>> UserSignout;
    // The end of every auth state change: whether a user is present.
    static inline engine::RunStatic<rt::Event<bool>> UserLoginStatusChanged;
    // The configuration after a fetch, a level result or a replacement (possibly unchanged or null).
    static inline engine::RunStatic<rt::Event<UserRewardConfigPtr>> UserRewardConfigUpdated;
    // A level's result; null for a player who is not signed in.
    static inline engine::RunStatic<rt::Event<LevelCompletedResultPtr>> OnLevelComplete;
    // A level-complete call starts (always null).
    static inline engine::RunStatic<rt::Event<LevelCompletedResultPtr>> OnLevelFetchReward;
    // Whether the player is coming back from an advert, so that a focus gain is not a return to the app.
    // The advert mediator that knows sits above the user data, so the SDK points this at it at start-up
    // (VantorSDK::SetReaderHooks); every run starts answering no.
    static engine::RunStatic<std::function<bool()>> WasWatchingAd;

    // The current reward configuration; null until the first successful fetch and after SignoutUser.
    UserRewardConfigPtr UserRewardConfig;
    bool WonLastLevelPlayed = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

    // --- advertising identifier ---
    // Completes once the advertising identifier is known, looking once per main-loop turn. Fails with
    // TaskCanceledException "play mode stopped" when play stops first, and with TimeoutException when
    // the identifier is still unknown after the connection's readiness limit plus kAD_ID_TIMEOUT_MS.
    rt::Task<void> WaitForAdvertisingIDReady();
    const std::string& GetAdvertiserID() const { return _advertID; }
    bool GetAdvertiserIDTracking() const { return _adverIDTracking; }
    // Asks the platform for the identifier; after kAD_ID_TIMEOUT_MS (or a failed or empty answer) the
    // untracked all-zero identifier stands in, and a late answer still replaces it.
    rt::BoundTask<void> UpdateAdvertisingId();

    // --- signed-in state ---
    // The connection's authentication client is known and has a current user.
    bool IsSignedIn() const;
    // Signed in with a multiplier that is not approximately 1.
    bool HasMultiplier() const;
    // Signs the client out and forgets the configuration and the last level result; the sign-out itself
    // comes back as an auth state change.
    void SignoutUser();
    User GetFirebaseUser() const;
    General::TermsAgreement* GetTermsAgreement() const;
    // The trusted uid, else the one the id token names; nothing without a client or a user.
    rt::Task<std::optional<std::string>> GetUserId();

    // After the connection is ready: the identifier, and the authentication client.
    rt::BoundTask<void> Initialize();
    void AuthStateChanged(platform::backend::FirebaseAuth* sender, const platform::backend::FirebaseAuth::EventArgs& args);
    void SetUserIdAndInvokeSignIn(const std::string& uid);
    rt::BoundTask<void> AttemptUidRecovery(User user);

    // --- reward configuration ---
    // The configuration after a refresh; a refresh failure is written to the console, never thrown.
    rt::BoundTask<UserRewardConfigPtr> GetUserRewardConfig(bool forceUpdate = false,
                                                      UserRewardConfigExceptionHandler exceptionHandler = nullptr);
    void UpdateUserRewardConfigFireAndForget(bool forceUpdate = false,
                                             UserRewardConfigExceptionHandler exceptionHandler = nullptr);
    // The held configuration when it arrived at most maxAgeSeconds ago, else a refresh.
    rt::Task<UserRewardConfigPtr> GetUserRewardConfigCached(float maxAgeSeconds, bool forceUpdate = false,
                                                            UserRewardConfigExceptionHandler exceptionHandler = nullptr);
    // Fetches the configuration, or waits for a call already running when not forced; ends with
    // UserRewardConfigUpdated unless it waited for another call.
    rt::BoundTask<void> UpdateUserRewardConfig(bool forceUpdate = false,
                                          UserRewardConfigExceptionHandler exceptionHandler = nullptr);
    rt::BoundTask<void> RetryWithExceptionHandler(UserRewardConfigExceptionHandler exceptionHandler,
                                             std::exception_ptr failure);
    LevelCompletedResultPtr GetLastLevelCompletedResult() const;
    bool IsUserRewardConfigUpdateInFlight() const;
    static void RaiseUserRewardUpdatedEvent();
    static void ReplaceCurrentUserRewardConfig(UserRewardConfigPtr urc);

    // --- levels ---
    void OnLevelPlayedWin();
    void OnLevelPlayedLost();
    bool IsFetchingLevelComplete() const { return _isFetchingLevelComplete; }
    // Reports the level; a failure is reported and swallowed.
    rt::Task<void> ReportLevelCompleted();
    // The same with a point count, without the reward-fetch event or the refresh bookkeeping.
    rt::Task<void> ReportLevelCompleted(int earnedVantorPoints);
    void OnLevelCompleteSignedOut();
    void OnBattleResultReceived(const Game::BattleResult& result);
    void SetBattleComplete(LevelCompletedResultPtr result);

    // --- terms agreement ---
    // Sends the stored agreement when it is newer than the server's or of another version.
    rt::BoundTask<void> CheckTermsAgreementAndUpdateAsync();
    rt::Task<void> UpdateTermsAgreement(std::string termsAgreedAt, std::string termsAgreedVersion);
    static bool HandleTaskCompletion(const CallTask& task);

    // The level strategy in use.
    IUserDataManagerConfig* GetUserDataConfig() const { return _userDataConfig.get(); }

private:

    void SetUntrackedAdvertisingId();
    // The gateway's call, or a failed task while the connection has no functions client.
    CallTask CallFunction(const std::string& name, nlohmann::ordered_json data);
    // Stores a level reply and announces it: OnLevelComplete, then UserRewardConfigUpdated.
    void AnnounceLevelResult(const FirebaseScripts::CallableFunctionResult& reply, bool stampReceiveTime);
    void SubscribeGameEvents();
    void UnsubscribeGameEvents();

    std::string _advertID;
    bool _adverIDTracking = false;
    engine::Ref<FirebaseScripts::FirebaseManager> _firebaseManager;
    std::shared_ptr<platform::backend::FirebaseAuth> _auth;
    engine::Ref<General::TermsAgreement> _termsAgreement;
    LevelCompletedResultPtr _lastLevelCompletedResult;
    std::shared_ptr<IUserDataManagerConfig> _userDataConfig;
    bool _firstLoad = false;
    bool _isFetchingLevelComplete = false;
    // The last level-complete call and the last reward-configuration call; a refresh folds into them.
    General::SingleFlight<FirebaseScripts::CallableFunctionResult> _fetchingLevelCompleteTask;
    General::SingleFlight<FirebaseScripts::CallableFunctionResult> _userRewardConfigUpdateTask;
    bool _urcWasSignedIn = false;
    std::chrono::system_clock::time_point _lastUrcReceivedTimestampUtc{};
    // The strategy's reward handler as subscribed, so that it can be taken out again.
    rt::Delegate<> _rewardPointsHandler;
    // The authentication client's uid of the user whose sign-in was handled last; none while signed out.
    std::optional<std::string> _signedInUserId;
};

} // namespace VantorSDK::Scripts::Data

RT_TYPE_NAME(VantorSDK::Scripts::Data::UserDataManager, "VantorSDK.Scripts.Data.UserDataManager")
RT_TYPE_NAME(VantorSDK::Scripts::Data::UserDataManager::IUserDataManagerConfig,
             "VantorSDK.Scripts.Data.UserDataManager.IUserDataManagerConfig")
RT_TYPE_NAME(VantorSDK::Scripts::Data::UserDataManager::DefaultUserDataConfig,
             "VantorSDK.Scripts.Data.UserDataManager.DefaultUserDataConfig")
