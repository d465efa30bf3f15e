/*
 * Answers opened notifications: by doing nothing, by opening the message center or by listing the
 * payload in an alert. The long part is Open, a coroutine that covers the screen, waits for
 * Firebase, user data and the first load, starts the center's load, and then races it against a
 * timeout and a close. The outcome decides whether it shows the center and waits for its close, or
 * goes on without it. The code after the try then refreshes the rewards when the user data exists,
 * removes the overlay and answers true.
 */
#include "sdk/Scripts/PushActions/PushActionHandlers.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Resources.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Config/BlockingOverlay.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterConfig.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterPopups.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Loading/LoadingHandler.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/General/Alert.h"

#include <memory>

namespace VantorSDK::Scripts::Notifications {

using Dashboard::NotificationCenter::NotificationCenterConfig;
using Dashboard::NotificationCenter::NotificationCenterManager;
using Dashboard::NotificationCenter::NotificationCenterPopups;

namespace {
Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<OpenNotificationCenterHandler>(); }

// Can be called twice: Reset leaves the reference empty, so the call at the end of Open does
// nothing when the overlay went before the center opened.
void RemoveOverlay(engine::Ref<engine::GameObject>& overlay) {
    if (overlay) engine::Object::Destroy(overlay.Get());
    overlay.Reset();
}

// A paused game resumes; elsewhere the server pop-up check runs.
void GoOnWithoutTheCenter(bool inGame) {
    // Resumes from Pause alone, so a game that has moved to another state in the meantime is left
    // as it is.
    if (inGame) {
        auto* game = Game::PlatformGameManager::Instance();
        if (game && game->GameStatus() == Game::PlatformGameState::Pause) game->GamePlaying();
    } else if (!NotificationCenterPopups::IsShuttingDown()) {
        if (auto* popups = NotificationCenterPopups::Instance()) popups->CheckForMessages(false);
    }
}
} // namespace

rt::Task<bool> EmptyActionHandler::HandleAction(Config::NotificationEventData, Args) { return rt::FromResult(true); }

bool OpenNotificationCenterHandler::InGame() { return Loading::SceneChecker::IsInGameScene(); }

bool OpenNotificationCenterHandler::CanOpen() { return NotificationCenterPopups::CanPopUp() || InGame(); }

rt::Task<bool> OpenNotificationCenterHandler::HandleAction(Config::NotificationEventData data, Args) {
    return Open(std::move(data));
}

// A plain task: the chain is owed its answer and the refresh must run even when the asset goes.
rt::Task<bool> OpenNotificationCenterHandler::Open(Config::NotificationEventData data) {
    using FirebaseScripts::FirebaseManager;
    // Copied into the coroutine, so the query and mid can be read after the waits; an event
    // without data gives an empty map.
    const NotificationHandler::PayloadMap payload = data.Data ? data.Data->Payload() : NotificationHandler::PayloadMap{};
    engine::Ref<engine::GameObject> overlay;
    // Kept for later because co_await is not allowed inside a catch block, and the refresh after
    // it has to be awaited.
    std::exception_ptr failure;
    // Main thread only, so the mark needs no lock.
    auto closedWhileBusy = std::make_shared<bool>(false);
    rt::Subscription onClosed;
    try {
        rt::Task<Config::BlockingOverlay*> overlayAsset = Config::BlockingOverlay::RetrieveAsync();
        Config::BlockingOverlay* overlays = co_await overlayAsset;
        if (overlays) overlay = overlays->CreateBlockingOverlay(true);

        rt::Task<FirebaseManager*> ready = FirebaseManager::WaitForReadyAsync(true);
        co_await ready;
        if (!FirebaseManager::IsSignedIn()) {
            Log().Log("user is not signed in; nc not available");
        } else {
            // These waits step frame by frame with no limit of their own; the 15 seconds start
            // only once the center's load has begun.
            while (!Data::UserDataManager::IsCreated()) {
                rt::Task<> frame = rt::NextFrame();
                co_await frame;
            }
            while (!Loading::LoadingHandler::HasFinishedFirstLoad() || Loading::SceneChecker::IsLoading()) {
                rt::Task<> frame = rt::NextFrame();
                co_await frame;
            }
            rt::Task<NotificationCenterConfig*> configAsset = NotificationCenterConfig::RetrieveAsync();
            NotificationCenterConfig* config = co_await configAsset;
            if (!config) throw rt::InvalidOperationException("no message-center configuration");
            // Held by Ref, since the waits below span frames in which the center can be destroyed;
            // it is tested again before each use that follows a wait.
            engine::Ref<NotificationCenterManager> center(config->GetOrCreateNotificationCenter());
            // Listens from here on, so a close during the wait for CanOpen is seen as well as one
            // during the load.
            onClosed = center->Closed.Subscribe(rt::Delegate<>([closedWhileBusy] { *closedWhileBusy = true; }, "ClosedWhileBusy"));

            std::optional<std::string> mid;
            if (auto it = payload.find("mid"); it != payload.end()) {
                mid = it->second;
                *NotificationCenterPopups::PushNotificationPopupAvailable = true;
            }
            engine::Console::Log("OpenNotificationCenterHandler.cs: popup message found with id " + mid.value_or(""));
            while (!CanOpen()) {
                rt::Task<> frame = rt::NextFrame();
                co_await frame;
            }
            RemoveOverlay(overlay);
            if (!center) throw rt::InvalidOperationException("the message center was destroyed before it opened");

            // Read once, so the size, the header, the pause and the later resume agree even if the
            // scene changes while the center loads.
            const bool inGame = InGame();
            rt::Task<NotificationCenterManager::CommandPtr> preparing = center->OpenWithoutAnimation(
                NotificationCenterManager::QueryParameters(payload.begin(), payload.end()), mid, inGame ? 0.8f : 1.0f,
                !inGame, std::string("push"));
            if (inGame) {
                if (auto* game = Game::PlatformGameManager::Instance()) game->GamePause();
            }
            rt::TaskCompletionSource<> closedSignal;
            rt::Subscription onClosedSignal =
                center->Closed.Subscribe(rt::Delegate<>([closedSignal]() mutable { closedSignal.TrySetResult(); }, "ClosedSignal"));
            rt::Task<> timeout = rt::Delay(kOPEN_TIMEOUT_MS);
            // Ends at the first of three: 15000 ms gone, the load finished or failed, or the
            // center closed. Which one it was is read from the mark and the task below, not from
            // the result.
            rt::Task<rt::Task<>> first = rt::WhenAny(timeout, preparing, closedSignal.Task());
            rt::Task<> ended = co_await first;
            (void)ended;
            onClosedSignal.Reset();

            bool shown = false;
            // Tested before the task, because a close wins even when the load has completed as
            // well.
            if (*closedWhileBusy) {
                engine::Console::Log("OpenNotificationCenterHandler.cs: notification center was closed while busy, aborting open");
                GoOnWithoutTheCenter(inGame);
            } else if (preparing.IsCompletedSuccessfully()) {
                engine::Console::Log("OpenNotificationCenterHandler.cs: notification center loaded, opening");
                if (auto command = preparing.GetResult()) {
                    command->Execute();
                    shown = true;
                }
            } else {
                engine::Console::Log("OpenNotificationCenterHandler.cs: notification center failed to load, aborting open");
                Log().LogError("timed out waiting for notification center to load");
                // Never shown, so nothing would close it: close it here, stopping its load, and go on as
                // after a close.
                onClosed.Reset();
                if (center) {
                    rt::Task<> closing = center->Close();
                    co_await closing;
                }
                GoOnWithoutTheCenter(inGame);
            }
            if (shown && center) {
                onClosed.Reset();
                // Cancelled when the center is destroyed first: nothing more to wait for.
                rt::Task<> closed = NotificationCenterPopups::WaitForPopupClose(center.Get(), !inGame, inGame);
                // Settle turns a cancelled or failed wait into a value, so it does not reach the
                // catch and get logged as a failure.
                rt::Settled<void> closedOrGone = co_await rt::Settle(closed);
                (void)closedOrGone;
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    onClosed.Reset();
    if (failure) Log().Log(failure, "OpenNotificationCenter:Handle");
    // Also reached by a signed-out player and after a failure, when the user data may not have
    // been created yet.
    if (Data::UserDataManager::IsCreated()) {
        // Its failure is written to the console by the refresh itself.
        rt::Task<> refresh = Data::UserDataManager::Instance()->UpdateUserRewardConfig(true);
        rt::Settled<void> refreshed = co_await rt::Settle(refresh);
        (void)refreshed;
    }
    // Needed for the paths that left before the overlay was removed: signed out, or an exception
    // during the waits.
    RemoveOverlay(overlay);
    co_return true;
}

rt::Task<bool> TestActionHandler::HandleAction(Config::NotificationEventData data, Args) {
    if (!engine::Application::isDebugBuild()) return rt::FromResult(false);
    std::string text = Action() + " Payload:\n";
    // With action=testAction, google.sent_time=5 and x=1 the text gets two lines,
    // action=testAction and x=1; without data just the heading remains.
    if (data.Data)
        for (const auto& [key, value] : data.Data->RawPayload())
            if (!rt::Contains(key, "google")) text += key + "=" + value + "\n";
    auto alert = std::make_shared<Popups::Alert>("Received", text, true);
    alert->SetPositiveButton("Okay", nullptr, true).Show();
    return rt::FromResult(true);
}

// A new handler class has to be added here too before the processor's asset can name it.
void RegisterPushActionHandlerTypes() {
    engine::Resources::RegisterType<EmptyActionHandler>();
    engine::Resources::RegisterType<OpenNotificationCenterHandler>();
    engine::Resources::RegisterType<OpenNotificationCenterFromPushHandler>();
    engine::Resources::RegisterType<TestActionHandler>();
}

} // namespace VantorSDK::Scripts::Notifications
