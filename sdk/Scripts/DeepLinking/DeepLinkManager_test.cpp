/*
 * Drives links through the manager and a real chain of three handlers: the test-scenario guard, a
 * scripted handler and the opener. The scripted handler stands in the middle, so a test can take a
 * link, hold it open or pass it on, and then watch what the queue and the opener do. Results are
 * read from the returned task, the captured log lines, the scripted handler's list and the
 * engine's list of opened addresses. A scripted Android platform serves the launch command test.
 */
#include "sdk/Scripts/DeepLinking/DeepLinkManager.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/testing/EngineFixture.h"
#include "platform/android/AndroidNative.h"
#include "platform/android/ScriptedAndroidNative.h"
#include "sdk/Scripts/Config/EventProcessorTestSupport.h"
#include "sdk/Scripts/DeepLinking/DeepLinkEventProcessorConfig.h"
#include "sdk/Scripts/DeepLinking/DeepLinkHandlers.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using namespace VantorSDK::Scripts::Config::testsupport;
using DeepLinking::DeepLinkInfo;
using DeepLinking::DeepLinkManager;
using engine::LogType;

namespace linktest {
// A particular link's handler between the two framing handlers of the shipped chain.
class ScriptedLinkHandler : public Config::SequentialEventHandler<DeepLinkInfo>, public Script {
public:
    rt::Task<bool> Handle(DeepLinkInfo link, Args args) override {
        // Links to another host are passed on unrecorded, so the list holds just the links this
        // handler was really asked to answer.
        if (link.Host() != "take") return rt::FromResult(false);
        links.push_back(link.ToString());
        return Answer(args);
    }
    std::vector<std::string> links;
};
} // namespace linktest

// This name must equal the "$type" in Links/Scripted.json, by which the handler is created.
RT_TYPE_NAME(linktest::ScriptedLinkHandler, "Tests.ScriptedLinkHandler")

namespace {

class DeepLinkManagerTest : public engine::testing::EngineTest {
protected:
    // The platform is installed for the whole process, so TearDown has to take it out again before
    // the next test.
    void SetUp() override { platform::android::AndroidNative::Install(native); }
    void TearDown() override { platform::android::AndroidNative::ResetForTesting(); }

    // Order matters: the types are registered and the resources written before the boot, so the
    // configuration can be found when the start-up code asks for it. Tests that change engine
    // options do so before calling this.
    void Start() {
        fx.Create();
        engine::Resources::RegisterType<linktest::ScriptedLinkHandler>();
        engine::Resources::RegisterType<DeepLinking::IgnoreLinksInTestLoopHandler>();
        engine::Resources::RegisterType<DeepLinking::OpenNonSelfLinksHandler>();
        fx.WriteResource("Links/Test Loop.json", R"({"$type": "VantorSDK.Scripts.DeepLinking.IgnoreLinksInTestLoopHandler"})");
        fx.WriteResource("Links/Scripted.json", R"({"$type": "Tests.ScriptedLinkHandler"})");
        fx.WriteResource("Links/Open.json", R"({"$type": "VantorSDK.Scripts.DeepLinking.OpenNonSelfLinksHandler"})");
        fx.WriteResource("Event Config/Deep Link Event Processor Config.json",
                         R"({"handlers": ["Links/Test Loop", "Links/Scripted", "Links/Open"]})");
        fx.Boot();
        auto load = Config::DeepLinkEventProcessorConfig::RetrieveAsync();
        ASSERT_TRUE(fx.RunUntil([&] { return load.IsCompleted(); }, 10));
        // Index 1 follows from the "handlers" list written above; a change to that order has to be
        // made here too.
        handler = dynamic_cast<linktest::ScriptedLinkHandler*>(load.GetResult()->handlers[1].Get());
        ASSERT_NE(handler, nullptr);
        handler->label = "scripted";
        handler->reply = Reply::Take;
    }
    // The task comes back even if it is still open when the limit is reached. Tests that hold a
    // link rely on this and check IsCompleted themselves.
    rt::Task<bool> Process(const std::string& link) {
        auto task = DeepLinkManager::ProcessExternalDeepLink(link);
        fx.RunUntil([&] { return task.IsCompleted(); }, 5);
        return task;
    }
    std::vector<std::string> Opened() const { return engine::Application::openedURLs(); }

    std::shared_ptr<platform::android::ScriptedAndroidNative> native =
        std::make_shared<platform::android::ScriptedAndroidNative>();
    linktest::ScriptedLinkHandler* handler = nullptr;
};

TEST_F(DeepLinkManagerTest, ARepeatWhileTheLinkIsBusyIsALoopAndIsAcceptedOnceItEnded) {
    Start();
    // Hold leaves the handler's task open until the test sets its result, which keeps the first
    // link busy while the repeat arrives.
    handler->reply = Reply::Hold;
    auto first = Process("app://take?vantor_code=SECRET");
    ASSERT_FALSE(first.IsCompleted());
    auto repeat = Process("app://take?vantor_code=SECRET");
    ASSERT_TRUE(repeat.IsCompleted());
    EXPECT_FALSE(repeat.GetResult());
    EXPECT_TRUE(fx.HasLine(LogType::Error, "DeepLinkManager: loop detected - already processing 'app://take?vantor_code=<redacted>'"));
    // Still one entry: the repeat was refused before it reached the chain.
    EXPECT_EQ(handler->links.size(), 1u);

    handler->held->SetResult(true);
    fx.Frame();
    ASSERT_TRUE(first.IsCompleted());
    EXPECT_TRUE(first.GetResult());
    handler->reply = Reply::Take;
    // The same text is accepted now, because the mark was cleared when the first link ended.
    auto again = Process("app://take?vantor_code=SECRET");
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_TRUE(again.GetResult());
    EXPECT_EQ(handler->links.size(), 2u);
    for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
}

TEST_F(DeepLinkManagerTest, LinksAreHandledOneAtATimeInArrivalOrder) {
    Start();
    handler->reply = Reply::Hold;
    auto first = Process("app://take?n=1");
    auto second = Process("app://take?n=2");
    auto third = Process("https://elsewhere.example/page");
    // Both wait for the semaphore that the first link holds, so neither has reached a handler yet.
    EXPECT_FALSE(second.IsCompleted());
    EXPECT_FALSE(third.IsCompleted());
    EXPECT_EQ(handler->links, std::vector<std::string>{"app://take?n=1"});
    // This ends the first link and lets the second in. The reply is still Hold, so the second is
    // held in its turn and the third keeps waiting.
    handler->held->SetResult(true);
    ASSERT_TRUE(fx.RunUntil([&] { return handler->links.size() == 2; }, 5));
    EXPECT_EQ(handler->links.back(), "app://take?n=2");
    EXPECT_TRUE(Opened().empty());
    // False passes the second link on to the opener, which takes it but does not open it because
    // it targets this app. That is why both results are true while only the third address is
    // opened.
    handler->held->SetResult(false);
    ASSERT_TRUE(fx.RunUntil([&] { return third.IsCompleted(); }, 5));
    // The second link passes its handler by and ends at the opener like the third.
    EXPECT_TRUE(second.GetResult());
    EXPECT_TRUE(third.GetResult());
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://elsewhere.example/page"});
}

TEST_F(DeepLinkManagerTest, AMalformedLinkIsOneRedactedLineAndTheNextLinkIsHandled) {
    Start();
    // The first text fails on its spaces. The others are well-formed addresses whose query has a
    // broken escape or bytes that are not UTF-8.
    for (const char* link : {"not a link", "app://take?vantor_code=SECRET%zz", "app://take?vantor_code=SECRET%C3",
                             "app://take?vantor_code=SECRET%FF"}) {
        SCOPED_TRACE(link);
        fx.ClearLines();
        auto task = Process(link);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.GetResult());
        // The one error is the parser's own; the manager adds only an ordinary "not handled" line.
        EXPECT_EQ(fx.CountLines(LogType::Error), 1u);
        EXPECT_TRUE(fx.HasLine(LogType::Error, "failed to create DeepLinkInfo, format invalid: '"));
        for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    }
    EXPECT_TRUE(handler->links.empty());
    EXPECT_TRUE(Opened().empty());
    // A segment without "=" names nothing: the link is read without it.
    auto next = Process("app://take?flag&vantor_code=1");
    // That this link completes shows that the malformed ones gave back their place in the queue.
    ASSERT_TRUE(next.IsCompleted());
    EXPECT_TRUE(next.GetResult());
    EXPECT_EQ(handler->links.size(), 1u);
}

TEST_F(DeepLinkManagerTest, DuringATestScenarioEveryLinkIsTakenAndIgnored) {
    Start();
    *TestScenarios::TestLoops::IsTestScenario = true;
    // One link for this app and one foreign link: the guard comes first in the chain and takes
    // both, so neither the scripted handler nor the opener sees them.
    for (const char* link : {"app://take", "https://elsewhere.example/x?code=SECRET"}) {
        auto task = Process(link);
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_TRUE(task.GetResult());
    }
    EXPECT_TRUE(handler->links.empty());
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(fx.HasLine(LogType::Log, "link 'https://elsewhere.example/x?code=<redacted>' ignored because a test scenario is active"));
}

TEST_F(DeepLinkManagerTest, ForeignWebLinksOpenAndEveryOtherLinkTheOpenerTakesIsOnlyLogged) {
    Start();
    struct Case {
        const char* link;
        bool opens;
        LogType type;
        const char* line;
    };
    // The third row counts as this app's own link by its host, although it is a web address. The
    // last two have schemes that are not opened at all.
    for (const Case& c : {
             Case{"https://elsewhere.example/page?ref=SECRET", true, LogType::Log,
                  "opening link https://elsewhere.example/page?ref=<redacted>"},
             Case{"app://close", false, LogType::Warning, "will not open self-targeting link: 'app://close'"},
             Case{"https://tessary.links.example/abc", false, LogType::Warning, "will not open self-targeting link"},
             Case{"javascript:alert(1)", false, LogType::Error, "will not open 'javascript:alert(1)': only web addresses are opened"},
             Case{"intent://scan#Intent;scheme=zxing;end", false, LogType::Error, "only web addresses are opened"},
         }) {
        SCOPED_TRACE(c.link);
        // The list of opened addresses grows over the rows, so each row compares with the size
        // before it.
        const size_t before = Opened().size();
        auto task = Process(c.link);
        ASSERT_TRUE(task.IsCompleted());
        // True in each row: the opener takes a link even when it declines to open it.
        EXPECT_TRUE(task.GetResult());
        EXPECT_EQ(Opened().size(), before + (c.opens ? 1 : 0));
        EXPECT_TRUE(fx.HasLine(c.type, c.line));
    }
}

TEST_F(DeepLinkManagerTest, TheLaunchLinkAndLaterLinksReachTheChain) {
    // This has to be set before Start, because the manager reads the launch link once, at
    // start-up.
    fx.options().absoluteURL = "app://take?from=launch";
    Start();
    ASSERT_TRUE(fx.RunUntil([&] { return handler->links.size() == 1; }, 10));
    EXPECT_EQ(handler->links[0], "app://take?from=launch");
    // The second link arrives through the event that the manager subscribed to after handling the
    // launch link.
    fx.engine().NotifyDeepLink("app://take?from=event");
    ASSERT_TRUE(fx.RunUntil([&] { return handler->links.size() == 2; }, 10));
    EXPECT_EQ(handler->links[1], "app://take?from=event");
}

TEST_F(DeepLinkManagerTest, ALaunchCommandRunsOnceAndOnlyForAnInstalledApp) {
    Start();
    native->Install("com.vantor.other");
    DeepLinkManager::LaunchCommand command;
    ASSERT_TRUE(DeepLinkManager::CreateAppLaunchCommand("com.vantor.other", command));
    ASSERT_NE(command, nullptr);
    command->Execute();
    // rfind with position 0 tests whether the call's text begins with this name.
    EXPECT_EQ(native->Calls().back().rfind("StartActivity", 0), 0u);
    try {
        command->Execute();
        ADD_FAILURE() << "a second launch ran";
    } catch (const rt::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), "command was already disposed");
    }

    // The disposed command from above is passed in again, so the null check below shows that a
    // failed call clears it.
    EXPECT_FALSE(DeepLinkManager::CreateAppLaunchCommand("com.vantor.missing", command));
    EXPECT_EQ(command, nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "error creating launch command for com.vantor.missing: cannot launch "
                                         "'com.vantor.missing' because it is not installed"));
    // The app is installed this time, but the platform call fails; the answer is still false, with
    // an extra error line about the intent.
    native->Fail("GetLaunchIntentForPackage");
    EXPECT_FALSE(DeepLinkManager::CreateAppLaunchCommand("com.vantor.other", command));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "launch intent for 'com.vantor.other' was null"));
}

} // namespace
