#include "sdk/Scripts/DownFunnelEvents/DownFunnelEventHandler.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/DownFunnelEvents/DownFunnelTestSupport.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::DownFunnelEvents {
namespace {

using Integrations::Adjust::AdjustHandler;
using platform::attribution::ScriptedAttribution;
using Strings = std::vector<std::string>;
using namespace testing;

class DownFunnelEventHandlerTest : public DownFunnelFixture {
protected:
    void Succeed(const std::string& token) {
        AdjustHandler::EventSuccess success;
        success.EventToken = token;
        AdjustHandler::OnEventSuccess->Raise(success);
    }
    void Fail(const std::string& token, bool willRetry) {
        AdjustHandler::EventFailure failure;
        failure.EventToken = token;
        failure.Message = "offline";
        failure.WillRetry = willRetry;
        AdjustHandler::OnEventFailure->Raise(failure);
    }
};

// A milestone reached before the attribution SDK has started is stored at once and sent as a
// retransmission about 30 seconds after the start; its confirmation moves it to the sent list.
TEST_F(DownFunnelEventHandlerTest, AMilestoneBeforeTheSdksStartIsStoredAndRetransmittedAboutThirtySecondsAfterIt) {
    Start(false);
    handler->SendEvent(std::string(kSignInToken));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "adjust isn't ready yet, queued dfsi01 for later transmission"));
    EXPECT_EQ(StoredBuffer(), R"({"bufferedEvents":[{"token":"dfsi01","TransmissionInProgress":false}]})");

    sdk->SetAnswer(ScriptedAttribution::Answer::Held);
    AgreeToTerms();
    EXPECT_TRUE(AdjustHandler::IsReady());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "DownFunnelEventHandler: found 1 idle events in buffer"));
    Seconds(29.5);
    EXPECT_TRUE(Tracked().empty());
    Seconds(1);
    EXPECT_EQ(Tracked(), Strings{kSignInToken});
    EXPECT_EQ(Reported(), Strings{"down_funnel_event_retransmitted dfsi01"});

    sdk->ReleaseHeld(ScriptedAttribution::Answer::Success);
    ASSERT_TRUE(RunUntil([&] { return handler->Buffer().IsEmpty(); }, 5));
    EXPECT_EQ(StoredBuffer(), R"({"bufferedEvents":[]})");
    EXPECT_EQ(StoredSent(), R"({"sentEvents":["dfsi01"]})");
    EXPECT_EQ(Reported(), (Strings{"down_funnel_event_retransmitted dfsi01", "down_funnel_event_succeeded dfsi01"}));
}

// Buffered, confirmed and unrecognised tokens are refused, and nothing is sent for them.
TEST_F(DownFunnelEventHandlerTest, RefusesBufferedSentAndUnrecognisedTokens) {
    Start(true);
    sdk->SetAnswer(ScriptedAttribution::Answer::Held);
    handler->SendEvent(std::string(kSignInToken));
    EXPECT_EQ(Tracked(), Strings{kSignInToken});
    EXPECT_EQ(Reported(), Strings{"down_funnel_event_transmitted dfsi01"});
    sdk->ReleaseHeld(ScriptedAttribution::Answer::Success);
    ASSERT_TRUE(RunUntil([&] { return handler->Buffer().IsEmpty(); }, 5));
    handler->SendEvent(std::string(kLevelsToken));

    struct Case {
        const char* token;
        engine::LogType type;
        const char* line;
    };
    for (const Case& c : {Case{kLevelsToken, engine::LogType::Warning, "event 'dflv03' already buffered, ignoring"},
                          Case{kSignInToken, engine::LogType::Error, "event 'dfsi01' was already sent! ignoring"},
                          Case{"garbage", engine::LogType::Error,
                               "event garbage not recognized, make sure you set it up correctly"}}) {
        SCOPED_TRACE(c.token);
        auto before = Tracked();
        handler->SendEvent(std::string(c.token));
        EXPECT_TRUE(fx.HasLine(c.type, c.line));
        EXPECT_EQ(Tracked(), before);
    }
    EXPECT_THROW(handler->SendEvent(std::nullopt), rt::ArgumentNullException);
    EXPECT_EQ(StoredSent(), R"({"sentEvents":["dfsi01"]})");
}

// A success confirms a token whatever its record's state, even one never in progress in this run;
// successes and failures for tokens of no tracker are refused.
TEST_F(DownFunnelEventHandlerTest, ASuccessConfirmsATokenNeverInProgressAndUnknownAnswersAreRefused) {
    Start(false);
    handler->SendEvent(std::string(kCashoutToken));
    ASSERT_FALSE(handler->Buffer().bufferedEvents.at(0).TransmissionInProgress);
    Succeed(kCashoutToken);
    EXPECT_TRUE(handler->Buffer().IsEmpty());
    EXPECT_EQ(StoredSent(), R"({"sentEvents":["dfco01"]})");
    EXPECT_EQ(Reported(), Strings{"down_funnel_event_succeeded dfco01"});

    Succeed("other1");
    Fail("other2", false);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "DownFunnelEventHandler event success, but unrecognized event other1"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "DownFunnelEventHandler event failure - unrecognized event other2"));
    EXPECT_EQ(StoredSent(), R"({"sentEvents":["dfco01"]})");
}

// A failure the SDK will retry leaves a record in progress as it is; one it will not retry turns the
// record idle, and it is not sent again in the run. Every failure is reported.
TEST_F(DownFunnelEventHandlerTest, FailuresWithAndWithoutRetry) {
    Start(true);
    sdk->SetAnswer(ScriptedAttribution::Answer::Held);
    handler->SendEvent(std::string(kSignInToken));
    ASSERT_TRUE(handler->Buffer().bufferedEvents.at(0).TransmissionInProgress);

    Fail(kSignInToken, true);
    EXPECT_TRUE(handler->Buffer().bufferedEvents.at(0).TransmissionInProgress);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "failed to send event dfsi01: offline; Retry: True"));

    Fail(kSignInToken, false);
    EXPECT_FALSE(handler->Buffer().bufferedEvents.at(0).TransmissionInProgress);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "failed to send event dfsi01: offline; Retry: False"));
    EXPECT_EQ(Reported(), (Strings{"down_funnel_event_transmitted dfsi01", "down_funnel_event_failed dfsi01",
                                   "down_funnel_event_failed dfsi01"}));
    // A retry on an idle record marks it in progress again; a failure for a token no longer buffered
    // and not retried is an error.
    Fail(kSignInToken, true);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "event 'dfsi01' marked as in-progress due to retry"));
    Fail(kLevelsToken, false);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "received failure for 'dflv03' but it's not found in buffer"));

    Fail(kSignInToken, false);
    Seconds(60);
    EXPECT_EQ(Tracked(), Strings{kSignInToken});
    EXPECT_EQ(StoredBuffer(), R"({"bufferedEvents":[{"token":"dfsi01","TransmissionInProgress":false}]})");
}

// Damaged stored text is logged and starts empty; a record stored in progress starts idle and is sent
// again after the SDK's start, while its stored form stays as it was until the buffer changes.
TEST_F(DownFunnelEventHandlerTest, DamagedStateStartsEmptyAndARecordStoredInProgressIsRetransmitted) {
    struct Case {
        const char* name;
        const char* buffer;
        const char* sent;
        Strings tracked;
    };
    for (const Case& c : {Case{"damaged", "{\"bufferedEvents\":[", "not json", {}},
                          Case{"stored in progress", R"({"bufferedEvents":[{"token":"dfsi01","TransmissionInProgress":true}]})",
                               R"({"sentEvents":["dflv03"]})", {kSignInToken}}}) {
        SCOPED_TRACE(c.name);
        sdk = std::make_shared<ScriptedAttribution>();
        platform::attribution::AttributionSdk::Install(sdk);
        fx.Shutdown();
        fx.Create();
        engine::PlayerPrefs::SetString(Constants::Prefs::DOWN_FUNNEL_EVENT_BUFFER, c.buffer);
        engine::PlayerPrefs::SetString(Constants::Prefs::DOWN_FUNNEL_EVENT_SENT_STORAGE, c.sent);
        sdk->SetAnswer(ScriptedAttribution::Answer::Held);
        Start(true);
        EXPECT_EQ(StoredBuffer(), c.buffer);
        Seconds(31);
        EXPECT_EQ(Tracked(), c.tracked);
        if (c.tracked.empty()) {
            EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "DownFunnelEventHandler:Start"));
            EXPECT_TRUE(handler->Buffer().IsEmpty());
            EXPECT_TRUE(handler->Sent().sentEvents.empty());
        } else {
            EXPECT_EQ(Reported(), Strings{"down_funnel_event_retransmitted dfsi01"});
            EXPECT_EQ(handler->Sent().sentEvents, Strings{kLevelsToken});
        }
    }
}

// What the SDK still held from an earlier run and delivers after its start ends the retransmission.
TEST_F(DownFunnelEventHandlerTest, AnEventTheSdkDeliversFromTheLastRunIsNotSentAgain) {
    fx.Create();
    engine::PlayerPrefs::SetString(Constants::Prefs::DOWN_FUNNEL_EVENT_BUFFER,
                                   R"({"bufferedEvents":[{"token":"dfsi01","TransmissionInProgress":false}]})");
    sdk->LeaveQueue({kSignInToken});
    Start(true);
    ASSERT_TRUE(RunUntil([&] { return handler->Buffer().IsEmpty(); }, 10));
    Seconds(31);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log,
                           "Adjust sent all idle events that were in queue, no idle events remaining"));
    EXPECT_TRUE(Tracked().empty());
    EXPECT_EQ(StoredSent(), R"({"sentEvents":["dfsi01"]})");
}

} // namespace
} // namespace VantorSDK::Scripts::DownFunnelEvents
