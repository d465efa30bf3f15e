/*
 * Boots an engine run with a scripted attribution SDK installed, places AdjustHandler in it, and
 * checks both what reached the SDK and what the observers and the log got. The usual order is
 * boot, agreement to the terms, placement; the first test also swaps the last two, because the
 * agreement decides when the SDK starts. Answers to tracked events need frames to arrive, so the
 * tests that expect them check first that nothing has come and then pump frames with RunUntil.
 * Tests that loop over several runs install a new scripted SDK and reboot for each case, so
 * recorded calls do not add up.
 */
#include "sdk/Scripts/Integrations/Adjust/AdjustHandler.h"

#include "engine/Transform.h"
#include "platform/attribution/AttributionComponent.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Integrations/Adjust/AdjustTestSupport.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace VantorSDK::Scripts::Integrations::Adjust {
namespace {

using platform::attribution::AttributionComponent;
using platform::attribution::AttributionEvent;
using platform::attribution::Environment;
using platform::attribution::LogLevel;
using platform::attribution::ScriptedAttribution;
using Calls = std::vector<std::string>;

class AdjustHandlerTest : public testing::AdjustTestFixture {};

// The SDK starts when the terms are agreed, at wake or later; the observers waiting for it run then, in
// the order they were added, a removed one not, and one that fails does not keep the others from running.
TEST_F(AdjustHandlerTest, StartsOnceTheTermsAreAgreedAndRunsTheWaitingObserversInOrder) {
    // The calls list is compared whole and in order, so an extra, missing or swapped SDK call
    // fails the case.
    struct Case {
        const char* name;
        bool agreedAtWake;
        Calls calls;
    };
    // In this order: the agreement stays stored for the next boot on the same folder.
    for (const Case& c : {Case{"agreed later", false, {"SetEnabled(false)", "Start", "SetEnabled(true)"}},
                          Case{"agreed at wake", true, {"Start"}}}) {
        SCOPED_TRACE(c.name);
        // A new SDK object starts with an empty call record; with the fixture's one kept, the
        // second case would also see the three calls of the first.
        sdk = std::make_shared<ScriptedAttribution>();
        platform::attribution::AttributionSdk::Install(sdk);
        fx.Shutdown();
        Boot();
        if (c.agreedAtWake) AgreeToTerms();

        std::vector<std::string> ran;
        // The actions are named variables because -= must be given the same action that += got,
        // and because first is added a second time after the start.
        AdjustHandler::Action first([&] { ran.push_back("first"); });
        AdjustHandler::Action removed([&] { ran.push_back("removed"); });
        // Placed between two observers that work, so that last running proves the exception did
        // not end the round.
        AdjustHandler::Action failing([&] {
            ran.push_back("failing");
            throw std::runtime_error("observer failed");
        });
        AdjustHandler::Action last([&] { ran.push_back("last"); });
        // With the terms agreed beforehand nothing subscribes here, so ran can only fill from the
        // += made after the start.
        if (!c.agreedAtWake) {
            AdjustHandler::OnAdjustStarted += first;
            AdjustHandler::OnAdjustStarted += removed;
            AdjustHandler::OnAdjustStarted += failing;
            AdjustHandler::OnAdjustStarted += last;
            AdjustHandler::OnAdjustStarted -= removed;
        }
        auto* handler = PlaceHandler();
        // The test pumps no frame between the placement and this check, so with the terms agreed
        // the handler has to be ready when PlaceHandler returns.
        EXPECT_EQ(AdjustHandler::IsReady(), c.agreedAtWake);
        EXPECT_TRUE(ran.empty());
        if (!c.agreedAtWake) {
            EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "AdjustHandler: User hasn't agreed to terms, disable Adjust"));
            AgreeToTerms();
            EXPECT_EQ(ran, (std::vector<std::string>{"first", "failing", "last"}));
            EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "AdjustHandler.OnAdjustStarted: exception type runtime_error: observer failed"));
            // The waiting list is emptied by the start, and the observer that threw is not kept
            // for another try.
            EXPECT_TRUE(AdjustHandler::TrackingStatusObservers().empty());
        }
        EXPECT_TRUE(AdjustHandler::IsReady());
        EXPECT_EQ(sdk->Calls(), c.calls);
        // The SDK's object now lives with the persistent handler.
        ASSERT_NE(handler->GetComponentInChildren<AttributionComponent>(true), nullptr);

        // After the start an observer runs at once and is not kept.
        ran.clear();
        AdjustHandler::OnAdjustStarted += first;
        EXPECT_EQ(ran, std::vector<std::string>{"first"});
        EXPECT_TRUE(AdjustHandler::TrackingStatusObservers().empty());
    }
}

// Sandbox and verbose logging in a test scenario or the editor; production and errors only otherwise.
// The app token reaches the SDK and no log line.
TEST_F(AdjustHandlerTest, ChoosesTheEnvironmentAndLogLevelOfTheRun) {
    struct Case {
        const char* name;
        bool testScenario;
        bool editor;
        Environment environment;
        LogLevel level;
        const char* line;
    };
    // Either flag alone is enough for the sandbox. Both are false just in the first case, which is
    // the one that expects production.
    for (const Case& c : {Case{"device", false, false, Environment::Production, LogLevel::Error, "(PRODUCTION)"},
                          Case{"test scenario", true, false, Environment::Sandbox, LogLevel::Verbose, "(SANDBOX)"},
                          Case{"editor", false, true, Environment::Sandbox, LogLevel::Verbose, "(SANDBOX)"}}) {
        SCOPED_TRACE(c.name);
        sdk = std::make_shared<ScriptedAttribution>();
        platform::attribution::AttributionSdk::Install(sdk);
        fx.Shutdown();
        // Set between the shutdown and the boot, so the new run has the option from its beginning.
        fx.options().isEditor = c.editor;
        Boot();
        // Written in each case, false included, so the editor case does not depend on the true
        // left by the case before it.
        TestScenarios::TestLoops::IsTestScenario = c.testScenario;
        AgreeToTerms();
        auto* handler = PlaceHandler();
        EXPECT_EQ(handler->environment(), c.environment);
        EXPECT_EQ(handler->logLevel(), c.level);
        EXPECT_TRUE(fx.HasLine(engine::LogType::Log, std::string("AdjustHandler: Adjust initializing ") + c.line));
        auto config = sdk->Config();
        ASSERT_TRUE(config);
        // The choice is checked twice, on the handler above and here on the config the SDK
        // received, so a handler that picks the right values but passes on others fails.
        EXPECT_EQ(config->Env, c.environment);
        EXPECT_EQ(config->Level, c.level);
        EXPECT_TRUE(config->SendInBackground);
        EXPECT_FALSE(config->EventBuffering);
        EXPECT_FALSE(config->LaunchDeferredDeeplink);
        EXPECT_EQ(config->AppToken, Data::GameConfig::AdjustAppToken());
        // Searching a line for an empty token would match at position 0 and fail the loop below
        // for the wrong reason, so the test stops here instead.
        ASSERT_FALSE(config->AppToken.empty());
        for (const auto& line : fx.Messages()) EXPECT_EQ(line.find(config->AppToken), std::string::npos) << line;
    }
}

// The SDK's answers come on its worker; the events are raised on the main thread, one per answer.
TEST_F(AdjustHandlerTest, RaisesTheSdksAnswersOnTheMainThread) {
    Boot();
    AgreeToTerms();
    PlaceHandler();
    // Successes and failures go into one list, so the comparison below also checks the order
    // between the two events.
    std::vector<std::string> raised;
    bool onMain = true;
    AdjustHandler::OnEventSuccess->Add(rt::Delegate<AdjustHandler::EventSuccess>([&](AdjustHandler::EventSuccess s) {
        raised.push_back("success " + s.EventToken);
        // The && keeps a single false: a later call on the main thread cannot hide an earlier one
        // that was not.
        onMain = onMain && rt::IsMainThread();
    }));
    AdjustHandler::OnEventFailure->Add(rt::Delegate<AdjustHandler::EventFailure>([&](AdjustHandler::EventFailure f) {
        raised.push_back("failure " + f.EventToken + (f.WillRetry ? " retry" : ""));
        onMain = onMain && rt::IsMainThread();
    }));
    // Tracked before any SetAnswer, so it gets the scripted SDK's initial answer, a success. The
    // answer in force at the time of tracking counts: tok002 still fails with a retry although the
    // setting has changed again before any frame runs.
    AdjustHandler::TrackEvent(AttributionEvent("tok001"));
    sdk->SetAnswer(ScriptedAttribution::Answer::FailureWithRetry);
    AdjustHandler::TrackEvent(AttributionEvent("tok002"));
    sdk->SetAnswer(ScriptedAttribution::Answer::FailureWithoutRetry);
    AdjustHandler::TrackEvent(AttributionEvent("tok003"));
    // No frame has run since the tracking, so nothing may have been raised, whether or not the
    // worker has already answered.
    EXPECT_TRUE(raised.empty());
    ASSERT_TRUE(RunUntil([&] { return raised.size() == 3; }, 10));
    EXPECT_EQ(raised, (std::vector<std::string>{"success tok001", "failure tok002 retry", "failure tok003"}));
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "AdjustHandler - event success tok001"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "AdjustHandler - event failure tok003, scripted failure"));
}

// In the editor the SDK is still started, but a tracked event does not reach it; comparing the
// complete call list with a lone Start shows both.
TEST_F(AdjustHandlerTest, SendsNothingInTheEditor) {
    fx.options().isEditor = true;
    Boot();
    AgreeToTerms();
    PlaceHandler();
    int raised = 0;
    AdjustHandler::OnEventSuccess->Add(rt::Delegate<AdjustHandler::EventSuccess>([&](AdjustHandler::EventSuccess) { ++raised; }));
    AdjustHandler::TrackEvent(AttributionEvent("tok001"));
    // Gives an answer five frames to come through; without them the count of 0 would prove
    // nothing.
    fx.Frames(5);
    EXPECT_EQ(sdk->Calls(), Calls{"Start"});
    EXPECT_EQ(raised, 0);
}

// A deferred link reaches the deep-link manager on the main thread; its query values stay out of the log.
TEST_F(AdjustHandlerTest, HandsADeferredLinkToTheDeepLinkManagerWithoutLoggingItsValues) {
    Boot();
    AgreeToTerms();
    PlaceHandler();
    ASSERT_TRUE(sdk->SendDeferredLink("tessary://promo?code=SECRET42&src=ad"));
    // Waits for the line saying that DeepLinkManager did not take the link, which shows that the
    // link got as far as the manager.
    ASSERT_TRUE(RunUntil([&] {
        return fx.HasLine(engine::LogType::Warning, "AdjustHandler: Deep link was not processed by DeepLinkManager");
    }, 10));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning,
                           "AdjustHandler: OnDeferredDeepLink: 'tessary://promo?code=<redacted>&src=<redacted>'"));
    // Searches the complete log, not just the handler's own lines. The keys code and src may
    // appear, their values may not.
    for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("SECRET42"), std::string::npos) << line;
}

// Asking for the instance logs an error and throws instead of creating a handler; the handler is
// obtained through PlaceWithSdk.
TEST_F(AdjustHandlerTest, InstanceIsRefused) {
    Boot();
    EXPECT_THROW(AdjustHandler::Instance(), rt::InvalidOperationException);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "do not call this"));
}

// The editor aid answers every event, success or failure, from the worker.
TEST_F(AdjustHandlerTest, SimulatedTrackingAnswersEveryEvent) {
    // No terms are agreed and no handler is placed: the simulation has to work without either.
    Boot();
    int successes = 0, failures = 0;
    AdjustHandler::OnEventSuccess->Add(rt::Delegate<AdjustHandler::EventSuccess>([&](AdjustHandler::EventSuccess s) {
        EXPECT_EQ(s.Message, "simulated success");
        ++successes;
    }));
    AdjustHandler::OnEventFailure->Add(rt::Delegate<AdjustHandler::EventFailure>([&](AdjustHandler::EventFailure f) {
        EXPECT_EQ(f.Message, "simulated failure");
        EXPECT_FALSE(f.WillRetry);
        ++failures;
    }));
    constexpr int kEvents = 40;
    for (int i = 0; i < kEvents; ++i) AdjustHandler::SimulateEventTracking(AttributionEvent("sim"));
    // The two frames advance 0.141 s in total, and no answer may have arrived by then: the
    // simulated answers come with a delay.
    fx.Frame(0.14);
    fx.Frame(0.001);
    EXPECT_EQ(successes + failures, 0);
    ASSERT_TRUE(RunUntil([&] { return successes + failures == kEvents; }, engine::testing::FramesFor(2)));
    // Checks the mix, not an exact share. With 40 answers in total, more successes than failures
    // means at least 21 successes and at most 19 failures, and the next line asks for at least one
    // failure.
    EXPECT_GT(successes, failures);
    EXPECT_GT(failures, 0);
}

} // namespace
} // namespace VantorSDK::Scripts::Integrations::Adjust
