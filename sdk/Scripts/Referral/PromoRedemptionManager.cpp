/*
 * Redeems a promo code for the player: the text goes to the backend, the reply is parsed into a
 * response code and optional texts, and one alert reports the outcome. SubmitPromoCode starts
 * Redeem, which awaits ResolveAsync and then a reward refresh before it picks the alert.
 * Initialize must have stored _auth first; until then a submit counts as signed out. The loading
 * screen goes up at the start of Redeem and, once an alert shows, comes down in Close, which the
 * alert's Okay runs. The static methods need no form, so other redemption code can share them.
 */
#include "sdk/Scripts/Referral/PromoRedemptionManager.h"

#include "SharedSDK/Scripts/Utility/UrlGuard.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "platform/backend/FirebaseAuth.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/TaskForget.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "sdk/Scripts/General/Alert.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Referral {

using Code = PromoRedemptionManager::PromoResponseCode;
using FirebaseScripts::FirebaseManager;
using SharedSDK::Scripts::Utility::UrlGuard;

namespace {
const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get("PromoRedemptionManager"); }
} // namespace

// --- the typed reply ------------------------------------------------------------------------------

PromoRedemptionManager::PromoResponse::PromoResponse() {
    // Unknown has no server text here; ErrorText uses it as the fallback entry. A server text
    // outside this table, such as "MAYBE", ends in the generic redemption error. A new code needs
    // a line here, an enum value and a name in RT_ENUM_NAMES.
    AddResponseMapping("SELF_REFER", Code::SelfRefer);
    AddResponseMapping("REFERRAL_NOT_FOUND", Code::ReferralNotFound);
    AddResponseMapping("ALREADY_ACTIVATED", Code::AlreadyActivated);
    AddResponseMapping("ALREADY_REFERRED", Code::AlreadyReferred);
    AddResponseMapping("UNKNOWN_ERROR", Code::UnknownError);
    AddResponseMapping("DEADLINE_EXCEEDED", Code::DeadlineExceeded);
    AddResponseMapping("SUCCESS", Code::Success);
    AddResponseMapping("DISCORD_VERIFICATION_SUCCESS", Code::DiscordVerificationSuccess);
    AddResponseMapping("DISCORD_ID_NOT_FOUND", Code::DiscordIDNotFound);
    AddResponseMapping("VANTOR_EMAIL_ALREADY_VERIFIED", Code::VantorEmailAlreadyVerified);
    AddResponseMapping("VANTOR_EMAIL_NOT_FOUND", Code::VantorEmailNotFound);
}

// Both codes open the success path: for these alone ResolveAsync reads the result, ActionOf
// returns a link and Redeem shows a success alert.
bool PromoRedemptionManager::PromoResponse::Success() const {
    return ResponseCode() == Code::Success || ResponseCode() == Code::DiscordVerificationSuccess;
}

PromoRedemptionManager::PromoResult PromoRedemptionManager::PromoResponse::ParseResultFrom(const Json& data) const {
    // An absent entry and a JSON null both give nullopt, while "" stays a present, empty text. A
    // number such as {"action": 5} throws, and the message names the key and the type but not the
    // value.
    auto text = [&](const char* key) -> std::optional<std::string> {
        auto entry = data.find(key);
        if (entry == data.end() || entry->is_null()) return std::nullopt;
        if (!entry->is_string())
            throw rt::InvalidCastException(std::string("Unable to cast a value of type '") + entry->type_name() +
                                           "' to a text: \"" + key + "\"");
        return entry->get<std::string>();
    };
    // Filled by position, so the order must follow the fields of PromoResult: Action, Code,
    // Message.
    return {text("action"), text("code"), text("message")};
}

std::string PromoRedemptionManager::ErrorText(Code code) {
    // The position in this table is the enum's number, so entries 0 to 7 must keep the order of
    // PromoResponseCode.
    static constexpr const char* kErrorTexts[] = {
        "You cannot refer yourself.",
        "Your redemption code was not redeemed successfully.",
        "This referral code was not found.",
        "This code has already been redeemed.",
        "You have already been referred.",
        "An unknown error occurred.",
        "This code has expired.",
        "Your Discord ID was not found.",
    };
    const auto index = static_cast<std::int32_t>(code);
    // The lower bound matters because the index is signed. VantorEmailNotFound is 9, fails the
    // upper bound and takes entry 1; a cast -1 fails the lower one and takes the same entry.
    return index >= 0 && index < 8 ? kErrorTexts[index] : kErrorTexts[static_cast<int>(Code::Unknown)];
}

rt::Task<PromoRedemptionManager::Response> PromoRedemptionManager::ResolveAsync(std::string code) {
    nlohmann::ordered_json request = {{"buid", code}};
    auto call = FirebaseManager::Instance()->CallHttpsFunctionAsync<PromoResponse, PromoResult, Code>(PROMO_REDEMPTION_FUNC,
                                                                                                      std::move(request));
    Response reply = co_await call;
    // A successful reply whose entries are of the wrong type fails as an unreadable one does.
    if (reply->Success()) (void)reply->Result();
    co_return reply;
}

std::string PromoRedemptionManager::ActionOf(const Response& reply) {
    // A null or refused reply yields no link, even if the refused one carries an "action". An
    // absent and an empty action look the same to callers, which test only for empty.
    if (!reply || !reply->Success()) return {};
    return reply->Result().Action.value_or(std::string());
}

// --- the form ---------------------------------------------------------------------------------------

void PromoRedemptionManager::Start() { rt::Forget(Initialize(), "PromoRedemptionManager.Initialize"); }

rt::BoundTask<void> PromoRedemptionManager::Initialize() {
    auto ready = FirebaseManager::WaitForReadyAsync(false);
    FirebaseManager* manager = co_await ready;
    // The wait can end during shutdown or without a manager. _auth then stays null, and IsSignedIn
    // keeps answering false.
    if (FirebaseManager::IsShuttingDown() || !manager) co_return;
    _firebaseManager = manager;
    _auth = manager->GetAuth();
}

void PromoRedemptionManager::OnEnable() {
    if (promoCodeInputField) promoCodeInputField->SetText("");
}

void PromoRedemptionManager::Update() {
    // Recomputed on each update instead of on a text event, so text set from code, as in OnEnable
    // and Close, is picked up too.
    if (submitButton && promoCodeInputField) submitButton->SetInteractable(!promoCodeInputField->text().empty());
}

bool PromoRedemptionManager::IsSignedIn() const { return _auth && _auth->CurrentUser() != nullptr; }

void PromoRedemptionManager::SubmitPromoCode(const std::string& code) {
    // The task is stored before it is let go, so a caller can still wait for this redemption
    // through pending.
    pending = Redeem(code);
    rt::Forget(pending, "PromoRedemptionManager.SubmitPromoCode");
}

// The code is taken by value because the coroutine outlives the call: a reference to
// SubmitPromoCode's default argument would dangle after the first suspension.
rt::BoundTask<void> PromoRedemptionManager::Redeem(std::string code) {
    if (loadingScreen) loadingScreen->SetActive(true);
    if (!IsSignedIn()) {
        // No alert is shown on this path, so no Okay will run Close; the screen has to come down
        // here.
        if (loadingScreen) loadingScreen->SetActive(false);
        co_return;
    }
    const std::string promoCode = !code.empty() ? code : promoCodeInputField ? promoCodeInputField->text() : std::string();
    auto call = ResolveAsync(promoCode);
    // Settle hands back the failure as a value instead of throwing, so a failed call and a failed
    // refresh can share the one error branch below.
    auto reply = co_await rt::Settle(call);
    std::exception_ptr failure = reply ? nullptr : reply.Failure();
    // Runs for every reply that could be read, refused codes included; a failed call skips it.
    if (!failure) {
        // The refreshed balance is in place before the outcome shows.
        auto refresh = Data::UserDataManager::Instance()->UpdateUserRewardConfig(true, nullptr);
        auto refreshed = co_await rt::Settle(refresh);
        if (!refreshed) failure = refreshed.Failure();
    }
    if (failure) {
        FailureAlert(kErrorWhileRedeeming);
        Log().LogError("error while redeeming a code: " + rt::ExceptionMessage(failure));
        // The loading screen stays up on purpose of the flow: Close takes it down when the alert's
        // Okay is pressed.
        co_return;
    }
    const Response& response = reply.Value();
    if (response->Success()) {
        if (response->ResponseCode() == Code::DiscordVerificationSuccess)
            DiscordResponseHandler(response, promoCode);
        else
            DefaultResponseHandler(response, promoCode);
        co_return;
    }
    FailureAlert(ErrorText(response->ResponseCode()));
    Log().Log("code not redeemed: " + rt::EnumToString(response->ResponseCode()));
}

void PromoRedemptionManager::FailureAlert(const std::string& message) {
    // The alert can outlast the form, so the handler holds a Ref and checks it before closing. The
    // empty action means no link opens after a failure.
    ShowOutcome("Error", message, {}, [self = engine::Ref<PromoRedemptionManager>(this)] {
        if (self) self->Close(false);
    }, "PromoRedemptionManager");
}

void PromoRedemptionManager::DefaultResponseHandler(const Response& reply, const std::string&) {
    SuccessAlert(reply, "Your code was redeemed successfully.");
}

void PromoRedemptionManager::DiscordResponseHandler(const Response& reply, const std::string&) {
    // Logged only without a link, because SuccessAlert writes its own line when there is one.
    if (ActionOf(reply).empty()) Log().Log("Discord verification code accepted");
    SuccessAlert(reply, "Your verification code was redeemed successfully.");
}

// The code itself is never logged; the link only with its query values masked.
void PromoRedemptionManager::SuccessAlert(const Response& reply, const char* message) {
    const std::string action = ActionOf(reply);
    if (!action.empty()) Log().Log("code redeemed with the action link " + Logging::LogRedaction::WithoutQueryValues(action));
    ShowOutcome("Success", message, action, [self = engine::Ref<PromoRedemptionManager>(this)] {
        if (self) self->Close(true);
    }, "PromoRedemptionManager");
}

void PromoRedemptionManager::ShowOutcome(const std::string& title, const std::string& message, const std::string& action,
                                         std::function<void()> onOkay, const std::string& owner) {
    auto alert = std::make_shared<Popups::Alert>(title, message, true);
    // The handler runs after this function has returned, so it owns copies of the action and the
    // owner name. The form is closed first, then the link opens.
    alert->SetPositiveButton("Okay", [onOkay = std::move(onOkay), action, owner] {
        if (onOkay) onOkay();
        if (!action.empty()) OpenAction(action, owner);
    }, true).Show();
}

void PromoRedemptionManager::OpenAction(const std::string& action, const std::string& owner) {
    const auto& log = Logging::LogPrefixer::Get(owner);
    const std::string shown = Logging::LogRedaction::WithoutQueryValues(action);
    // The link comes from the server's reply and is checked before it goes to the platform.
    // "javascript:alert(1)", for example, stops here and only the error line is written.
    if (!UrlGuard::IsWebAddress(action)) {
        log.LogError("refused to open the action link '" + shown + "': only web addresses are opened");
        return;
    }
    log.Log("opening the action link " + shown);
    engine::Application::OpenURL(action);
}

// Success passes true and empties the field; failure passes false, so the player can correct the
// code and submit again.
void PromoRedemptionManager::Close(bool clearField) {
    if (clearField && promoCodeInputField) promoCodeInputField->SetText("");
    if (loadingScreen) loadingScreen->SetActive(false);
}

} // namespace VantorSDK::Scripts::Referral
