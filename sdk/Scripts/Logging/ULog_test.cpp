#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/Logging/ULogTestSupport.h"

#include "engine/testing/EngineFixture.h"
#include "platform/addressables/Addressables.h"
#include "platform/backend/FirebaseCrashlytics.h"
#include "platform/backend/FunctionsException.h"
#include "runtime/Text.h"
#include "sdk/Registration.h"

#include "engine/Application.h"

#include <gtest/gtest.h>

#include <thread>

using namespace VantorSDK::Scripts::Logging;
using VantorSDK::Scripts::Logging::testing::ULogTest;
using platform::backend::FirebaseAnalytics;
using engine::LogType;

namespace {

std::string Units(size_t n, char c = 'a') { return std::string(n, c); }

} // namespace

TEST_F(ULogTest, BeforeReadinessNothingIsSentAndTheFirstCallCreatesTheConnection) {
    ASSERT_EQ(backendStarts, 0);
    ULog::Log("hello");
    EXPECT_GE(backendStarts, 1);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "<color=#CDF6FF>hello</color>"));
    ULog::LogError("bad");
    ULog::LogEvent("custom", "p", std::string("v"));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(FirebaseAnalytics::Events().empty());
    EXPECT_TRUE(fx.HasLine(LogType::Error, "event 'custom' wasn't logged, Firebase isn't ready yet"));
}

TEST_F(ULogTest, LinesAfterReadinessGoToAnalyticsInPiecesAsEachFormSays) {
    MakeReady();
    const std::string long150 = Units(150);
    struct Case {
        const char* form;
        std::function<void()> call;
        std::vector<std::string> sent;
    };
    std::vector<Case> cases = {
        {"Log keeps the whole text", [&] { ULog::Log(long150); }, {long150}},
        {"LogError cuts the prefixed text", [&] { ULog::LogError(long150); },
         {"[ERROR]: " + Units(91), Units(59)}},
        {"LogWarning of nothing sends nothing", [] { ULog::LogWarning(""); }, {}},
        {"LogWarning prefixes", [] { ULog::LogWarning("w"); }, {"[WARNING]: w"}},
        {"LogLong of 250 units", [] { ULog::LogLong(Units(250, 'b')); }, {Units(100, 'b'), Units(100, 'b'), Units(50, 'b')}},
        {"LogErrorFormat is one event", [&] { ULog::LogErrorFormat("{0}", {long150}); }, {"ERROR: " + long150}},
        {"LogTruncated", [] { ULog::LogTruncated(Units(600)); },
         {"[trunc] " + Units(92), Units(100), Units(100), Units(100), Units(100), Units(20)}},
        {"LogTagged", [] { ULog::LogTagged("t", "Member"); }, {"[Member] t"}},
        {"pieces count UTF-16 units", [] { ULog::LogLong(std::string(60, 'x') + "\xF0\x9F\x98\x80" + std::string(60, 'y')); },
         {std::string(60, 'x') + "\xF0\x9F\x98\x80" + std::string(38, 'y'), std::string(22, 'y')}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.form);
        FirebaseAnalytics::ResetForTesting();
        c.call();
        EXPECT_EQ(Sent(), c.sent);
    }
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "<color=#CDF6FF></color>"));
}

TEST_F(ULogTest, FormatExpansionAndVerboseMuting) {
    EXPECT_EQ(ULog::ExpandFormat("{0} and {1} and {2}", {std::string("a"), std::nullopt}), "a and <null> and {2}");
    ULog::LogVerbose("quiet");
    EXPECT_TRUE(fx.HasLine(LogType::Log, "[VERBOSE (muted)] quiet"));
    MakeReady();
    ULog::LogVerbose("still quiet"); // remote configuration has no values yet
    EXPECT_TRUE(Sent().empty());
    EXPECT_FALSE(ULog::IsVerbose());
}

TEST_F(ULogTest, FailuresAreLoggedByKindAndAggregatesMemberByMember) {
    MakeReady();
    auto functions = std::make_exception_ptr(platform::backend::FunctionsException(
        platform::backend::FunctionsErrorCode::NotFound, "no such function"));
    auto plain = std::make_exception_ptr(rt::InvalidOperationException("broken"));
    auto other = std::make_exception_ptr(rt::FormatException("odd"));

    ULog::Log(std::make_exception_ptr(rt::AggregateException({plain, other})), "Src", false, true);
    auto errors = fx.Messages(LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Src/inner: exception type InvalidOperationException: broken; "), std::string::npos);
    EXPECT_NE(errors[1].find("Src/inner: exception type FormatException: odd; "), std::string::npos);
    EXPECT_EQ(platform::backend::FirebaseCrashlytics::Records().size(), 2u); // members, never the aggregate

    // A cloud-function failure is found inside the failure that wraps it.
    fx.ClearLines();
    ULog::Log(std::make_exception_ptr(rt::InvalidOperationException("call failed", functions)), "Call", false, false);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Call: functions exception code NotFound; no such function; "));
    EXPECT_EQ(platform::backend::FirebaseCrashlytics::Records().size(), 2u);

    ULog::Log(nullptr, "Src", false, true);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Src: <null exception>"));
}

namespace traced {
// Not known to always throw, so its callers keep their frames.
volatile bool fails = true;
[[gnu::noinline]] void FailsDeepDown() {
    if (fails) throw rt::FormatException("unreadable");
}
[[gnu::noinline]] void Middle() {
    FailsDeepDown();
    asm volatile("");
}
[[gnu::noinline]] void Top() {
    Middle();
    asm volatile("");
}
} // namespace traced

TEST_F(ULogTest, AFailureIsLoggedWithItsWholeTraceOrOnlyItsFirstLine) {
    MakeReady();
    std::exception_ptr failure;
    try {
        traced::Top();
    } catch (...) {
        failure = std::current_exception();
    }
    ASSERT_FALSE(engine::Application::isDebugBuild()); // this build keeps one line unless asked
    for (bool fullStackTrace : {true, false}) {
        SCOPED_TRACE(fullStackTrace ? "the whole trace" : "its first line");
        fx.ClearLines();
        ULog::Log(failure, "Reader", fullStackTrace, false);
        auto errors = fx.Messages(LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        const std::string& line = errors[0];
        const std::string head = "Reader: exception type FormatException: unreadable;   at traced::FailsDeepDown()";
        EXPECT_NE(line.find(head), std::string::npos) << line;
        EXPECT_EQ(line.find("traced::Middle()") != std::string::npos, fullStackTrace) << line;
        EXPECT_EQ(line.find('\n') != std::string::npos, fullStackTrace) << line;
    }

    // A failure that captured no trace ends its line with the empty trace.
    fx.ClearLines();
    ULog::Log(std::make_exception_ptr(std::runtime_error("foreign")), "Reader", true, false);
    EXPECT_EQ(fx.Messages(LogType::Error).size(), 1u);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Reader: exception type runtime_error: foreign; "));
}

TEST_F(ULogTest, AssetHandlesAreLoggedUnlessTheySucceeded) {
    using platform::addressables::Addressables;
    Addressables::ResetForTesting();
    Addressables::RegisterGroup("boot", 10);
    Addressables::SetHoldForTesting(Addressables::OperationKind::Download, true);
    auto running = Addressables::DownloadDependenciesAsync("boot");
    auto succeeded = Addressables::GetDownloadSizeAsync("boot");
    Addressables::SetFailureForTesting(Addressables::OperationKind::Initialize, "catalogue unreadable");
    auto failed = Addressables::InitializeAsync(false);
    auto unknown = Addressables::GetDownloadSizeAsync("elsewhere");
    fx.Frame();
    auto released = Addressables::InitializeAsync(false);
    Addressables::Release(released);

    struct Case {
        const char* name;
        platform::addressables::AsyncOperationHandle<> handle;
        const char* message;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"running", running, "boot running", {"ERROR: boot running"}},
        {"succeeded", succeeded, "nothing", {}},
        {"failed", failed, "init failed", {"ERROR: init failed", "Boot: exception type Exception: catalogue unreadable; "}},
        {"failed by kind", unknown, "size failed", {"ERROR: size failed", "Boot: exception type InvalidKeyException: "}},
        {"not valid", released, "nothing", {}},
        {"never set", {}, "nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fx.ClearLines();
        platform::backend::FirebaseCrashlytics::ResetForTesting();
        ULog::Log(c.handle, "Boot", c.message);
        auto errors = fx.Messages(LogType::Error);
        ASSERT_EQ(errors.size(), c.lines.size());
        for (size_t j = 0; j < errors.size(); ++j) EXPECT_NE(errors[j].find(c.lines[j]), std::string::npos) << errors[j];
        // A failure goes to the crash reporter as well.
        EXPECT_EQ(platform::backend::FirebaseCrashlytics::Records().size(), c.lines.size() == 2 ? 1u : 0u);
    }
    // A named logger hands the handle on unchanged.
    fx.ClearLines();
    LogPrefixer::Get("Named").Log(failed, "Boot", "init failed");
    EXPECT_TRUE(fx.HasLine(LogType::Error, "ERROR: init failed"));
    EXPECT_FALSE(fx.HasLine(LogType::Error, "Named"));
    Addressables::ResetForTesting();
}

TEST_F(ULogTest, NamedLoggersPrefixAndHopToTheMainThreadInOrder) {
    auto& logger = LogPrefixer::Get("Worker");
    EXPECT_EQ(&logger, &LogPrefixer::Get("Worker"));
    EXPECT_EQ(LogPrefixer::Get<ULog>().PrependMessage(), "ULog");
    std::thread([&] {
        for (int i = 0; i < 3; ++i) logger.Log("line " + std::to_string(i));
    }).join();
    EXPECT_FALSE(fx.HasLine(LogType::Log, "Worker: line 0"));
    fx.Frame();
    auto lines = fx.Messages(LogType::Log);
    std::vector<std::string> worker;
    for (auto& l : lines)
        if (l.find("Worker: line") != std::string::npos) worker.push_back(l);
    EXPECT_EQ(worker, (std::vector<std::string>{"<color=#CDF6FF>Worker: line 0</color>",
                                                "<color=#CDF6FF>Worker: line 1</color>",
                                                "<color=#CDF6FF>Worker: line 2</color>"}));
    logger.LogTagged("tagged", "Run");
    EXPECT_TRUE(fx.HasLine(LogType::Log, "[LogTagged] Worker [Run]: tagged"));
    EXPECT_EQ(MemberNameOf("void VantorSDK::Scripts::Thing::Run(int)"), "Run");
}

TEST_F(ULogTest, TokensNeverReachALineAndEmailsAreMaskedInAnalytics) {
    MakeReady();
    const std::string idToken =
        "eyJhbGciOiJIUzI1NiJ9.eyJ1c2VyX2lkIjoiYWJjIiwic3ViIjoiYWJjIn0.c2lnbmF0dXJlLXNpZ25hdHVyZQ";
    const std::string pushToken = "fcmInstance01:APA91bHk3mVQ2-x_yZabcdefghijklmnopqrstuvwxyz0123456789";
    ULog::Log("token " + idToken + ", push " + pushToken + ". mail jane.doe@example.com");
    ULog::LogError("id token: " + idToken);
    std::thread([&] { LogPrefixer::Get("Push").Log("got " + pushToken); }).join();
    fx.Frame();
    std::string everything;
    for (auto& l : fx.Messages()) everything += l + "\n";
    for (auto& s : Sent()) everything += s + "\n";
    EXPECT_EQ(everything.find(idToken), std::string::npos) << everything;
    EXPECT_EQ(everything.find("APA91bHk3mVQ2"), std::string::npos) << everything;
    EXPECT_NE(everything.find("<redacted>"), std::string::npos);
    for (auto& s : Sent()) EXPECT_EQ(s.find("jane.doe@"), std::string::npos) << s;
    EXPECT_TRUE(fx.HasLine(LogType::Log, "jane.doe@example.com")); // the console stays on the device
}

