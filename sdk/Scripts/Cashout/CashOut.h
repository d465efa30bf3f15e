#pragma once
// The controller of the dashboard's cash-out view. When the view opens it fetches the signed-in player's
// cash-out configuration, lists the server's payout platforms and each one's currencies, and tells why a
// cash-out is unavailable (too few points, too soon, signed out, an e-mail problem); it sends the
// redemption request ("redeemVantorPoints") and acts on the answer: an e-mailed code to confirm
// (CashOutVerification on the shared code screen), a created cash-out, a Lightning withdrawal link or an
// error. It acknowledges a processed cash-out, counts down to the next allowed one and schedules the
// local notification for that moment. Every guard is the server's: the view only shows what it reports.
//
// It draws no states itself: it writes its own labels and raises the static events below, which the
// screen (CashOutUI) turns into animator states; the screen's own events come back here. Main thread
// only; its coroutines are owner-bound, and the overlapping fire-and-forget ones share the fields, the
// last writer winning.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RunStatic.h"
#include "runtime/BoundTask.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Cashout/ILightningCashOut.h"
#include "sdk/Scripts/Cashout/LastCashOut.h"
#include "sdk/Scripts/Data/Model/ActionRequestResult.h"
#include "sdk/Scripts/Data/Model/UserCashoutConfig.h"
#include "sdk/Scripts/General/EmptyHandler.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class GameObject;
class InputField;
class TextLabel;
class Transform;
} // namespace engine

namespace VantorSDK::Scripts {
namespace Data {
class UserDataManager;
}
namespace FirebaseScripts {
class FirebaseManager;
}
namespace UI {
class UIController;
}
} // namespace VantorSDK::Scripts

namespace VantorSDK::Scripts::Cashout {

struct CashoutCurrency {
    std::string name;
    std::string symbol;
};

struct CashoutPlatform {
    std::string name;
};

// The unavailability codes of the configuration and of the redemption answers.
struct CashoutUnavailableType {
    static constexpr const char* None = "NONE";
    static constexpr const char* Default = "DEFAULT";
    static constexpr const char* BelowMinimumPoints = "BELOW_MINIMUM_POINTS";
    static constexpr const char* TooSoon = "TOO_SOON";
    static constexpr const char* NoAuth = "NO_AUTH";
    static constexpr const char* NoPlatform = "NO_PLATFORM";
    static constexpr const char* CashOutTooSoon = "tooSoon";
    static constexpr const char* CashOutTooSoonEmail = "emailTooSoon";
    static constexpr const char* CashOutEmailAlreadyUsed = "emailAlreadyUsed";
    static constexpr const char* CashOutEmailAssociatedWithClosedAccount = "emailAccountClosed";
    static constexpr const char* CashOutBelowMinimumPoints = "belowMinimumPoints";
    static constexpr const char* PendingReview = "ACCOUNT_PENDING_REVIEW";
};

class CashOut : public engine::Component {
public:
    using Json = nlohmann::ordered_json;
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::TextLabel>;
    using UserRewardConfigPtr = std::shared_ptr<const Data::Model::UserRewardConfig>;
    using CashoutSetupEvent = rt::Event<int, int>;
    using CashoutAuthEvent = rt::Event<bool, CashoutPlatform>;
    using CashoutUnavailableEvent = rt::Event<>;

    static constexpr const char* CashoutConfigFunc = "cashoutConfig";
    static constexpr const char* CashOutNotifyFunc = "userNotifiedOfCashout";
    static constexpr const char* RedeemLoyaltyPointsFunc = "redeemVantorPoints";
    // Apple's private relay hides the player's own address: it is never pre-filled.
    static constexpr const char* kPrivateRelayDomain = "privaterelay.appleid.com";
    // The triggers of the currency-selection animator.
    static constexpr const char* NextPage = "NextPage";
    static constexpr const char* Return = "Return";
    static constexpr const char* OpenCurrency = "OpenCurrency";

    static inline engine::RunStatic<engine::Ref<CashOut>> Instance;
    // The configuration of the last data load; none before it.
    static inline engine::RunStatic<std::optional<Data::Model::UserCashoutConfig>> userCashoutConfig;

    static inline engine::RunStatic<CashoutSetupEvent> OnMinimumPoints{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutAuthEvent> OnCashoutBefore{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutAuthEvent> OnValidEmail{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutAuthEvent> OnInvalidEmail{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutAuthEvent> OnCashingOut{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutAuthEvent> OnCashoutUnavailable{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutAuthEvent> OnCashoutComplete{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutUnavailableEvent> OnCashOutProcessed{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutUnavailableEvent> OnCashOutProcessing{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutUnavailableEvent> OnBelowMinimumPoints{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutUnavailableEvent> OnTooSoon{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutUnavailableEvent> OnEmailTooSoon{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutUnavailableEvent> OnNoAuth{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutUnavailableEvent> OnDefault{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutUnavailableEvent> OnEmailAlreadyUsed{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutUnavailableEvent> OnEmailAccountClosed{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<CashoutUnavailableEvent> OnPendingLightning{engine::kPrepared, &General::WithEmptyHandler};

    // --- the layout (set by the view's template) ---
    TextRef TopLabel;
    TextRef BottomLabel;
    TextRef PointsAmount;
    TextRef BitcoinAmount;
    TextRef ResetTime;
    TextRef LastCashOutAmount;
    TextRef LastCashOutBody;
    TextRef LastCashOutSubtext;
    TextRef CompleteTitle;
    TextRef CompleteBody;
    TextRef CompleteAvailableTitle;
    TextRef CompleteAvailableBody;
    TextRef ErrorText;
    TextRef CurrencySelectionTitle;
    GameObjectRef Loading;
    GameObjectRef ResetTimer;
    engine::Ref<engine::InputField> EmailInputField;
    engine::Ref<engine::Animator> CurrencySelectionAnimator;
    engine::Ref<engine::Transform> PlatformContainer;
    engine::Ref<engine::Transform> CurrencyContainer;
    // The templates of one platform row (a Platform label and a button) and one currency row (a Currency
    // label pair and a button), by template path.
    std::string PlatformTemplate;
    std::string CurrencyTemplate;
    engine::Ref<engine::Button> BackToCurrencyScreen;
    // The Lightning payout (the view's LightningCashOut, set by the template; inert without one).
    std::shared_ptr<ILightningCashOut> lightningCashOut = std::make_shared<InertLightningCashOut>();

    // --- state ---
    std::optional<LastCashOut> lastCashOut;
    CashoutCurrency CurrentCurrency;
    CashoutPlatform CurrentPlatform;
    int MinRequiredPoints = 0;
    std::optional<Json> lastCashOutData;
    std::optional<Json> Platforms;
    std::optional<Json> Currencies;
    std::optional<Json> SupportedWallets;
    std::vector<CashoutPlatform> platforms;
    std::vector<std::string> platformKeys;
    std::vector<CashoutCurrency> currencies;
    std::vector<std::string> currencyKeys;
    UserRewardConfigPtr userRewardConfig;
    bool IsReady = false;
    bool IsComplete = false;
    bool FirstLoad = false;
    std::string Days, Hours, Minutes, Seconds;
    engine::Ref<Scripts::UI::UIController> UI;
    // The last operation started (tests wait on it).
    rt::Task<void> pending;

    const std::optional<LastCashOut>& GetLastCashOut() const { return lastCashOut; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // --- bound to the view's buttons ---
    void OnSubmitButtonPressed();
    void OnBackButtonPressed();
    void OnCashOutCompleteButtonPressed();

    // --- used by the screen and the Lightning payout (not awaited) ---
    void SetupUI();
    void RefreshUI() { SetupUI(); }
    void SetCashOutProcessingUI();
    void ToggleLoading(bool on);
    void RedeemLoyaltyPoints();
    void HandleCashoutCreatedAction();
    void NewAccount();
    void OwnAccount();
    void Reset();

    // --- steps ---
    void SetUpPlatformsUI();
    void SelectPlatform(const CashoutPlatform& platform);
    void SelectCurrency(const CashoutCurrency& currency, const CashoutPlatform& platform);
    void SetCashoutDetails(const CashoutCurrency& currency, const CashoutPlatform& platform);
    void HandleCashoutUnavailableCodeResult(const std::string& code);
    void HandleRedeemResult(const std::optional<Json>& data);
    void UpdateNextCashoutTimer();
    bool IsValidEmail(const std::string& email);
    std::string GetUserEmail(const std::string& email) const;
    // The request of "redeemVantorPoints" for the typed address (exposed for its tests).
    Json BuildRedeemRequest() const;

    rt::BoundTask<void> SetupUIAsync();
    // False when a signed-in load got no configuration (the player has been told).
    rt::BoundTask<bool> InitCashoutData();
    rt::BoundTask<std::optional<Data::Model::UserCashoutConfig>> UpdateCashoutConfig();

private:
    rt::BoundTask<void> RedeemLoyaltyPointsAsync();
    rt::BoundTask<void> HandleCashoutCreatedActionAsync();
    rt::BoundTask<void> SetCashOutProcessingUIAsync();
    rt::BoundTask<void> ResetAsync();
    static engine::Routine Initialize(engine::Ref<CashOut> self);
    void HandleCashoutEmailVerificationAction(const Data::Model::ActionRequestResult& result);
    void SendNotification();
    void WriteProcessingTexts();
    void WriteBitcoinValue();
    // The stored address of the current platform: "lastCashoutEmails" under its name in lower case.
    std::string StoredEmail() const;
    void Subscribe(bool on);
    void Track(rt::Task<void> task, const char* origin);

    engine::Ref<FirebaseScripts::FirebaseManager> firebaseManager;
    engine::Ref<Data::UserDataManager> userDataManager;
};

} // namespace VantorSDK::Scripts::Cashout

RT_TYPE_NAME(VantorSDK::Scripts::Cashout::CashOut, "VantorSDK.Scripts.Cashout.CashOut")
