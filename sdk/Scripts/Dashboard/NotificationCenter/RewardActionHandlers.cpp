/*
 * Carries out two actions, activating a multiplier and redeeming a points gift, each started by a
 * deep link or by a page's message. Both entry points extract the id and go on to one shared
 * coroutine, which opens a window, calls the backend and hands the reply to HandleResponse. That
 * either completes the window or shows an alert whose button closes it. Exceptions are caught with
 * Settle and end in an alert too, and the coroutine finishes once the window is gone. The gift
 * also compares the balance before and after, and may reopen the notification center.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/RewardActionHandlers.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Config/BlockingOverlay.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/ActivateMultiplierWindow.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/RedeemVantorPointGiftWindow.h"

#include <charconv>
#include <cstdlib>

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

namespace {

using Data::UserDataManager;
using FirebaseScripts::FirebaseManager;
using Popups::ActivateMultiplierWindow;
using Popups::Alert;
using Popups::RedeemVantorPointGiftWindow;
using MultiplierCode = ActivateMultiplierHandler::ServerResponseCode;
using GiftCode = RedeemVantorPointGiftHandler::ServerResponseCode;

Logging::LogPrefixer& MultiplierLog() { return Logging::LogPrefixer::Get<ActivateMultiplierHandler>(); }
Logging::LogPrefixer& GiftLog() { return Logging::LogPrefixer::Get<RedeemVantorPointGiftHandler>(); }

// A link's text for the log, without the query values, since the id travels among them.
std::string Shown(const DeepLinking::DeepLinkInfo& link) { return Logging::LogRedaction::WithoutQueryValues(link.ToString()); }

// The alert of a refused code: "Error", the message, and "Okay" that runs the window's dismissal.
void ShowRefusal(const char* message, std::function<void()> dismiss) {
    auto alert = std::make_shared<Alert>("Error", message, true);
    alert->SetPositiveButton("Okay", std::move(dismiss), true);
    alert->Show();
}

// The result may run long after the call, when the user presses the alert's button. It therefore
// holds a Ref and does nothing if the window is gone by then.
std::function<void()> DismissMultiplier(engine::Ref<ActivateMultiplierWindow> window) {
    return [window] {
        if (window) window->OnDismissAnimationEvent();
    };
}

// The gift's counterpart. Closing the window here is also what lets WhileShown, and with it
// RedeemGift, come to an end after a refusal.
std::function<void()> CloseGift(engine::Ref<RedeemVantorPointGiftWindow> window) {
    return [window] {
        if (window) window->CloseAndDestroy();
    };
}

// Gives an empty Ref when nothing was instantiated or the object has no TWindow. The actions still
// run in that case: the later uses of the window test the Ref first, and WhileShown returns at
// once.
template <class TWindow>
engine::Ref<TWindow> MakeWindow(const engine::Prefab& windowTemplate) {
    engine::GameObject* made = engine::Object::Instantiate(windowTemplate);
    return engine::Ref<TWindow>(made ? made->GetComponent<TWindow>() : nullptr);
}

// Frames until the player is done with the window.
template <class TWindow>
rt::Task<> WhileShown(engine::Ref<TWindow> window) {
    // Tested anew after every frame, as the window can be destroyed or merely deactivated between
    // two frames; either one ends the wait. The Ref is tested first because a destroyed window
    // must not be asked for its game object.
    while (window && window->gameObject()->activeInHierarchy()) {
        auto frame = rt::NextFrame();
        co_await frame;
    }
}

// The page's id: a JSON text only.
std::optional<std::string> TextArgument(const nlohmann::ordered_json& message, const char* key) {
    // A number such as 42 is refused, not converted. A message that is no JSON object gives none
    // as well, because find then returns end().
    auto entry = message.find(key);
    if (entry == message.end() || !entry->is_string()) return std::nullopt;
    return entry->get<std::string>();
}

// A link's id parameter; none when it is absent or empty.
std::optional<std::string> LinkId(const DeepLinking::DeepLinkInfo& link, const char* key) {
    std::string id;
    if (!link.TryGetValue(key, id) || id.empty()) return std::nullopt;
    return id;
}

// Null when there are no args or they are of another kind, which the actions read as not having
// come through the notification center.
NotificationCenterManager* CenterOf(const std::shared_ptr<rt::EventArgs>& args) {
    auto nc = std::dynamic_pointer_cast<NotificationCenterManager::NotificationCenterArgs>(args);
    return nc ? nc->NotificationCenter() : nullptr;
}

// The action runs to its end; it counts as handled.
rt::Task<bool> Handled(rt::Task<> action) {
    // The result says that the command was dealt with, not that the server agreed: a refused code
    // also gives true.
    co_await action;
    co_return true;
}

// Wrong arguments are logged and still count as handled.
rt::Task<bool> Invalid(const Logging::LogPrefixer& log, const DeepLinking::DeepLinkInfo& link) {
    log.LogError(rt::Format("deep link '{0}' is not valid for this command", Shown(link)));
    return rt::FromResult(true);
}

rt::Task<bool> Missing(const Logging::LogPrefixer& log, const char* line) {
    log.LogError(line);
    return rt::FromResult(true);
}

// Asks whether the manager exists before calling Instance(), so callers get null, and must test
// for it, when there is none.
UserDataManager* Users() { return UserDataManager::IsCreated() ? UserDataManager::Instance() : nullptr; }

// Turns a missing manager into an exception, so callers can use the result without a null test.
// The exception reaches the Settle in ActivateMultiplier or RedeemGift and ends in the general
// alert.
rt::Task<FirebaseManager*> Backend() {
    auto ready = FirebaseManager::WaitForReadyAsync(false);
    FirebaseManager* manager = co_await ready;
    if (!manager) throw rt::InvalidOperationException("the backend connection is gone");
    co_return manager;
}

} // namespace

// --- the multiplier ------------------------------------------------------------------------------

ActivateMultiplierHandler::MultiplierActivationResult
ActivateMultiplierHandler::ActivateMultiplierResponse::ParseResultFrom(const Json& data) const {
    // Accepts a JSON number or a text that is a number from start to end. "1.5" gives 1.5, while
    // "1.5x" stops the parser before the end of the text and leaves the default, as do a missing
    // key and any other JSON type. from_chars ignores the locale, so the decimal sign is a point
    // everywhere.
    MultiplierActivationResult result;
    auto value = data.find("multiplierValue");
    if (value == data.end()) return result;
    if (value->is_number()) {
        result.Multiplier = value->get<float>();
    } else if (value->is_string()) {
        const std::string text = value->get<std::string>();
        float parsed = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (ec == std::errc() && end == text.data() + text.size()) result.Multiplier = parsed;
    }
    return result;
}

void ActivateMultiplierHandler::Deserialize(const nlohmann::json& data) { windowTemplate = Config::ReadTemplate(data, "windowTemplate"); }

rt::Task<bool> ActivateMultiplierHandler::HandleAction(DeepLinking::DeepLinkInfo link, Args args) {
    std::optional<std::string> id = LinkId(link, kMULTIPLIER_KEY);
    if (!id) return Invalid(MultiplierLog(), link);
    return Handled(ActivateMultiplier(*id, CenterOf(args)));
}

rt::Task<bool> ActivateMultiplierHandler::HandleAction(std::string, Json message, ArgsPtr args) {
    std::optional<std::string> id = TextArgument(message, kMULTIPLIER_KEY);
    if (!id) return Missing(MultiplierLog(), "missing valid multiplierId key");
    return Handled(ActivateMultiplier(*id, args ? args->NotificationCenter() : nullptr));
}

namespace {

// Steps 3 and 4 of an activation: the close and the call together, then the reply.
rt::Task<> Activate(std::string multiplierId, engine::Ref<NotificationCenterManager> nc,
                    engine::Ref<ActivateMultiplierWindow> window) {
    // Starts as a finished task, so the wait further down works whether or not there was a center
    // to close.
    rt::Task<> closing = rt::CompletedTask();
    if (nc && nc->IsNotificationCenterVisible()) closing = nc->Close();
    auto backend = Backend();
    FirebaseManager* manager = co_await backend;
    using Handler = ActivateMultiplierHandler;
    nlohmann::ordered_json request{{Handler::kMULTIPLIER_KEY, multiplierId}};
    auto call = manager->CallHttpsFunctionAsync<Handler::ActivateMultiplierResponse, Handler::MultiplierActivationResult,
                                                Handler::ServerResponseCode>(Handler::kACTIVATE_MULTIPLIER_FUNC, request);
    // Awaited only after the call was made, so the two overlap, yet the reply is not handled
    // before the center has closed. Settle keeps a failed close from aborting the activation.
    auto closed = co_await rt::Settle(closing);
    (void)closed;
    Handler::Response response = co_await call;
    auto handling = Handler::HandleResponse(response, window);
    co_await handling;
}

} // namespace

// The window is made before the call, so it is there while the server works. The center is wrapped
// in a Ref because it could be destroyed during the waits.
rt::Task<> ActivateMultiplierHandler::ActivateMultiplier(std::string multiplierId, NotificationCenterManager* nc) {
    MultiplierLog().Log("attempting to activate multiplier with '" + multiplierId + "'");
    engine::Ref<ActivateMultiplierWindow> window = MakeWindow<ActivateMultiplierWindow>(windowTemplate);
    auto activation = Activate(multiplierId, engine::Ref<NotificationCenterManager>(nc), window);
    // Settle turns an exception into a value. Without it a failure would leave this coroutine at
    // once, with no alert and the window still open.
    auto settled = co_await rt::Settle(activation);
    if (std::exception_ptr failure = settled.Failure()) {
        MultiplierLog().Log(failure, "ActivateMultiplier");
        Alert::SomethingWentWrong(DismissMultiplier(window))->Show();
    }
    // Reached after success and failure alike. After a failure it is the alert's button that
    // dismisses the window and so ends this wait.
    auto shown = WhileShown(window);
    co_await shown;
}

// The response must not be null, as it is read at once. The window may be empty or vanish during
// the waits, hence the test before each use.
rt::Task<> ActivateMultiplierHandler::HandleResponse(Response response, engine::Ref<ActivateMultiplierWindow> window) {
    switch (response->ResponseCode()) {
    case MultiplierCode::Activated: {
        Logging::ULog::LogEvent("dl_activated_multiplier", "source", std::string("msgcenter"));
        UserDataManager* users = Users();
        if (users && users->IsSignedIn()) {
            auto idTask = users->GetUserId();
            std::optional<std::string> userId = co_await idTask;
            // For a signed-in user the configuration is fetched anew, and its multiplier is shown
            // instead of the one in the reply: if the reply says 2 and the configuration 3, the
            // window shows 3. Without a configuration it shows 1.
            auto refresh = users->GetUserRewardConfig(true);
            UserDataManager::UserRewardConfigPtr config = co_await refresh;
            const float multiplier = config ? config->Multiplier : 1.0f;
            if (window) window->SetMultiplier(multiplier);
            MultiplierLog().Log(Data::Model::UserRewardConfig::GetFormattedMultiplier(multiplier) + "x multiplier activated for " +
                                userId.value_or(""));
        } else {
            // With no signed-in user there is no configuration to ask, so the value parsed from
            // the reply is used.
            if (window) window->SetMultiplier(response->Result().Multiplier);
            MultiplierLog().Log("multiplier successfully activated");
        }
        // Comes after SetMultiplier on both paths, so the window has its number before it is told
        // that the activation is complete.
        if (window) window->SetActivationComplete();
        co_return;
    }
    case MultiplierCode::Expired:
        MultiplierLog().LogError("couldn't activate multiplier: expired");
        ShowRefusal("This multiplier has expired!", DismissMultiplier(window));
        co_return;
    case MultiplierCode::AlreadyActivated:
        MultiplierLog().LogError("couldn't activate multiplier: already activated");
        ShowRefusal("This multiplier has already been activated!", DismissMultiplier(window));
        co_return;
    default: break;
    }
    // Codes without a case of their own end here; logging the code's name tells them apart, as the
    // user sees one general alert for all of them.
    MultiplierLog().LogError(rt::Format("couldn't activate multiplier: result '{0}' not handled", rt::EnumToString(response->ResponseCode())));
    Alert::SomethingWentWrong(DismissMultiplier(window))->Show();
}

// --- the gift ------------------------------------------------------------------------------------

RedeemVantorPointGiftHandler::RedeemGiftResult RedeemVantorPointGiftHandler::RedeemGiftResponse::ParseResultFrom(const Json& data) const {
    RedeemGiftResult result;
    result.PointsRedeemed = Data::Model::WireConvert::Int(data, "vantorPoints");
    // Set only when the server sends it. Otherwise it stays empty, and the window falls back on
    // its default stream duration.
    if (data.contains("duration")) result.Duration = Data::Model::WireConvert::Float(data, "duration");
    return result;
}

void RedeemVantorPointGiftHandler::Deserialize(const nlohmann::json& data) { windowTemplate = Config::ReadTemplate(data, "windowTemplate"); }

rt::Task<bool> RedeemVantorPointGiftHandler::HandleAction(DeepLinking::DeepLinkInfo link, Args args) {
    std::optional<std::string> id = LinkId(link, kGIFT_KEY);
    if (!id) return Invalid(GiftLog(), link);
    return Handled(RedeemGift(*id, CenterOf(args)));
}

rt::Task<bool> RedeemVantorPointGiftHandler::HandleAction(std::string, Json message, ArgsPtr args) {
    std::optional<std::string> id = TextArgument(message, kGIFT_KEY);
    if (!id) return Missing(GiftLog(), "missing valid giftId key");
    return Handled(RedeemGift(*id, args ? args->NotificationCenter() : nullptr));
}

// Reads the balance, redeems, then reads the balance again. The order matters because the window
// shows the difference: 500 before and 750 after give "+250", whereas a first reading taken after
// the call would already include the gift. Returns whether the server accepted the gift, and
// throws when a manager is missing.
rt::Task<bool> RedeemVantorPointGiftHandler::Redeem(std::string giftId, engine::Ref<RedeemVantorPointGiftWindow> window) {
    UserDataManager* users = Users();
    if (!users) throw rt::InvalidOperationException("there is no user data manager");
    auto previousFetch = users->GetUserRewardConfig(false);
    UserDataManager::UserRewardConfigPtr previous = co_await previousFetch;
    Response response;
    // The rehearsal exists only outside the production configuration; there "test" is an ordinary id.
    if (giftId == kTEST_GIFT_ID && engine::Application::isDebugBuild()) {
        engine::Console::LogError("faking redeem for testing");
        // Stands in for the server's reply, so the steps below run as they would for a real gift;
        // the type is recognised again in HandleResponse.
        response = std::make_shared<SuccessResponse>();
        auto pause = rt::Delay(kFAKE_DELAY_MS);
        co_await pause;
    } else {
        auto backend = Backend();
        FirebaseManager* manager = co_await backend;
        nlohmann::ordered_json request{{kGIFT_KEY, giftId}};
        auto call = manager->CallHttpsFunctionAsync<RedeemGiftResponse, RedeemGiftResult, ServerResponseCode>(kREDEEM_GIFT_FUNC, request);
        response = co_await call;
    }
    // Stays null after a refusal, since the balance has not changed and the refusal alerts do not
    // need it.
    UserDataManager::UserRewardConfigPtr updated;
    if (response->Success()) {
        auto refresh = users->GetUserRewardConfig(true);
        updated = co_await refresh;
    }
    // Each balance stays empty when its configuration could not be had. Empty is not the same as
    // 0: the window then shows its log-in text, not a difference.
    std::optional<std::int32_t> before, after;
    if (previous) before = previous->VantorPoints;
    if (updated) after = updated->VantorPoints;
    HandleResponse(response, window, before, after);
    co_return response->Success();
}

rt::Task<> RedeemVantorPointGiftHandler::RedeemGift(std::string giftId, NotificationCenterManager* nc) {
    // The Ref tells after a wait whether the center still exists. The bare pointer serves below
    // only to tell whether there was one at the start, and is not dereferenced after the waits.
    engine::Ref<NotificationCenterManager> center(nc);
    bool shouldReopen = false;
    rt::Task<> closing = rt::CompletedTask();
    if (center) {
        // Must be read before Close, which would change the answer.
        shouldReopen = center->IsNotificationCenterVisible();
        closing = center->Close();
    }
    GiftLog().Log("attempting to redeem gift with '" + giftId + "'");
    engine::Ref<RedeemVantorPointGiftWindow> window = MakeWindow<RedeemVantorPointGiftWindow>(windowTemplate);
    auto redemption = Redeem(giftId, window);
    auto settled = co_await rt::Settle(redemption);
    if (std::exception_ptr failure = settled.Failure()) {
        GiftLog().Log(failure, "RedeemGift");
        Alert::SomethingWentWrong(CloseGift(window))->Show();
    } else {
        // Reopens only if the center was visible and the gift was not accepted. Visible and
        // refused gives true; visible and accepted gives false. After an exception the value stays
        // as it was, so a visible center comes back then too.
        shouldReopen = shouldReopen && !settled.Value();
    }
    // The center must not return while the window or its alert is still in use, so the wait comes
    // before the decision.
    auto shown = WhileShown(window);
    co_await shown;
    if (!nc) {
        GiftLog().LogVerbose("redemption wasn't through nc");
        co_return;
    }
    // Also taken when the center was hidden at the start or has been destroyed since.
    if (!shouldReopen || !center) {
        GiftLog().LogVerbose("redemption was successful, don't reopen nc");
        co_return;
    }
    GiftLog().LogVerbose("reopening nc");
    // The close begun at the top may still be running; reopening before it ends would set the two
    // against each other. Its failure is ignored, as the center is to be opened anyway.
    auto closed = co_await rt::Settle(closing);
    (void)closed;
    // Tested once more because the center may have been destroyed during the wait just above.
    if (center) center->OnNotificationCenterButtonPressed();
}

void RedeemVantorPointGiftHandler::HandleResponse(Response response, engine::Ref<RedeemVantorPointGiftWindow> window,
                                                  std::optional<std::int32_t> previousPoints,
                                                  std::optional<std::int32_t> newPoints) {
    switch (response->ResponseCode()) {
    case GiftCode::Redeemed: {
        Logging::ULog::LogEvent("redeemed_vantor_pts_gift", {});
        std::optional<std::int32_t> shown = newPoints;
        // A rehearsal adds nothing to the real balance, so the new one is made up: the previous
        // balance plus kFAKE_POINTS, which the window shows as "+" and that number. If the
        // previous balance is unknown the window shows its log-in text whatever is passed here.
        if (dynamic_cast<const SuccessResponse*>(response.get()))
            shown = previousPoints ? *previousPoints + kFAKE_POINTS : 2 * kFAKE_POINTS;
        if (window) window->SetComplete(previousPoints, shown, response->Result().Duration);
        return;
    }
    case GiftCode::Expired:
    case GiftCode::AlreadyRedeemed:
        GiftLog().LogError(rt::Format("failed to redeem vantor gift: {0}", rt::EnumToString(response->ResponseCode())));
        // Both refusals share the log line and differ only in the message; the button closes the
        // window, which lets RedeemGift go on.
        ShowRefusal(response->ResponseCode() == GiftCode::Expired ? "Your gift has expired!" : "You have already redeemed this gift",
                    CloseGift(window));
        return;
    }
    // The cases above all return, so only other codes arrive here.
    GiftLog().LogError(rt::Format("unrecognized response: {0}", rt::EnumToString(response->ResponseCode())));
    Alert::SomethingWentWrong(CloseGift(window))->Show();
}

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter
