#include "sdk/Scripts/Dashboard/CheckNetworkHandler.h"

#include "engine/Application.h"
#include "engine/testing/LoopbackHttpServer.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

using namespace VantorSDK::Scripts;
using engine::LogType;
using engine::testing::FramesFor;
using Helper::CheckNetworkHandler;

namespace {

// The probe page on a loopback server that answers with the status the test sets.
class CheckNetworkHandlerTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        http.server().Get("/probe", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.status = status.load();
            response.set_content("probe", "text/plain");
        });
        // One request per connection, so stopping the server waits for no idle connection.
        http.server().set_keep_alive_max_count(1);
        http.Start();
    }

    // Boots with the probe page as the site to check and records the watchdog's signals, each with the
    // flag as its listener sees it.
    void BootWatched(const std::string& site = {}) {
        Boot();
        Data::GameConfig::SetGameName("Tessary");
        CheckNetworkHandler::SITE_TO_CHECK = site.empty() ? http.Url("/probe") : site;
        CheckNetworkHandler::OnConnectionFound += rt::Delegate<>([this] { Signal("found"); });
        CheckNetworkHandler::OnConnectionLost += rt::Delegate<>([this] { Signal("lost"); });
    }
    void Signal(const std::string& name) {
        auto* handler = CheckNetworkHandler::IsCreated() ? CheckNetworkHandler::Instance() : nullptr;
        signals.push_back(name + (handler && handler->IsConnected ? " (was connected)" : " (was offline)"));
    }
    static size_t Alerts() {
        if (!Popups::AlertManager::IsCreated()) return 0;
        auto* alerts = Popups::AlertManager::Instance();
        return alerts->Queue().size() + (alerts->CurrentAlert() ? 1 : 0);
    }
    static std::shared_ptr<Popups::Alert> Shown() { return Popups::AlertManager::Instance()->CurrentAlert(); }
    // The player taps "Retry".
    void TapRetry() {
        auto alert = Shown();
        ASSERT_TRUE(alert && alert->PositiveButton);
        EXPECT_EQ(alert->PositiveButton->Title, "Retry");
        EXPECT_FALSE(alert->PositiveButton->Handler);
        alert->Dismiss();
    }
    // Frames until the count of requests reaches n; the frames it took.
    int FramesUntilRequest(int n, int limit) {
        int frames = 0;
        while (requests.load() < n && frames < limit) {
            fx.Frame();
            ++frames;
        }
        return frames;
    }

    engine::testing::LoopbackHttpServer http;
    std::atomic<int> requests{0};
    std::atomic<int> status{200};
    std::vector<std::string> signals;
};

} // namespace

TEST_F(CheckNetworkHandlerTest, ProbesEveryTenSecondsWhileConnected) {
    BootWatched();
    auto* handler = CheckNetworkHandler::Instance();
    EXPECT_TRUE(handler->IsConnected);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Starting Check Network Timer..."));
    // The first probe 10 s after creation, then one every 10 s while the page answers.
    for (int probe = 1; probe <= 3; ++probe) {
        const int frames = FramesUntilRequest(probe, FramesFor(12));
        EXPECT_NEAR(frames, FramesFor(10), 2) << "probe " << probe;
        fx.Frames(2);
    }
    EXPECT_TRUE(handler->IsConnected);
    EXPECT_EQ(signals, std::vector<std::string>(3, "found (was connected)"));
    EXPECT_EQ(Alerts(), 0u);
}

TEST_F(CheckNetworkHandlerTest, AnUnreachableDeviceStillProbesThenAlertsOnceUntilRetry) {
    BootWatched("http://127.0.0.1:" + std::to_string(engine::testing::LoopbackHttpServer::UnusedPort()) + "/probe");
    auto* handler = CheckNetworkHandler::Instance();
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(RunUntil([&] { return fx.HasLine(LogType::Log, "CheckConnection(): NetworkReachability NotReachable"); },
                         FramesFor(11)));
    EXPECT_FALSE(handler->IsConnected);
    EXPECT_EQ(Alerts(), 0u);
    // The request goes out after a tenth of a second, and its refusal brings the alert.
    const int frames = [&] {
        int n = 0;
        while (Alerts() == 0 && n < FramesFor(1)) fx.Frame(), ++n;
        return n;
    }();
    EXPECT_GE(frames, FramesFor(0.1));
    EXPECT_LE(frames, FramesFor(0.1) + 3);
    ASSERT_EQ(Alerts(), 1u);
    fx.Frames(1);
    auto alert = Shown();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, "Network Status");
    EXPECT_EQ(alert->Message,
              "We were unable to detect a network connection. A network connection is required to play Tessary.");
    EXPECT_TRUE(alert->Cancelable);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "No internet connection detected. "));
    EXPECT_EQ(signals, std::vector<std::string>{"lost (was offline)"});

    // Offline, the loop probes nothing: no further alert until the player retries.
    fx.Frames(FramesFor(30));
    EXPECT_EQ(Alerts(), 1u);
    EXPECT_EQ(signals.size(), 1u);
    for (int retry = 1; retry <= 2; ++retry) {
        TapRetry();
        ASSERT_TRUE(RunUntil([&] { return Alerts() == 1 && Shown(); }, FramesFor(2)));
        EXPECT_EQ(signals.size(), 1u + retry);
    }
    size_t checks = 0;
    for (const auto& line : fx.Messages(LogType::Log)) checks += line.find("CheckNetworkHandler.CheckConnectionAsync()") != std::string::npos;
    EXPECT_EQ(checks, 2u);

    // A retry that reaches the page: found (seen while still offline), connected, and the rhythm resumes.
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    CheckNetworkHandler::SITE_TO_CHECK = http.Url("/probe");
    TapRetry();
    ASSERT_TRUE(RunUntil([&] { return handler->IsConnected; }, FramesFor(2)));
    EXPECT_EQ(signals.back(), "found (was offline)");
    EXPECT_EQ(Alerts(), 0u);
    // The loop, idle while offline, probes as soon as it sees the flag, then every 10 s again.
    EXPECT_LE(FramesUntilRequest(2, FramesFor(12)), 3);
    fx.Frames(2);
    EXPECT_NEAR(FramesUntilRequest(3, FramesFor(12)), FramesFor(10), 3);
}

namespace {
struct ProbeCase {
    const char* name;
    bool scenario;
    int status; // 0: the connection is refused
    bool connected;
    int requests;
    const char* line;
};
class ProbeAnswers : public CheckNetworkHandlerTest, public ::testing::WithParamInterface<ProbeCase> {};
} // namespace

// One probe as the alert's retry starts it; a test-lab run retries three times a second apart.
TEST_P(ProbeAnswers, DecideTheVerdict) {
    const auto& c = GetParam();
    BootWatched(c.status == 0 ? "http://127.0.0.1:" + std::to_string(engine::testing::LoopbackHttpServer::UnusedPort())
                              : std::string{});
    TestScenarios::TestLoops::IsTestScenario = c.scenario;
    if (c.status) status = c.status;
    auto* handler = CheckNetworkHandler::Instance();
    handler->CheckConnectionAsync();
    std::vector<int> gaps;
    int seen = 0, since = 0;
    for (int i = 0; i < FramesFor(6) && signals.empty(); ++i) {
        fx.Frame();
        ++since;
        if (requests.load() > seen) {
            seen = requests.load();
            gaps.push_back(since);
            since = 0;
        }
    }
    EXPECT_EQ(requests.load(), c.requests);
    EXPECT_EQ(handler->IsConnected, c.connected);
    EXPECT_EQ(signals, std::vector<std::string>{c.connected ? "found (was connected)" : "lost (was connected)"});
    EXPECT_EQ(Alerts(), c.connected ? 0u : 1u);
    EXPECT_TRUE(fx.HasLine(LogType::Log, c.line) || fx.HasLine(LogType::Error, c.line)) << c.line;
    for (size_t i = 1; i < gaps.size(); ++i) {
        EXPECT_GE(gaps[i], FramesFor(1)) << "retry " << i;
        EXPECT_LE(gaps[i], FramesFor(1) + 4) << "retry " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    CheckNetworkHandler, ProbeAnswers,
    ::testing::Values(
        ProbeCase{"Ok", false, 200, true, 1, "CheckNetworkHandler.CheckConnectionAsync()"},
        ProbeCase{"NotFound", false, 404, false, 1, "No internet connection detected. HTTP/1.1 404 Not Found"},
        ProbeCase{"Refused", false, 0, false, 0, "No internet connection detected. "},
        ProbeCase{"TooManyOutsideATestLab", false, 429, false, 1,
                  "No internet connection detected. HTTP/1.1 429 Too Many Requests"},
        ProbeCase{"TooManyInATestLab", true, 429, true, 1,
                  "CheckConnection(): Too many requests, but that's proof enough for us"},
        ProbeCase{"FailingInATestLab", true, 500, false, 4,
                  "CheckConnection(): Connection not found - HTTP/1.1 500 Internal Server Error, retry #2"}),
    [](const ::testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

TEST_F(CheckNetworkHandlerTest, TheNetworkWaitPollsReachabilityThenProbesTheWatchdogsPage) {
    BootWatched();
    CheckNetworkHandler::InstallNetworkHooks();
    // Connected at once: nothing waits and no watchdog is made by asking.
    auto now = FirebaseScripts::FirebaseUtil::WaitForNetworkAccessAsync("Test");
    EXPECT_TRUE(now.IsCompleted());
    EXPECT_FALSE(CheckNetworkHandler::IsCreated());
    EXPECT_FALSE(fx.HasLine(LogType::Log, "Test:WaitForNetworkAccess: waiting for network access"));

    // Without reachability it looks again every 50 ms; once it returns, one probe and the line.
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    auto wait = FirebaseScripts::FirebaseUtil::WaitForNetworkAccessAsync("Test");
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Test:WaitForNetworkAccess: waiting for network access"));
    fx.Frames(FramesFor(1));
    EXPECT_FALSE(wait.IsCompleted());
    EXPECT_EQ(requests.load(), 0);
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    fx.Frames(FramesFor(0.05) + 1);
    EXPECT_TRUE(Settle(wait, 5));
    EXPECT_EQ(requests.load(), 1);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "UDM:WaitForNetworkAccess: network access restored"));

    // Reachable, but the watchdog says offline and the probe fails: reported, and no restored line.
    fx.ClearLines();
    CheckNetworkHandler::Instance()->IsConnected = false;
    status = 503;
    auto failing = FirebaseScripts::FirebaseUtil::WaitForNetworkAccessAsync("Test");
    EXPECT_TRUE(Settle(failing, 5));
    EXPECT_FALSE(failing.IsFaulted());
    EXPECT_EQ(requests.load(), 2);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "WaitForNetworkAccessAsync") || fx.HasLine(LogType::Error, "WaitForNetworkAccessAsync") ||
                fx.HasLine(LogType::Exception, "WaitForNetworkAccessAsync"));
    EXPECT_FALSE(fx.HasLine(LogType::Log, "network access restored"));
}
