/*
 * Runs the cash-out view, from loading what the player may withdraw to sending the request and
 * showing its outcome. Enabling it waits for the backend, then SetupUIAsync fetches the reward and
 * cash-out configurations into members that the later steps read. The player picks a platform, a
 * currency and an address; RedeemLoyaltyPointsAsync sends these, and HandleRedeemResult turns the
 * reply's action into an event, an alert or the verification screen. UpdateCashoutConfig has to
 * refresh lastCashOut before texts about the last payout are written from it.
 */
#include "sdk/Scripts/Cashout/CashOut.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "platform/backend/FirebaseUser.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "platform/navigation/GameEventMessage.h"
#include "sdk/Scripts/Cashout/UI/CashOutUI.h"
#include "sdk/Scripts/Cashout/UI/Currency.h"
#include "sdk/Scripts/Cashout/UI/Platform.h"
#include "sdk/Scripts/Constants/CashOutStatus.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Data/Model/ActionRequestResult.h"
#include "sdk/Scripts/Data/Model/PersonalDataMask.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Helper/Formatting.h"
#include "sdk/Scripts/Helper/MailAddress.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Notifications/NotificationHandler.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/UI/SoundEffects.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Scripts/Cashout/CashOutVerification.h"
#include "sdk/Scripts/Verification/VerificationHandler.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>

namespace VantorSDK::Scripts::Cashout {

using Data::Model::ActionRequestResult;
using Data::Model::PersonalDataMask;
using Data::Model::UserCashoutConfig;
using Data::Model::WireConvert;
using Logging::LogPrefixer;
using Popups::Alert;
using UIController = Scripts::UI::UIController;

namespace {

constexpr const char* kBackGlyph = "\xEF\x81\xA0"; // U+F060, the arrow of the icon font

const LogPrefixer& Log() { return LogPrefixer::Get<CashOut>(); }

// Works byte by byte, so letters beyond ASCII stay as they are in the default C locale. The
// unsigned char matters: tolower is undefined for negative values other than EOF.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

void SetText(const CashOut::TextRef& label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetActive(const CashOut::GameObjectRef& object, bool active) {
    if (object) object->SetActive(active);
}

void PlayClick() {
    if (auto* sounds = Scripts::UI::SoundEffects::Instance()) sounds->PlaySound(sounds->uiButton1.Get());
}

void ShowAlert(const char* title, const char* message, const char* button) {
    auto alert = std::make_shared<Alert>(title, message, true);
    alert->SetPositiveButton(button, nullptr, true).Show();
}

// The map under key of a map; none when absent; a value of another shape is an invalid cast.
const CashOut::Json& RequireMap(const std::optional<CashOut::Json>& dict, const std::string& key, const char* what) {
    // There are two different failures: a missing or non-object dict is an invalid cast, while a
    // key that is absent or holds something other than a map is a KeyNotFoundException. The
    // returned reference points into dict, so it is good only while dict is unchanged.
    if (!dict || !dict->is_object()) throw rt::InvalidCastException(std::string(what) + " is not a map");
    auto found = dict->find(key);
    if (found == dict->end() || !found->is_object())
        throw rt::KeyNotFoundException(std::string(what) + " has no map under '" + key + "'");
    return *found;
}

// Milliseconds since 1970 UTC as a number or as decimal text; none otherwise.
std::optional<int64_t> Millis(const CashOut::Json* value) {
    if (!value) return std::nullopt;
    if (value->is_number_integer()) return value->get<int64_t>();
    // The fraction is cut off: 1500.9 becomes 1500.
    if (value->is_number_float()) return static_cast<int64_t>(value->get<double>());
    if (!value->is_string()) return std::nullopt;
    const auto& text = value->get_ref<const std::string&>();
    int64_t millis = 0;
    auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), millis);
    // The whole text must be digits with at most a leading minus: "1500" gives 1500, while
    // "1500ms", " 1500", "+1500" and a number too large for 64 bits give none.
    if (text.empty() || error != std::errc() || rest != text.data() + text.size()) return std::nullopt;
    return millis;
}

// Adds the local offset to a UTC moment, so the result can be compared with WallClock::LocalNow;
// with an offset of two hours, 10:00 UTC becomes 12:00.
engine::WallClock::TimePoint LocalTimeOf(int64_t millis) {
    return engine::WallClock::TimePoint{} + std::chrono::milliseconds(millis) + engine::WallClock::LocalOffset();
}

engine::TextLabel* ButtonLabel(engine::Button* button) {
    return button ? button->GetComponentInChildren<engine::TextLabel>(true) : nullptr;
}

} // namespace

// --- lifecycle -------------------------------------------------------------------------------------

void CashOut::Awake() {
    firebaseManager = FirebaseScripts::FirebaseManager::Instance();
    userDataManager = Data::UserDataManager::Instance();
    // The first view to wake becomes the shared instance; a later one leaves it in place, and
    // OnDestroy clears it only when it is this very object.
    if (!Instance->Get()) Instance = engine::Ref<CashOut>(this);
}

void CashOut::Start() { UI = UIController::Instance(); }

void CashOut::OnEnable() {
    // The first enabling only sets the flag; subscribing and loading begin with the second.
    // OnDisable reads the same flag.
    if (!FirstLoad) {
        FirstLoad = true;
        return;
    }
    Subscribe(true);
    StartCoroutine(Initialize(engine::Ref<CashOut>(this)));
}

void CashOut::OnDisable() {
    if (FirstLoad) Subscribe(false);
}

void CashOut::OnDestroy() {
    if (Instance->Get() == this) Instance = engine::Ref<CashOut>();
}

// Adds or removes the same list of handlers, so both directions stay in step; a new event belongs
// here and not in OnEnable alone. A plain confirmation and a Lightning one end in the same
// RedeemLoyaltyPoints.
void CashOut::Subscribe(bool on) {
    using Screen = Cashout::UI::CashOutUI;
    auto pair = [on](auto& event, rt::Delegate<> handler) {
        if (on)
            event += handler;
        else
            event -= handler;
    };
    pair(Screen::OnConfirmCashout, rt::Delegate<>::Member<&CashOut::RedeemLoyaltyPoints>(this));
    pair(Screen::OnNewAccount, rt::Delegate<>::Member<&CashOut::NewAccount>(this));
    pair(Screen::OnOwnAccount, rt::Delegate<>::Member<&CashOut::OwnAccount>(this));
    pair(Screen::OnResetAuth, rt::Delegate<>::Member<&CashOut::Reset>(this));
    pair(Screen::OnVerified, rt::Delegate<>::Member<&CashOut::HandleCashoutCreatedAction>(this));
    pair(ILightningCashOut::OnLightningCashout, rt::Delegate<>::Member<&CashOut::RedeemLoyaltyPoints>(this));
}

// Yields until the manager is present and ready, checking again each time the routine resumes, and
// only then starts the set-up, whose configuration call goes through that manager.
engine::Routine CashOut::Initialize(engine::Ref<CashOut> self) {
    while (!(self->firebaseManager && self->firebaseManager->IsReady())) co_yield nullptr;
    self->SetupUI();
}

// Starts work that no caller awaits: one copy of the task stays in pending until the next tracked
// task replaces it, while rt::Forget takes the other with a name for its origin.
void CashOut::Track(rt::Task<void> task, const char* origin) {
    pending = task;
    rt::Forget(std::move(task), origin);
}

void CashOut::Update() {
    // InitCashoutData sets IsReady and the back button sets IsComplete, so the countdown neither
    // starts before the data is there nor goes on once the player leaves.
    if (!IsReady || IsComplete) return;
    const auto& config = *userCashoutConfig;
    if (!config || !config->IsCashoutAvailable) UpdateNextCashoutTimer();
}

// --- set-up ----------------------------------------------------------------------------------------

void CashOut::SetupUI() { Track(SetupUIAsync(), "CashOut.SetupUI"); }

// The reward configuration is fetched first, because InitCashoutData raises OnMinimumPoints with
// its points. Loading is turned off by the last line, or by InitCashoutData when its fetch fails.
rt::BoundTask<void> CashOut::SetupUIAsync() {
    ToggleLoading(true);
    UserRewardConfigPtr fetched;
    if (userDataManager) {
        auto fetch = userDataManager->GetUserRewardConfig(false, nullptr);
        fetched = co_await fetch;
    }
    userRewardConfig = fetched;
    auto init = InitCashoutData();
    const bool loaded = co_await init;
    // A load without a configuration has shown its alert; nothing below has data to show.
    if (!loaded) co_return;
    SetUpPlatformsUI();
    SetText(ErrorText, "");
    // A missing configuration and a negative balance both read as 0, so -5 points are shown as 0.
    const int points = userRewardConfig ? std::max(0, userRewardConfig->VantorPoints) : 0;
    SetText(PointsAmount, Helper::Formatting::FormatVantorPoints(points));
    WriteBitcoinValue();
    ToggleLoading(false);
}

// Gives false only when a signed-in player's configuration could not be loaded. A signed-out
// player counts as loaded: the view becomes ready with the configuration members as they were.
rt::BoundTask<bool> CashOut::InitCashoutData() {
    if (!userDataManager || !userDataManager->IsSignedIn()) {
        IsReady = true;
        co_return true;
    }
    auto update = UpdateCashoutConfig();
    std::optional<UserCashoutConfig> config = co_await update;
    // Stored even when empty, so Update and StoredEmail do not go on working with an older
    // configuration.
    userCashoutConfig = config;
    if (!config) {
        // Nothing to show without the configuration: the player is told and may leave the view.
        ToggleLoading(false);
        Alert::SomethingWentWrong(nullptr)->Show();
        co_return false;
    }
    lastCashOutData = config->LastCashoutData ? *config->LastCashoutData : Json::object();
    MinRequiredPoints = config->MinRequiredPoints;
    OnMinimumPoints->Raise(MinRequiredPoints, userRewardConfig ? userRewardConfig->VantorPoints : 0);
    Platforms = config->Platforms;
    Currencies = config->Currencies;
    SupportedWallets = config->LightningWalletWhiteList;
    // Comes after the fields above, because the handler reads lastCashOutData to describe the last
    // payout and hands SupportedWallets to the Lightning part.
    if (!config->IsCashoutAvailable) HandleCashoutUnavailableCodeResult(config->ErrorCode.value_or(""));
    IsReady = true;
    co_return true;
}

// Fetches the configuration and refreshes lastCashOutData and lastCashOut on the way, but leaves
// userCashoutConfig to InitCashoutData. Callers that want only the last payout can therefore drop
// the result. A missing sign-in, a failed call and an unreadable reply are logged and come back as
// nullopt.
rt::BoundTask<std::optional<UserCashoutConfig>> CashOut::UpdateCashoutConfig() {
    if (!FirebaseScripts::FirebaseManager::IsSignedIn() || !firebaseManager) {
        Log().LogError("Failed Fetch cashout config: User is not signed in.");
        co_return std::nullopt;
    }
    auto call = firebaseManager->CallHttpsFunctionAsync(CashoutConfigFunc);
    // Settle hands a failed call back as a value, so it shares the log line below with a reply
    // that cannot be parsed.
    auto reply = co_await rt::Settle(call);
    std::exception_ptr failure = reply.Failure();
    if (!failure) {
        try {
            auto config = UserCashoutConfig::From(&reply.Value());
            // A player who never cashed out has no last cash-out: it reads as an empty record.
            lastCashOutData = config.LastCashoutData ? *config.LastCashoutData : Json::object();
            lastCashOut = LastCashOut::From(*lastCashOutData);
            co_return config;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    Log().LogError("Failed Fetch cashout config: " + rt::ExceptionMessage(failure));
    co_return std::nullopt;
}

// Shows "0 BTC" when there is no reward configuration or it carries no value; otherwise the
// configuration's text is used unchanged, without parsing or rounding.
void CashOut::WriteBitcoinValue() {
    SetText(TopLabel, "VALUE");
    SetText(BitcoinAmount, rt::Format("{0} BTC", userRewardConfig ? userRewardConfig->VantorPointsBTCValue.value_or("0") : "0"));
    SetText(BottomLabel, "BITCOIN");
}

void CashOut::ToggleLoading(bool on) { SetActive(Loading, on); }

// --- platforms and currencies ------------------------------------------------------------------------

void CashOut::SetUpPlatformsUI() {
    // Emptied first because the set-up can run more than once; keys and platforms are filled in
    // step, so equal positions belong together.
    platformKeys.clear();
    platforms.clear();
    if (Platforms && Platforms->is_object())
        for (const auto& [key, entry] : Platforms->items()) {
            if (!entry.is_object()) throw rt::InvalidCastException("platform '" + key + "' is not a map");
            platformKeys.push_back(key);
            platforms.push_back({WireConvert::Text(entry, "name").value_or(key)});
        }
    if (!PlatformContainer) return;
    // One row per platform, each bound to its own platform at every set-up; rows beyond the list are hidden.
    for (size_t i = 0; i < platforms.size(); ++i) {
        // Rows are reused and added only when short: with two rows and three platforms, one is
        // created at i = 2. The new child has to land at the end, since GetChild(i) fetches it
        // next.
        if (PlatformContainer->childCount() <= static_cast<int>(i))
            engine::Object::Instantiate(PlatformTemplate, PlatformContainer.Get());
        engine::GameObject* row = PlatformContainer->GetChild(static_cast<int>(i))->gameObject();
        row->SetActive(true);
        const CashoutPlatform platform = platforms[i];
        if (auto* label = row->GetComponent<Cashout::UI::Platform>())
            label->SetPlatformName(Lower(platform.name) == "coinbase" ? Lower(platform.name) : platform.name);
        if (auto* button = row->GetComponent<engine::Button>()) {
            // A reused row still carries the handler of the last set-up; without this, one click
            // would select twice.
            button->onClick.Clear();
            button->onClick += rt::Delegate<>(
                [self = engine::Ref<CashOut>(this), platform] {
                    if (self) self->SelectPlatform(platform);
                },
                "SelectPlatform");
        }
    }
    for (int i = static_cast<int>(platforms.size()); i < PlatformContainer->childCount(); ++i)
        PlatformContainer->GetChild(i)->gameObject()->SetActive(false);
}

// Looks up the last address used for the current platform by its lower-case name; no
// configuration, no entry or a value that is not text gives an empty string. CurrentPlatform must
// be set first.
std::string CashOut::StoredEmail() const {
    const auto& config = *userCashoutConfig;
    if (!config || !config->LastCashoutEmails) return {};
    const Json* stored = WireConvert::Find(*config->LastCashoutEmails, Lower(CurrentPlatform.name));
    return stored && stored->is_string() ? stored->get<std::string>() : std::string();
}

// Fills the address field, then rebuilds the currency rows for the platform. The currencies are
// read in full before the first row is made, so a malformed entry is logged and leaves the list
// empty rather than half built.
void CashOut::SelectPlatform(const CashoutPlatform& platform) {
    try {
        // Set before StoredEmail and IsValidEmail, which both read it.
        CurrentPlatform = platform;
        SetText(CurrencySelectionTitle, platform.name);
        if (userDataManager && userDataManager->IsSignedIn()) {
            const std::string stored = StoredEmail();
            if (!stored.empty()) {
                // True goes with an address stored for this platform, false with the signed-in
                // account's own address.
                OnCashoutBefore->Raise(true, platform);
                if (EmailInputField) EmailInputField->SetText(GetUserEmail(stored));
            } else {
                auto user = userDataManager->GetFirebaseUser();
                const std::string account = user ? user->Email() : std::string();
                // A bad or empty account address also makes IsValidEmail write its message to
                // ErrorText, and the field keeps its text.
                if (IsValidEmail(account)) {
                    OnCashoutBefore->Raise(false, platform);
                    if (EmailInputField) EmailInputField->SetText(GetUserEmail(account));
                }
            }
        }
        if (!CurrencyContainer) return;
        // The loop ends because DestroyImmediate removes the row at once; a deferred destroy would
        // leave childCount above 0 and the loop would not finish.
        while (CurrencyContainer->childCount() > 0)
            engine::Object::DestroyImmediate(CurrencyContainer->GetChild(0)->gameObject());
        const Json& entry = RequireMap(Platforms, Lower(platform.name), "platforms");
        currencyKeys.clear();
        currencies.clear();
        if (const Json* keys = WireConvert::Find(entry, "currencies"); keys && keys->is_array())
            for (const auto& key : *keys) {
                if (!key.is_string()) throw rt::InvalidCastException("a currency key is not text");
                // Keys are matched in lower case: a platform that lists "BTC" finds the currency
                // under "btc", while currencyKeys keeps the spelling of the list.
                const Json& currency = RequireMap(Currencies, Lower(key.get<std::string>()), "currencies");
                currencyKeys.push_back(key.get<std::string>());
                currencies.push_back({WireConvert::Text(currency, "name").value_or(""),
                                      WireConvert::Text(currency, "symbol").value_or("")});
            }
        for (const auto& currency : currencies) {
            engine::GameObject* row = engine::Object::Instantiate(CurrencyTemplate, CurrencyContainer.Get());
            if (auto* labels = row->GetComponent<Cashout::UI::Currency>()) {
                labels->SetCurrencyName(currency.name);
                labels->SetCurrencySymbol(currency.symbol);
            }
            if (auto* button = row->GetComponent<engine::Button>())
                button->onClick += rt::Delegate<>(
                    [self = engine::Ref<CashOut>(this), currency, platform] {
                        if (self) self->SelectCurrency(currency, platform);
                    },
                    "SelectCurrency");
            // Set inside the loop, so a platform without currencies does not set the trigger.
            if (CurrencySelectionAnimator) CurrencySelectionAnimator->SetTrigger(OpenCurrency);
        }
    } catch (...) {
        Log().Log(std::current_exception(), "SelectPlatform");
    }
}

void CashOut::SelectCurrency(const CashoutCurrency& currency, const CashoutPlatform& platform) {
    SetCashoutDetails(currency, platform);
    if (CurrencySelectionAnimator) {
        // An opposite trigger still waiting from an earlier step would otherwise compete with the
        // new one; the back handler does the same the other way round.
        CurrencySelectionAnimator->ResetTrigger(Return);
        CurrencySelectionAnimator->SetTrigger(NextPage);
    }
    if (!BackToCurrencyScreen) return;
    BackToCurrencyScreen->onClick.Clear();
    if (auto* label = ButtonLabel(BackToCurrencyScreen.Get())) label->SetText(kBackGlyph);
    BackToCurrencyScreen->onClick += rt::Delegate<>(
        [animator = CurrencySelectionAnimator] {
            if (!animator) return;
            animator->ResetTrigger(NextPage);
            animator->SetTrigger(Return);
        },
        "BackToCurrencyScreen");
}

void CashOut::SetCashoutDetails(const CashoutCurrency& currency, const CashoutPlatform& platform) {
    CurrentCurrency = currency;
    CurrentPlatform = platform;
    if (platform.name == "Lightning")
        lightningCashOut->Setup(SupportedWallets, userRewardConfig);
    else
        lightningCashOut->Teardown();
    if (currency.name == "Bitcoin") {
        WriteBitcoinValue();
    } else {
        SetText(BitcoinAmount, Upper(currency.name));
        SetText(TopLabel, "CONVERT TO");
        SetText(BottomLabel, "CONVERSION RATE MAY VARY");
    }
}

// --- unavailable states ------------------------------------------------------------------------------

void CashOut::HandleCashoutUnavailableCodeResult(const std::string& code) {
    // Takes codes from two sources, the configuration's ErrorCode and the action of a redeem
    // reply. The general event is raised first, and the branch for the code then adds its own.
    Log().Log("HandleCashoutUnavailableCodeResult: " + code);
    OnCashoutUnavailable->Raise(true, CurrentPlatform);
    if (code == CashoutUnavailableType::CashOutBelowMinimumPoints || code == CashoutUnavailableType::BelowMinimumPoints) {
        OnBelowMinimumPoints->Raise();
    } else if (code == CashoutUnavailableType::NoAuth) {
        OnNoAuth->Raise();
    } else if (code == CashoutUnavailableType::CashOutTooSoonEmail) {
        OnEmailTooSoon->Raise();
    } else if (code == CashoutUnavailableType::CashOutTooSoon) {
        OnTooSoon->Raise();
    } else if (code == CashoutUnavailableType::CashOutEmailAssociatedWithClosedAccount) {
        OnEmailAccountClosed->Raise();
    } else if (code == CashoutUnavailableType::CashOutEmailAlreadyUsed) {
        // Raises the event again with false after the true above, so listeners end on false for an
        // address that is already in use.
        OnCashoutUnavailable->Raise(false, CurrentPlatform);
        OnEmailAlreadyUsed->Raise();
    } else if (code == CashoutUnavailableType::None) {
    } else if (code == CashoutUnavailableType::TooSoon) {
        // A cool-down without a record of the last cash-out counts as acknowledged: the countdown shows.
        if (!lastCashOutData || lastCashOutData->empty()) {
            OnTooSoon->Raise();
            return;
        }
        lastCashOut = LastCashOut::From(*lastCashOutData);
        const LastCashOut& last = *lastCashOut;
        // Three cases follow: a pending payout shows its progress, a pending Lightning one shows
        // the Lightning part, and any other status is described as sent.
        if (last.Status == Constants::CashOutStatus::PENDING) {
            SetText(CompleteAvailableTitle, "Your " + last.CryptoName + " is on its way");
            SetText(CompleteAvailableBody,
                    "<color=#00B5D0>" + last.CryptoAmount + "</color> <color=#00B5D0>" + last.CryptoSymbol +
                        (last.Platform == "Lightning" ? "</color> will be in your wallet\nin minutes."
                                                      : "</color> will be in your " + last.Platform + " account\nin minutes."));
            OnCashOutProcessing->Raise();
        } else if (last.Status == Constants::CashOutStatus::PENDING_LIGHTNING) {
            lightningCashOut->Setup(SupportedWallets, userRewardConfig);
            lightningCashOut->BuildPendingUI();
            OnPendingLightning->Raise();
        } else {
            const bool lightning = last.Platform == "Lightning";
            const std::string date = last.DateText();
            SetText(LastCashOutAmount, last.AmountText());
            SetText(LastCashOutBody, lightning ? "was sent to your lightning wallet on " + date + "."
                                               : "was sent to your " + last.Platform + " address on " + date + ".");
            SetText(LastCashOutSubtext, lightning ? "Look out for a confirmation email with further details."
                                                  : "You will receive an email from " + last.Platform +
                                                        " with a link to complete the process.");
            // A payout the player has already been told about goes straight to OnTooSoon;
            // otherwise the completion texts are written before OnCashOutProcessed.
            if (last.UserNotified) {
                OnTooSoon->Raise();
                return;
            }
            SetText(CompleteTitle, last.AmountText());
            SetText(CompleteBody, lightning ? "was sent to your lightning wallet on " + date
                                            : "was sent to your " + last.Platform + " account (<color=yellow>" +
                                                  last.CashOutEmail + "</color>) on " + date + ".");
            OnCashOutProcessed->Raise();
        }
    } else {
        OnDefault->Raise();
    }
}

void CashOut::UpdateNextCashoutTimer() {
    const auto& config = *userCashoutConfig;
    if (!config) return;
    if (!config->IsCashoutAvailable && config->NextCashoutAvailableAt > 0) {
        const auto moment = LocalTimeOf(config->NextCashoutAvailableAt);
        const auto now = engine::WallClock::LocalNow();
        // Past this check the span is never negative, so the divisions below need no guard; at the
        // exact moment the text is "0s".
        if (now > moment) return;
        SetActive(ResetTimer, true);
        using namespace std::chrono;
        auto span = duration_cast<seconds>(moment - now).count();
        // Whole units come out by division and remainder: 93784 seconds give 1 day, 2 hours, 3
        // minutes and 4 seconds, shown as "1d 2h 3min ". Units of zero are left out, and seconds
        // appear only in the last minute, so 45 gives "45s".
        const long long days = span / 86400, hours = span / 3600 % 24, minutes = span / 60 % 60, secs = span % 60;
        Days = days > 0 ? rt::Format("{0}d ", days) : "";
        Hours = hours > 0 ? rt::Format("{0}h ", hours) : "";
        Minutes = minutes > 0 ? rt::Format("{0}min ", minutes) : "";
        Seconds = days == 0 && hours == 0 && minutes == 0 ? rt::Format("{0}s", secs) : "";
        SetText(ResetTime, Days + Hours + Minutes + Seconds);
        return;
    }
    // Reached from Update when the configuration names no next time (0 or less): a signed-in
    // player with enough points, say 500 against a minimum of 500, gets the event with false.
    if (userDataManager && userDataManager->IsSignedIn() && userRewardConfig &&
        userRewardConfig->VantorPoints >= MinRequiredPoints)
        OnCashoutUnavailable->Raise(false, CurrentPlatform);
}

// --- e-mail ----------------------------------------------------------------------------------------

bool CashOut::IsValidEmail(const std::string& email) {
    // Besides giving the answer, a refusal writes a message naming CurrentPlatform to ErrorText; a
    // success does not clear an older message.
    Helper::MailAddress address;
    if (!email.empty() && Helper::MailAddress::TryParse(email, address)) return true;
    SetText(ErrorText, "Please enter a valid " + CurrentPlatform.name + " email address.");
    return false;
}

std::string CashOut::GetUserEmail(const std::string& email) const {
    // Searches from the end, so a quoted local part containing an at sign does not hide the
    // domain.
    const auto at = email.rfind('@');
    if (at == std::string::npos) {
        Log().LogError("GetUserEmail: the stored address has no '@'");
        return {};
    }
    // An address at kPrivateRelayDomain comes back empty, so SelectPlatform blanks the field
    // instead of offering it. The domain is compared with its case.
    if (email.substr(at + 1) == kPrivateRelayDomain) return {};
    return email;
}

void CashOut::OwnAccount() {
    const bool signedIn = userDataManager && userDataManager->IsSignedIn();
    if (EmailInputField) EmailInputField->SetText(signedIn ? StoredEmail() : std::string());
}

void CashOut::NewAccount() {
    auto user = userDataManager ? userDataManager->GetFirebaseUser() : nullptr;
    if (!user) return;
    const std::string email = user->Email();
    if (IsValidEmail(email) && EmailInputField) EmailInputField->SetText(email);
}

// --- the request -----------------------------------------------------------------------------------

void CashOut::OnSubmitButtonPressed() {
    PlayClick();
    OnCashingOut->Raise(true, CurrentPlatform);
    const std::string email = EmailInputField ? EmailInputField->text() : std::string();
    if (!IsValidEmail(email)) return;
    const auto& config = *userCashoutConfig;
    const std::string previous = config ? config->LastWithdrawEmail.value_or("") : std::string();
    if (previous.empty() || previous == email) {
        OnValidEmail->Raise(true, CurrentPlatform);
        return;
    }
    auto alert = std::make_shared<Alert>(
        "Please Confirm Cash Out Email",
        rt::Format("Old Email: <color=#00B5D0>{0}</color>\nNew Email: <color=#00B5D0>{1}</color> \n\nProceed?", previous,
                   email),
        true);
    alert->SetNegativeButton("NO", nullptr, true);
    alert->SetPositiveButton("YES", [self = engine::Ref<CashOut>(this)] {
        if (self) self->RedeemLoyaltyPoints();
    }, true);
    alert->Show();
}

// Gathers the choices made so far, with the address in lower case and the platform in upper case,
// for example "LIGHTNING". The walletId key is present only when a Lightning wallet is selected.
CashOut::Json CashOut::BuildRedeemRequest() const {
    Json request = Json::object();
    request["email"] = Lower(EmailInputField ? EmailInputField->text() : std::string());
    request["currency"] = CurrentCurrency.symbol;
    request["transferVia"] = Upper(CurrentPlatform.name);
    if (auto wallet = lightningCashOut->SelectedLightningWallet()) request["walletId"] = *wallet;
    return request;
}

void CashOut::RedeemLoyaltyPoints() { Track(RedeemLoyaltyPointsAsync(), "CashOut.RedeemLoyaltyPoints"); }

// Sends the request and leaves the outcome to HandleRedeemResult. Settle keeps a failed call from
// throwing here, so the player gets an alert and the loading part is turned off.
rt::BoundTask<void> CashOut::RedeemLoyaltyPointsAsync() {
    ToggleLoading(true);
    Json request = BuildRedeemRequest();
    // The address is personal data: the log line leaves the device.
    Json logged = request;
    // Done on a copy and before the request is moved into the call below; after that move, request
    // must not be read.
    logged["email"] = PersonalDataMask::MaskEmail(std::string_view(request["email"].get_ref<const std::string&>()));
    Log().Log("RedeemLoyaltyPoints: " + logged.dump());
    if (!firebaseManager) {
        Log().LogError("RedeemLoyaltyPoints: no backend connection");
        co_return;
    }
    auto call = firebaseManager->CallHttpsFunctionAsync(RedeemLoyaltyPointsFunc, std::move(request));
    auto reply = co_await rt::Settle(call);
    if (!reply) {
        Log().Log(reply.Failure(), "RedeemLoyaltyPoints");
        ShowAlert("Cashout Failed", "Oops..something went wrong on our end. Please try again.", "Try Again");
        ToggleLoading(false);
        co_return;
    }
    const Json& data = reply.Value().Data();
    HandleRedeemResult(data.is_object() ? std::optional<Json>(data) : std::nullopt);
}

void CashOut::HandleRedeemResult(const std::optional<Json>& data) {
    // An action outside the list raises OnDefault, and an exception from parsing or from a handler
    // is logged here instead of ending the redeem task.
    try {
        const ActionRequestResult result = ActionRequestResult::From(data ? *data : Json());
        const std::string action = result.Action.value_or("");
        Log().Log("HandleRedeemResult: " + result.ToString());
        if (action == ActionRequestResult::CashoutEmailVerification || action == ActionRequestResult::CashoutEmailConfirmation ||
            action == ActionRequestResult::VantorEmailVerification ||
            action == ActionRequestResult::VantorEmailChangeVerification ||
            action == ActionRequestResult::VantorEmailChangeConfirmation) {
            HandleCashoutEmailVerificationAction(result);
        } else if (action == ActionRequestResult::UnavailableBelowMinimumPoints ||
                   action == ActionRequestResult::UnavailableEmailAlreadyUsed ||
                   action == ActionRequestResult::UnavailableEmailAccountClosed ||
                   action == ActionRequestResult::UnavailableTooSoonEmail ||
                   action == ActionRequestResult::UnavailableTooSoon || action == ActionRequestResult::Unavailable) {
            HandleCashoutUnavailableCodeResult(action);
        } else if (action == ActionRequestResult::RetriesExhausted) {
            ShowAlert("Too Many Tries", "Please wait a while before trying again.", "Okay");
            ToggleLoading(false);
        } else if (action == ActionRequestResult::CashoutCreated) {
            HandleCashoutCreatedAction();
        } else if (action == ActionRequestResult::InternalServerError) {
            ShowAlert("Something Went Wrong", "We were unable to process cash out. Please try again.", "Try Again");
            ToggleLoading(false);
        } else if (action == ActionRequestResult::InvalidEmail) {
            OnInvalidEmail->Raise(true, CurrentPlatform);
        } else {
            OnDefault->Raise();
        }
        // The link is a bearer withdrawal: whoever holds it takes the payout, so it is never logged.
        if (result.Lnurl && !result.Lnurl->empty()) {
            Log().Log("HandleRedeemResult: a withdrawal link arrived; handing it to the wallet");
            // Runs after the branch for the action, whichever that was, so a link is handed over
            // with any action.
            lightningCashOut->HandleLNURL(*result.Lnurl);
        }
    } catch (...) {
        Log().Log(std::current_exception(), "HandleRedeemResult");
    }
}

void CashOut::HandleCashoutEmailVerificationAction(const ActionRequestResult& result) {
    try {
        if (UI) {
            // Meant to keep the cash-out view enabled behind the verification screen: disabling it
            // would run OnDisable, which drops the OnVerified handler that finishes the cash out.
            UI->DisableObjectWhenHidden(UIController::View::CashOut, false);
            UI->ChangeShowAnimation(UIController::View::Verification, UIController::ShowAnimation::FromBottom);
        }
        auto* screen = Verification::VerificationHandler::Instance();
        if (!screen) {
            Log().LogError("HandleCashoutEmailVerificationAction: there is no code screen to confirm the cash out");
            ToggleLoading(false);
            return;
        }
        screen->Show(std::make_shared<Verification::CashOutVerification>(screen, result));
    } catch (...) {
        Log().Log(std::current_exception(), "HandleCashoutEmailVerificationAction");
    }
}

void CashOut::HandleCashoutCreatedAction() { Track(HandleCashoutCreatedActionAsync(), "CashOut.HandleCashoutCreatedAction"); }

rt::BoundTask<void> CashOut::HandleCashoutCreatedActionAsync() {
    // Refreshed first, because lastCashOut decides the branch below and supplies the notification
    // with its texts and time.
    auto update = UpdateCashoutConfig();
    co_await update;
    try {
        if (lastCashOut && lastCashOut->Status == Constants::CashOutStatus::PENDING_LIGHTNING) {
            // A Lightning payout still waiting goes through the whole set-up again rather than
            // being reported as complete.
            SetupUI();
            co_return;
        }
        OnCashoutComplete->Raise(false, CurrentPlatform);
        SendNotification();
    } catch (...) {
        Log().Log(std::current_exception(), "HandleCashoutCreatedAction");
    }
}

void CashOut::WriteProcessingTexts() {
    // Without a record an empty LastCashOut is used, so the texts are still written, with that
    // type's default values.
    const LastCashOut last = lastCashOut.value_or(LastCashOut{});
    SetText(CompleteAvailableTitle, rt::Format("Your {0} is on its way", last.CryptoName));
    SetText(CompleteAvailableBody,
            rt::Format("<color=#00B5D0>{0}</color> <color=#00B5D0>{1}</color> will be in your {2} account\nin minutes.",
                       last.CryptoAmount, last.CryptoSymbol, last.Platform));
}

void CashOut::SendNotification() {
    WriteProcessingTexts();
    // The time may come as a number or as text; without one no notification is sent, but the
    // processing texts are written already.
    const auto millis = lastCashOutData ? Millis(WireConvert::Find(*lastCashOutData, "nextCashoutAvailableAt")) : std::nullopt;
    if (!millis) {
        Log().LogWarning("SendNotification: the last cash out names no next cash out time");
        return;
    }
    Notifications::NotificationHandler::Instance()->SendNotification(
        Notifications::NotificationHandler::NotificationId::CashOutAvailable, LocalTimeOf(*millis));
}

void CashOut::SetCashOutProcessingUI() { Track(SetCashOutProcessingUIAsync(), "CashOut.SetCashOutProcessingUI"); }

rt::BoundTask<void> CashOut::SetCashOutProcessingUIAsync() {
    auto update = UpdateCashoutConfig();
    co_await update;
    WriteProcessingTexts();
}

// --- acknowledgement, back and reset ------------------------------------------------------------------

namespace {

// Runs to its end after the view has gone: the acknowledgement must reach the backend.
rt::Task<void> NotifyCashOutComplete(engine::Ref<FirebaseScripts::FirebaseManager> manager, std::string cashoutId) {
    // Manager and id are taken by value, so they live in the coroutine and not in the view. The
    // dashboard is refreshed after the reply, also after a failed one or without a manager.
    if (manager) {
        auto call = manager->CallHttpsFunctionAsync(CashOut::CashOutNotifyFunc, CashOut::Json{{"cashoutId", cashoutId}});
        auto reply = co_await rt::Settle(call);
        if (!reply) Log().Log(reply.Failure(), "NotifyCashOutComplete");
    }
    if (auto* dashboard = Dashboard::DashboardManager::Instance()) dashboard->RefreshUI();
}

} // namespace

void CashOut::OnCashOutCompleteButtonPressed() {
    OnTooSoon->Raise();
    rt::Forget(NotifyCashOutComplete(firebaseManager, lastCashOut ? lastCashOut->CashOutID : std::string()),
               "CashOut.NotifyCashOutComplete");
    if (firebaseManager)
        rt::Forget(firebaseManager->CallHttpsFunctionAsync(CashOutNotifyFunc), "CashOut.NotifyCashOutComplete");
}

void CashOut::OnBackButtonPressed() {
    PlayClick();
    // Stops Update from touching the countdown while the view is leaving.
    IsComplete = true;
    ToggleLoading(true);
    if (UI)
        UI->ToDashboard();
    else
        platform::navigation::GameEventMessages::Send("dashboard");
}

void CashOut::Reset() { Track(ResetAsync(), "CashOut.Reset"); }

rt::BoundTask<void> CashOut::ResetAsync() {
    auto init = InitCashoutData();
    const bool loaded = co_await init;
    // InitCashoutData has already shown its alert, so the set-up is not run after it.
    if (!loaded) co_return;
    auto setup = SetupUIAsync();
    co_await setup;
}

} // namespace VantorSDK::Scripts::Cashout
