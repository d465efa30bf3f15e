/*
 * Carries a scenario from its start check to a pass or a failure. Start drops a scenario that was
 * not asked for; otherwise it subscribes to the lost connection and hands over to Begin, and from
 * then on State decides whether Update calls EveryFrame. A pass goes through Finish. An error line
 * goes through Fail and a lost connection straight to DelayedFailure, and both end in FailAtOnce.
 * The log subscription and the console setting saved with it change only in
 * SetErrorMessagesFailScenario.
 */
#include "sdk/Scripts/TestScenarios/BaseScenario.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/LogMessages.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Dashboard/CheckNetworkHandler.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/TestLab/TestLoops.h"
#include "sdk/Scripts/TestScenarios/SkipScenarioAttribute.h"

#include <fmt/format.h>

namespace VantorSDK::Scripts::TestScenarios {

namespace {
using NetworkWatchdog = Helper::CheckNetworkHandler;
using LogHandler = rt::Delegate<const std::string&, engine::LogType>;
// Adding and removing both build their delegate here, so the removal names the same object and
// method as the one added.
LogHandler LogMessages(BaseScenario* self) { return LogHandler::Member<&BaseScenario::OnLogMessage>(self); }
rt::Delegate<> ConnectionLost(BaseScenario* self) { return rt::Delegate<>::Member<&BaseScenario::NetworkConnectionWasLost>(self); }
} // namespace

const Attributes::TestScenarioAttribute* BaseScenario::InfoAttribute() const {
    // typeid on the object gives the derived class, so the declaration found is that of the actual
    // kind.
    return Attributes::TestScenarioAttribute::Of(typeid(*this));
}

int BaseScenario::ScenarioNum() const {
    const auto* info = InfoAttribute();
    return info ? info->ScenarioNum : TestLabManager::NO_SCENARIO_PRESENT;
}

std::shared_ptr<TestLabManager> BaseScenario::Manager() { return TestLoops::TestLabManager(); }

float BaseScenario::ElapsedTime() const {
    return UseUnscaledTime ? engine::Time::realtimeSinceStartup() : engine::Time::time();
}

void BaseScenario::Result(const std::string& text) const {
    // "a" becomes "a\n" and "a\n" stays as it is. The test for empty comes first because back() is
    // undefined on an empty string.
    Manager()->LogToResults(!text.empty() && text.back() == '\n' ? text : text + "\n");
}

void BaseScenario::Start() {
    if (!TestLoops::IsTestScenario || TestLoops::ScenarioNum() != ScenarioNum()) {
        engine::Object::Destroy(this);
        return;
    }
    NetworkWatchdog::OnConnectionLost += ConnectionLost(this);
    // Set before the skip check, since the skip and Finish both log through it.
    Log = &Logging::LogPrefixer::Get(rt::TypeNameOf(*this).Name);
    transform()->SetParent(nullptr);
    engine::Object::DontDestroyOnLoad(gameObject());
    Log->Log("beginning scenario");
    if (SkipScenarioAttribute::ShouldSkipScenario(this)) {
        const std::string text = fmt::format("Scenario {0} is skipped for this app", ScenarioNum());
        Result(text);
        Log->Log(text);
        Finish();
        return;
    }
    // Set before Begin: a Begin that finishes or fails at once would otherwise have its final
    // state overwritten with Running.
    State = ScenarioState::Running;
    Begin();
}

void BaseScenario::Update() {
    if (State == ScenarioState::Running) EveryFrame();
}

void BaseScenario::OnDestroy() {
    NetworkWatchdog::OnConnectionLost -= ConnectionLost(this);
    SetErrorMessagesFailScenario(false);
}

void BaseScenario::Finish() {
    Log->Log(fmt::format("finishing scenario {0}", ScenarioNum()));
    State = ScenarioState::Successful;
    Manager()->NotifyHarnessTestIsComplete();
    gameObject()->SetActive(false);
    if (engine::Application::isEditor()) {
        // Has to come before the error line below, which would otherwise fail the scenario that
        // has just passed.
        SetErrorMessagesFailScenario(false);
        Log->LogError("scenario finished");
        TestLoops::DebugBreak();
    }
}

bool BaseScenario::ShouldErrorFailScenario(const std::string& message) {
    return message.find("DownFunnelEventHandler") == std::string::npos;
}

void BaseScenario::Fail(const std::string& reason) {
    Result("FAILED -- " + reason);
    // During the delay State stays Running, so EveryFrame goes on and may report again.
    if (FailIsDelayed)
        StartCoroutine(DelayedFailure(engine::Ref<BaseScenario>(this), kALERT_FAIL_DELAY, reason, true));
    else
        FailAtOnce();
}

// The Ref and the reason are taken by value because the routine resumes long after its caller has
// returned, when a reference to the caller's string would dangle.
engine::Routine BaseScenario::DelayedFailure(engine::Ref<BaseScenario> self, float delay, std::string reason, bool alert) {
    if (alert) {
        auto shown = std::make_shared<Popups::Alert>(
            fmt::format("Scenario {0} failed", self->ScenarioNum()),
            "reason: " + std::string(rt::Utf16Prefix(reason, kALERT_REASON_LENGTH)), false);
        if (engine::Application::isEditor()) shown->SetPositiveButton("OK", {}, true);
        shown->Show();
    }
    co_yield engine::WaitForSeconds(delay);
    self->Result("Failure -- " + reason);
    self->FailAtOnce();
}

void BaseScenario::FailAtOnce() {
    State = ScenarioState::Failed;
    SetErrorMessagesFailScenario(false);
    Log->LogWarning(fmt::format("failing scenario {0}", ScenarioNum()));
    OnFailed();
    gameObject()->SetActive(false);
    engine::Object::Destroy(this);
    if (engine::Application::isEditor()) {
        engine::Console::LogError(fmt::format("*** Scenario {0} has failed, normally we would crash here", ScenarioNum()));
        TestLoops::DebugBreak();
        return;
    }
    Manager()->EndFailedRun();
}

void BaseScenario::SetErrorMessagesFailScenario(bool listen) {
    // Keeps the saved setting right. A second true would save the value forced on below as the old
    // one, and a false before any true would switch the console's log to the member's initial
    // false.
    if (listen == _registeredLogCallbacks) return;
    _registeredLogCallbacks = listen;
    if (listen) {
        _oldLogEnabledState = engine::Console::LogEnabled();
        engine::Console::SetLogEnabled(true);
        engine::LogMessages::Received() += LogMessages(this);
    } else {
        engine::Console::SetLogEnabled(_oldLogEnabledState);
        engine::LogMessages::Received() -= LogMessages(this);
    }
}

void BaseScenario::OnLogMessage(const std::string& message, engine::LogType type) {
    if (type != engine::LogType::Error || !ShouldErrorFailScenario(message)) return;
    // Stops listening before the error line logged below, which would otherwise come back into
    // this handler. Later error lines during the delay are not reported either.
    SetErrorMessagesFailScenario(false);
    Result(fmt::format("Failure -- received an exception after {0:.2f} seconds: {1}\n", ElapsedTime(), message));
    Log->LogError(fmt::format("[Scenario {0} failed]: received error message: {1}", ScenarioNum(), message));
    Fail("exception: " + message);
}

void BaseScenario::NetworkConnectionWasLost() {
    if (!LostConnectionFailsScenario) return;
    Log->Log("network connection lost, setting timed fail");
    // Bypasses Fail, so there is no "FAILED" line and no alert, just one results line after 0.25
    // s.
    StartCoroutine(DelayedFailure(engine::Ref<BaseScenario>(this), kLOST_CONNECTION_FAIL_DELAY, "Network connection was lost", false));
}

} // namespace VantorSDK::Scripts::TestScenarios
