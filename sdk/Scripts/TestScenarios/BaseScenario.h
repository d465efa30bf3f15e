#pragma once
// A test-lab scenario: a component that drives the real app through one journey with nobody present and
// reports to the harness through TestLabManager: results lines, then the completion signal (a pass) or
// the end of the run (a failure). It runs only in a test run whose number is its kind's
// (Attributes::TestScenarioAttribute); otherwise it destroys itself at start. While it listens to the
// log, an error line fails it (one mentioning "DownFunnelEventHandler" never does); a lost connection
// fails it after 0.25 s. A failure writes its lines first, then by default shows an alert and completes
// 0.15 s (game time) later; each result is one line of the results. Main thread only.
#include "engine/Component.h"
#include "engine/Console.h"
#include "engine/Routine.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Attributes/TestScenarioAttribute.h"
#include "sdk/Scripts/TestLab/TestLabManager.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::Logging {
class LogPrefixer;
}

namespace VantorSDK::Scripts::TestScenarios {

enum class ScenarioState { NotStarted = 0, Running = 1, Successful = 2, Failed = 3 };

class BaseScenario : public engine::Component {
public:
    static constexpr float kALERT_FAIL_DELAY = 0.15f;
    static constexpr float kLOST_CONNECTION_FAIL_DELAY = 0.25f;
    // The longest part of a failure's reason its alert shows, in UTF-16 units.
    static constexpr size_t kALERT_REASON_LENGTH = 128;

    ScenarioState State = ScenarioState::NotStarted;
    bool FailIsDelayed = true;
    bool UseUnscaledTime = true;
    bool LostConnectionFailsScenario = true;
    // Named after the scenario's class; set at start.
    const Logging::LogPrefixer* Log = nullptr;

    // The declaration of this component's kind; null for a kind without one.
    const Attributes::TestScenarioAttribute* InfoAttribute() const;
    int ScenarioNum() const;
    static std::shared_ptr<TestLabManager> Manager();
    // Seconds since the app started: real time with UseUnscaledTime, else game time.
    float ElapsedTime() const;
    bool ErrorMessagesFailScenario() const { return _registeredLogCallbacks; }
    void SetErrorMessagesFailScenario(bool listen);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    virtual void Begin() = 0;
    virtual void Finish();
    virtual bool ShouldErrorFailScenario(const std::string& message);
    virtual void Fail(const std::string& reason);
    virtual void OnFailed() {}

protected:
    // One results line: the text, and a line break unless it ends with one.
    void Result(const std::string& text) const;
    // The per-frame checks of the derived kinds; not once the scenario has ended.
    virtual void EveryFrame() {}
    static const char* Flag(bool value) { return value ? "True" : "False"; }

public:
    // The handlers of the engine's log messages and of the connectivity watchdog's lost connection.
    void OnLogMessage(const std::string& message, engine::LogType type);
    void NetworkConnectionWasLost();

private:
    engine::Routine DelayedFailure(engine::Ref<BaseScenario> self, float delay, std::string reason, bool alert);
    void FailAtOnce();

    bool _registeredLogCallbacks = false;
    bool _oldLogEnabledState = false;
};

} // namespace VantorSDK::Scripts::TestScenarios

RT_TYPE_NAME(VantorSDK::Scripts::TestScenarios::BaseScenario, "VantorSDK.Scripts.TestScenarios.BaseScenario")
