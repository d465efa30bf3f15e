/*
 * Shows the messages of the user reward configuration as pop-ups in the message center, one after
 * another. A check starts when the loading screen leaves or when another class asks for one; it
 * copies the messages, opens each usable one and waits for the player to close it before going on.
 * An open is a race between the page load, a timeout and the message center being closed, and only
 * a page that wins is shown. _popUpDisplayed covers a whole check, _isOpeningPopupMessage a single
 * open, and both are cleared after failures too. The manager can be destroyed during any wait, so
 * it is held in a Ref and tested again afterwards.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterPopups.h"

#include "engine/Console.h"
#include "runtime/Exceptions.h"
#include "runtime/Json.h"
#include "runtime/TaskForget.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterConfig.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/General/LoadingScreenEvents.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"

#include <fmt/format.h>

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

namespace {

const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<NotificationCenterPopups>(); }

bool SignedIn() { return Data::UserDataManager::IsCreated() && Data::UserDataManager::Instance()->IsSignedIn(); }

// "mid" is a number, or text holding one; anything else (or out of range) reads as 0, which is skipped.
std::int32_t MessageIdOf(const nlohmann::ordered_json& entry) {
    // 42 and "42" both give 42. Text is parsed as JSON and must be an integer, so "42.0" and "abc"
    // give 0, as does a missing "mid".
    auto mid = entry.find("mid");
    if (mid == entry.end()) return 0;
    if (mid->is_number()) {
        auto id = mid->is_number_float() ? rt::IntegerFromDouble<std::int32_t>(mid->get<double>())
                                         : rt::JsonInteger<std::int32_t>(*mid);
        return id.value_or(0);
    }
    if (mid->is_string()) {
        auto parsed = rt::ParseJson(mid->get<std::string>());
        if (parsed && parsed->is_number_integer()) return rt::JsonInteger<std::int32_t>(*parsed).value_or(0);
    }
    return 0;
}

// The configuration asset (loaded on demand) and the message center it gives.
rt::Task<NotificationCenterManager*> ObtainNotificationCenter() {
    auto retrieve = NotificationCenterConfig::RetrieveAsync();
    auto* config = co_await retrieve;
    // Thrown to whoever awaits the task; the check and the single open both catch it and log it.
    if (!config) throw rt::InvalidOperationException("no notification center configuration");
    co_return config->GetOrCreateNotificationCenter();
}

} // namespace

void NotificationCenterPopups::Awake() {
    Singleton<NotificationCenterPopups>::Awake();
    // A duplicate stops here and adds no handler of its own to AllPopUpsClosed.
    if (IsDuplicate()) return;
    AllPopUpsClosed += rt::Delegate<>::Static<&NotificationCenterPopups::EmptyHandler>();
}

void NotificationCenterPopups::OnEnable() {
    *Loading::LoadingScreenEvents::OnLoadingScreenTransitionOut +=
        rt::Delegate<bool>::Member<&NotificationCenterPopups::OnLoadingScreenTransitionOut>(this);
}

void NotificationCenterPopups::OnDisable() {
    *Loading::LoadingScreenEvents::OnLoadingScreenTransitionOut -=
        rt::Delegate<bool>::Member<&NotificationCenterPopups::OnLoadingScreenTransitionOut>(this);
}

void NotificationCenterPopups::OnLoadingScreenTransitionOut(bool) {
    // Read before _readyToPopUp turns true: if a push notification had named a message by then,
    // the general check is left out.
    const bool pushNamedAMessage = *PushNotificationPopupAvailable;
    *_readyToPopUp = true;
    if (!pushNamedAMessage && Loading::SceneChecker::IsInDashboard() && SignedIn()) CheckForMessages(false);
}

void NotificationCenterPopups::BeginShowingPopUps() { _popUpDisplayed = true; }

void NotificationCenterPopups::EndShowingPopUps(bool invokeEvent) {
    // Cleared before the event is raised, so a listener already sees that no pop-up is displayed.
    _popUpDisplayed = false;
    if (invokeEvent) AllPopUpsClosed.Raise();
}

// --- the check -----------------------------------------------------------------------------------------

void NotificationCenterPopups::CheckForMessages(bool invokeEvent) {
    if (!Data::UserDataManager::IsCreated()) return;
    auto config = Data::UserDataManager::Instance()->UserRewardConfig;
    // Returning before BeginShowingPopUps means that AllPopUpsClosed is not raised when there is
    // nothing to check, even if invokeEvent is true.
    if (!config || !config->HasPopupMessages()) return;
    // A copy of its own, because the check runs over many frames and the configuration may be
    // replaced meanwhile.
    nlohmann::ordered_json messages = *config->PopupMessages();
    engine::Console::Log("NotificationCenterPopups.cs: CheckForMessages()");
    BeginShowingPopUps();
    pending = RunCheck(std::move(messages), invokeEvent);
    rt::Forget(pending, "NotificationCenterPopups.CheckForMessages");
}

// Goes through the messages in their stored order. EndShowingPopUps stands after the try block, so
// the BeginShowingPopUps made by the caller is matched even when the check fails.
rt::BoundTask<> NotificationCenterPopups::RunCheck(nlohmann::ordered_json messages, bool invokeEvent) {
    std::exception_ptr failure;
    try {
        auto obtain = ObtainNotificationCenter();
        auto* obtained = co_await obtain;
        engine::Ref<NotificationCenterManager> nc(obtained);
        for (const auto& [key, entry] : messages.items()) {
            if (!entry.is_object()) {
                Log().LogWarning("skipped the popup entry '" + key + "': not a map");
                continue;
            }
            auto type = entry.find("type");
            // A missing or null type is allowed and becomes empty text; a number or an object
            // makes the entry be skipped.
            if (type != entry.end() && !type->is_string() && !type->is_null()) {
                Log().LogWarning("skipped the popup entry '" + key + "': its type is not text");
                continue;
            }
            PopUpMessage message{MessageIdOf(entry), type != entry.end() && type->is_string() ? type->get<std::string>() : ""};
            // Stricter than OpenPopUpMessageAsync, which refuses only negative ids: here 0 stands
            // for an unreadable "mid". Once the manager is gone, the remaining entries are passed
            // over.
            if (message.MessageId <= 0 || !nc) continue;
            auto open = OpenPopUpMessageAsync(message);
            bool shown = co_await open;
            if (shown && nc) {
                auto close = WaitForPopupClose(nc.Get(), false, false);
                // Settled and not awaited directly, so that a wait that fails, for instance
                // because the manager was destroyed, does not throw out of the loop.
                co_await rt::Settle(close);
            }
            // One frame passes before the next entry, whether or not this one was shown.
            auto nextFrame = rt::NextFrame();
            co_await nextFrame;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) Log().Log(failure, "NotificationCenterPopups:check");
    EndShowingPopUps(invokeEvent);
}

// --- one pop-up ----------------------------------------------------------------------------------------

void NotificationCenterPopups::OpenPopUpMessage(PopUpMessage message) {
    rt::Forget(OpenPopUpMessageAsync(std::move(message)), "NotificationCenterPopups.OpenPopUpMessage");
}

// Gives true only if the page was loaded in time and its command was executed. A call made while
// another open is in progress returns false at once and is not queued.
rt::BoundTask<bool> NotificationCenterPopups::OpenPopUpMessageAsync(PopUpMessage message) {
    if (!SignedIn() || _isOpeningPopupMessage) co_return false;
    if (message.MessageId < 0) {
        Log().LogError("NotificationCenterPopups.cs: popup message id '" + std::to_string(message.MessageId) + "' is invalid");
        co_return false;
    }
    _isOpeningPopupMessage = true;
    bool shown = false;
    std::exception_ptr failure;
    try {
        auto obtain = ObtainNotificationCenter();
        auto* obtained = co_await obtain;
        engine::Ref<NotificationCenterManager> nc(obtained);
        // Shared with the delegate, so the flag does not depend on the coroutine's frame being
        // alive when Closed is raised.
        auto closedWhileBusy = std::make_shared<bool>(false);
        engine::Ref<NotificationCenterPopups> self(this);
        // Subscribed before the open starts, so that a close during the load is noticed as well.
        rt::Subscription onClosed = nc->Closed.Subscribe(rt::Delegate<>(
            [closedWhileBusy, self] {
                *closedWhileBusy = true;
                if (self) self->_isOpeningPopupMessage = false;
            },
            "NotificationCenterPopups.OpenPopUpMessage.closed"));
        engine::Console::Log(fmt::format("NotificationCenterPopups.cs: popup message found with id {0}", message.MessageId));
        const std::string id = std::to_string(message.MessageId);
        // For id 42 the page is asked for under "popup/42", with the id also in the query, at 0.8
        // of the normal size and without the header.
        auto prepare = nc->OpenWithoutAnimation(
            NotificationCenterManager::QueryParameters{
                {"action", "ncPopupDeepLink"}, {"mid", id}, {"popupSeen", "true"}, {"type", message.MessageType}},
            id, 0.8f, false, "popup");
        rt::CancellationTokenSource timer;
        auto timeout = rt::Delay(kNC_POPUP_MESSAGE_TIMEOUT_MS, timer.Token());
        auto first = co_await rt::WhenAny(rt::Task<>(prepare), timeout);
        // Without this the delay would go on running after the page has already won the race.
        timer.Cancel();
        // Ends before the timeout branch below calls Close, so that this close is not taken for
        // the player's.
        onClosed.Reset();
        // Tested first, because an open that was closed early may also count as completed and must
        // not be shown.
        if (*closedWhileBusy || !nc) {
            // The player closed it meanwhile (or the open failed and closed it): nothing to show.
        } else if (prepare.IsCompleted()) {
            Log().Log("NotificationCenterPopups.cs: popup message opened");
            // The task is already complete, so this does not wait; it fetches the command, or
            // throws the open's failure into the catch below.
            auto command = co_await prepare;
            command->Execute();
            shown = true;
        } else {
            Log().LogWarning("NotificationCenterPopups.cs: popup message timed out");
            // Not shown, and nobody would close it: the message center goes, its load with it, before
            // the next pop-up may open it again.
            auto close = nc->Close();
            auto closed = co_await rt::Settle(close);
            closed.ThrowIfFailed();
        }
        (void)first;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) Log().Log(failure, "NotificationCenterPopups:popup");
    // Reached after a failure as well; left set, the flag would make later pop-ups be refused.
    _isOpeningPopupMessage = false;
    co_return shown;
}

// Completes when the message center raises Closed, and fails if the manager is destroyed first.
// The normal frame is restored on close; checkForMessages and unpauseGame choose what else
// follows.
rt::Task<> NotificationCenterPopups::WaitForPopupClose(NotificationCenterManager* nc, bool checkForMessages, bool unpauseGame) {
    Log().Log("NotificationCenterPopups.cs: WaitForPopupClose()");
    if (!nc) co_return;
    struct Wait {
        rt::TaskCompletionSource<> closed;
        rt::Subscription subscription;
    };
    auto wait = std::make_shared<Wait>();
    engine::Ref<NotificationCenterManager> manager(nc);
    // The delegate holds only a weak pointer. Wait owns the subscription and with it the delegate,
    // so a strong one would form a cycle that keeps both alive.
    std::weak_ptr<Wait> weak = wait;
    wait->subscription = nc->Closed.Subscribe(rt::Delegate<>(
        [weak, manager, checkForMessages, unpauseGame] {
            auto state = weak.lock();
            if (!state) return;
            state->closed.TrySetResult();
            if (manager) manager->ConfigureUI({1, 1, 1}, true, false);
            // One close is enough: a later open and close of the message center must not run this
            // again.
            state->subscription.Reset();
            auto* game = Game::PlatformGameManager::Instance();
            // Only a paused game is resumed; a game in another state is left as it is.
            if (unpauseGame && game && game->GameStatus() == Game::PlatformGameState::Pause) game->GamePlaying();
            if (checkForMessages && NotificationCenterPopups::IsCreated()) NotificationCenterPopups::Instance()->CheckForMessages(false);
        },
        "NotificationCenterPopups.WaitForPopupClose.closed"));
    // A destroyed manager may never raise Closed, so its destruction token ends the wait too.
    auto closed = rt::Until(wait->closed.Task(), nc->destroyCancellationToken());
    auto ended = co_await rt::Settle(closed);
    // Needed when the wait ended through the token, where the delegate never ran and did not
    // remove itself.
    wait->subscription.Reset();
    ended.ThrowIfFailed();
}

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter
