/*
 * Watches the connection and asks the player to retry when it is lost. A loop started in Awake
 * requests a known site at intervals while IsConnected is true. A failed check shows an alert and
 * clears the flag, which parks the loop; dismissing the alert starts a fresh check, and a success
 * sets the flag so that the loop resumes. ConnectionFound and ConnectionLost pass the outcomes on
 * to subscribers.
 */
#include "sdk/Scripts/Dashboard/CheckNetworkHandler.h"

#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"
#include "engine/Application.h"
#include "engine/WebRequest.h"
#include "engine/input/Input.h"
#include "platform/deployment/DeploymentSettings.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

namespace VantorSDK::Scripts::Helper {

using Logging::ULog;

// A non-empty SITE_TO_CHECK takes precedence over the deployment settings.
std::string CheckNetworkHandler::SiteToCheck() {
    if (!SITE_TO_CHECK->empty()) return *SITE_TO_CHECK;
    return platform::deployment::DeploymentSettings::Current()->SiteToCheck();
}

// Both targets are static functions, so the hooks can be installed before a watchdog exists.
void CheckNetworkHandler::InstallNetworkHooks() {
    FirebaseScripts::NetworkHooks::IsConnected = &CheckNetworkHandler::IsKnownConnected;
    FirebaseScripts::NetworkHooks::SiteToCheck = &CheckNetworkHandler::SiteToCheck;
}

// The order of the tests matters: Instance() is reached only when a watchdog exists and is not
// shutting down. Otherwise the answer is true.
bool CheckNetworkHandler::IsKnownConnected() {
    // A watchdog not yet made would start out connected; reading it does not start one.
    return !IsCreated() || IsShuttingDown() || Instance()->IsConnected;
}

// In the editor the override replaces the device's answer; outside the editor it is ignored.
bool CheckNetworkHandler::IsInternetReachable() const {
    if (engine::Application::isEditor() && overrideReachability) return overrideNetworkAvailable;
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void CheckNetworkHandler::Awake() {
    Singleton::Awake();
    // A duplicate stops here, so it does not run a second loop of checks and alerts.
    if (IsDuplicate()) return;
    ULog::Log("Starting Check Network Timer...");
    StartCoroutine(WatchLoop(engine::Ref<CheckNetworkHandler>(this)));
}

void CheckNetworkHandler::Update() {
    // The developer shortcut: never in a production build.
    if (SharedSDK::Scripts::Build::EnvironmentHelper::IsProduction()) return;
    if (!engine::Input::GetKeyDown(engine::KeyCode::I)) return;
    auto* game = Game::PlatformGameManager::Instance();
    if (game && game->GameStatus() == Game::PlatformGameState::Playing) ConnectionLost("");
}

void CheckNetworkHandler::CheckConnectionAsync() {
    ULog::Log("CheckNetworkHandler.CheckConnectionAsync()");
    StartCoroutine(ConfirmStillConnected(engine::Ref<CheckNetworkHandler>(this)));
}

// Raised after each successful check, even when the connection was already known, so subscribers
// must cope with repeated calls.
void CheckNetworkHandler::ConnectionFound() { OnConnectionFound->Raise(); }

void CheckNetworkHandler::ConnectionLost(const std::string& reason) {
    ULog::LogError("No internet connection detected. " + reason);
    auto alert = std::make_shared<Popups::Alert>(
        "Network Status",
        rt::Format("We were unable to detect a network connection. A network connection is required to play {0}.",
                   Data::GameConfig::GameName()),
        true);
    engine::Ref<CheckNetworkHandler> self(this);
    // The button has no action of its own; the new check hangs on the dismissal. The alert may
    // outlive this component, so the reference is tested first. A check that fails again comes
    // back here and shows a new alert.
    alert->SetPositiveButton("Retry", nullptr, true).SetOnDismiss([self] {
        if (self) self->CheckConnectionAsync();
    });
    alert->Show();
    OnConnectionLost->Raise();
}

// Waits one interval before the first check. While disconnected it makes no requests and just
// looks at the flag each frame, leaving the recheck to the alert.
engine::Routine CheckNetworkHandler::WatchLoop(engine::Ref<CheckNetworkHandler> self) {
    // One wait object, made once and yielded again and again.
    auto interval = std::make_shared<engine::WaitForSeconds>(static_cast<float>(kINTERNET_CHECK_INTERVAL));
    co_yield std::static_pointer_cast<engine::YieldInstruction>(interval);
    while (!IsShuttingDown()) {
        if (self->IsConnected) {
            co_yield ConfirmStillConnected(self);
            co_yield std::static_pointer_cast<engine::YieldInstruction>(interval);
        } else {
            co_yield nullptr;
        }
    }
}

// An unreachable network clears the flag at once but does not settle the matter: after 0.1 s the
// request is still made, and its result decides.
engine::Routine CheckNetworkHandler::ConfirmStillConnected(engine::Ref<CheckNetworkHandler> self) {
    if (!self->IsInternetReachable()) {
        ULog::Log("CheckConnection(): NetworkReachability NotReachable");
        self->IsConnected = false;
        co_yield engine::WaitForSeconds(0.1f);
    }
    co_yield RunConnectionCheck(self, 0);
}

// `retries` counts the attempts already repeated, starting at 0. Retries happen only in test
// scenarios; elsewhere the first failure is reported. A limit of 3, for example, would allow four
// requests: the first and three repeats.
engine::Routine CheckNetworkHandler::RunConnectionCheck(engine::Ref<CheckNetworkHandler> self, int retries) {
    if (engine::Application::isEditor() && self->overrideReachability) {
        if (self->overrideNetworkAvailable) {
            ULog::Log("CheckConnection: pretending internet is available");
            ConnectionFound();
            self->IsConnected = true;
        } else {
            ULog::Log("CheckConnection: pretending internet isn't available");
            self->ConnectionLost("override in editor as not reachable");
            self->IsConnected = false;
        }
        co_return;
    }
    // Held by this frame only: released when the check ends, by a failure too.
    auto request = engine::WebRequest::Get(SiteToCheck());
    auto sent = request->SendWebRequest();
    co_yield std::static_pointer_cast<engine::YieldInstruction>(sent);
    const std::string error = request->error();
    if (error.empty() && request->result() == engine::WebRequest::Result::Success) {
        ConnectionFound();
        self->IsConnected = true;
        co_return;
    }
    // When the request gives no error text, the name of its result serves as the reason.
    const std::string reason = error.empty() ? std::string(engine::ToString(request->result())) : error;
    if (*TestScenarios::TestLoops::IsTestScenario && retries < kMAX_RETRIES_IN_SCENARIO) {
        // This reply comes from a server that was reached, so it counts as connected.
        if (reason.find("Too Many Requests") != std::string::npos) {
            ULog::Log("CheckConnection(): Too many requests, but that's proof enough for us");
            ConnectionFound();
            self->IsConnected = true;
            co_return;
        }
        ULog::Log(rt::Format("CheckConnection(): Connection not found - {0}, retry #{1}", reason, retries));
        // Released before the delay, so that this request is not held while the nested retries
        // run.
        request.reset();
        co_yield engine::WaitForSeconds(static_cast<float>(kRETRY_DELAY_IN_SCENARIO));
        // Yielded rather than started separately, so the caller's wait lasts until the final
        // attempt is over.
        co_yield RunConnectionCheck(self, retries + 1);
        co_return;
    }
    self->ConnectionLost(reason);
    self->IsConnected = false;
}

} // namespace VantorSDK::Scripts::Helper
