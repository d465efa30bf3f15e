// The handler bases of every chain side by side: the link handlers', the message center's (this
// folder's, which also take page messages) and the push handlers'.
#include "sdk/Scripts/DeepLinking/ActionHandler.h"

#include "engine/testing/EngineFixture.h"
#include "platform/deployment/DeploymentSettings.h"
#include "sdk/Scripts/Config/EventProcessorTestSupport.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterBaseHandler.h"
#include "sdk/Scripts/DeepLinking/DeepLinkInfo.h"
#include "sdk/Scripts/Notifications/NotificationActionHandler.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using namespace VantorSDK::Scripts::Config::testsupport;
using DeepLinking::DeepLinkInfo;
using engine::LogType;
using Json = nlohmann::ordered_json;
using NcArgs = Dashboard::NotificationCenter::NotificationCenterManager::NotificationCenterArgs;

namespace {

// The mixed-case name is deliberate: the expected log line shows it in lower case, which pins down
// that names are lowered before they are compared.
class OpenStreakLinkHandler : public DeepLinking::ActionHandler, public Script {
public:
    std::string ActionName() const override { return "OpenStreak"; }
    rt::Task<bool> HandleAction(DeepLinkInfo, Args args) override { return Answer(args); }
};

// Scripts both entry points of the base: links record their arguments alone, page messages also
// record the JSON, so a test can check what was passed on.
class MultiplierHandler : public Dashboard::NotificationCenter::NotificationCenterBaseHandler, public Script {
public:
    std::string ActionName() const override { return "activateMultiplier"; }
    rt::Task<bool> HandleAction(DeepLinkInfo, Args args) override { return Answer(args); }
    rt::Task<bool> HandleAction(std::string, Json message, ArgsPtr args) override { return Answer(args, message); }
};

// Push handlers name their action through Action(), and unlike the link handlers they match it
// with case.
class StreakPushHandler : public Notifications::NotificationActionHandler, public Script {
public:
    std::string Action() const override { return "openStreakWindow"; }
    rt::Task<bool> HandleAction(Config::NotificationEventData, Args args) override { return Answer(args); }
};

class HandlerBasesTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        // The settings outlive a single test, so they are reset before the boot that may read them
        // and again in TearDown, to keep one test's values out of the next.
        platform::deployment::DeploymentSettings::ResetForTesting();
        fx.Boot();
    }
    void TearDown() override { platform::deployment::DeploymentSettings::ResetForTesting(); }

    // The default reply is Take, so a false result in a test comes from the checks of the handler
    // base and not from the script.
    template <class H>
    H* Make(Reply reply = Reply::Take) {
        auto* handler = engine::ScriptableObject::CreateInstance<H>();
        handler->label = "handler";
        handler->reply = reply;
        handler->calls = &calls;
        return handler;
    }
    std::vector<Call> calls;
};

TEST_F(HandlerBasesTest, LinksTargetThisAppByTheirSchemeOrAttributionHost) {
    struct Case {
        const char* link;
        bool targetsSelf;
        bool sourceWasOtherGame;
    };
    // Schemes and hosts match without regard to case, a scheme needs no "//" after it, and a port
    // on the attribution host is ignored. The mailto case shows that this host counts for web
    // links but not for every scheme, and the last one that an app's name as host means nothing
    // unless the link targets this app.
    for (const Case& c : {
             Case{"msgcenter://activateMultiplier?multiplierId=7", true, false},
             Case{"MSGCENTER://x", true, false},
             Case{"app://open", true, false},
             Case{"quarvomessage:hello", true, false},
             Case{"COMTESSARYGAME://open", true, false},
             Case{"https://tessary.links.example/abc", true, false},
             Case{"https://TESSARY.links.example:443/abc", true, false},
             Case{"https://other.links.example/abc", false, false},
             Case{"mailto:someone@tessary.links.example", false, false},
             // A self link whose host is one of the maker's apps came from that app.
             Case{"msgcenter://comtessarygame/open", true, true},
             Case{"https://user@comtessarygame/x", false, false},
         }) {
        SCOPED_TRACE(c.link);
        auto link = DeepLinkInfo::Create(c.link);
        // The text comes back exactly as given, upper case included, even though matching ignores
        // case.
        EXPECT_EQ(link.ToString(), c.link);
        EXPECT_EQ(link.TargetsSelf(), c.targetsSelf);
        EXPECT_EQ(link.SourceWasOtherGame(), c.sourceWasOtherGame);
    }
}

TEST_F(HandlerBasesTest, TextThatIsNoLinkIsRefused) {
    // Empty text counts as a missing argument and has its own exception type; malformed text below
    // raises a format error.
    EXPECT_THROW(DeepLinkInfo::Create(""), rt::ArgumentNullException);
    // The samples cover a missing scheme, an empty one, one that starts with a digit, nothing
    // after the colon, a space inside and a trailing newline, which a loose end-of-text match
    // would let through.
    for (const char* text : {"not a link", "open", "://x", "1app://x", "app:", "app://a b", "app://x\n"}) {
        SCOPED_TRACE(text);
        fx.ClearLines();
        EXPECT_THROW(DeepLinkInfo::Create(text), rt::FormatException);
        // The refused text is logged before the throw, so the cause can be found even where a
        // caller swallows the exception.
        EXPECT_TRUE(fx.HasLine(LogType::Error,
                               std::string("failed to create DeepLinkInfo, format invalid: '") + text + "'"));
    }
}

TEST_F(HandlerBasesTest, AnActionHandlerTakesSelfLinksWhoseHostNamesItsAction) {
    auto* handler = Make<OpenStreakLinkHandler>();
    struct Case {
        const char* link;
        bool handled;
        const char* checkedHost; // the host the comparison line names; null: no line
    };
    for (const Case& c : {Case{"app://openstreak?x=1", true, "openstreak"}, Case{"msgcenter://OPENSTREAK", true, "openstreak"},
                          Case{"app://close", false, "close"}, Case{"https://elsewhere.example/openstreak", false, nullptr}}) {
        SCOPED_TRACE(c.link);
        calls.clear();
        fx.ClearLines();
        auto task = handler->Handle(DeepLinkInfo::Create(c.link), nullptr);
        EXPECT_EQ(task.GetResult(), c.handled);
        // A declined link must not reach HandleAction at all, which the false result alone would
        // not show.
        EXPECT_EQ(calls.size(), c.handled ? 1u : 0u);
        if (c.checkedHost)
            EXPECT_TRUE(fx.HasLine(LogType::Log, std::string("ActionHandler: action ") + c.checkedHost +
                                                     " -> checking against openstreak"));
        else
            EXPECT_FALSE(fx.HasLine(LogType::Log, "ActionHandler: action "));
    }
}

TEST_F(HandlerBasesTest, MessageCenterHandlersTakeOnlyThePagesOwnLinks) {
    auto* handler = Make<MultiplierHandler>();
    auto ncArgs = std::make_shared<NcArgs>(nullptr);
    struct Case {
        const char* name;
        const char* link;
        std::shared_ptr<rt::EventArgs> args;
        bool handled;
        bool notHandlingLine;
    };
    // A matching host is not enough: the page's arguments must come along and the scheme must be
    // the message center's. Missing arguments are declined silently, while a wrong scheme or a
    // link from another game is declined with a line.
    for (const Case& c : {Case{"the page's link", "msgcenter://activateMultiplier?multiplierId=7", ncArgs, true, false},
                          Case{"without the page's arguments", "msgcenter://activateMultiplier", rt::EventArgs::Empty(),
                               false, false},
                          Case{"another scheme", "app://activateMultiplier", ncArgs, false, true},
                          Case{"from another game", "msgcenter://comtessarygame", ncArgs, false, true}}) {
        SCOPED_TRACE(c.name);
        calls.clear();
        fx.ClearLines();
        auto task = handler->Handle(DeepLinkInfo::Create(c.link), c.args);
        EXPECT_EQ(task.GetResult(), c.handled);
        // One comparison covers both directions: the line has to be there when expected and absent
        // otherwise.
        EXPECT_EQ(fx.HasLine(LogType::Log, std::string("NotificationCenterActionHandler: not handling ") + c.link),
                  c.notHandlingLine);
    }
}

TEST_F(HandlerBasesTest, PageMessagesNameTheirActionInTheActionMember) {
    auto* handler = Make<MultiplierHandler>();
    auto ncArgs = std::make_shared<NcArgs>(nullptr);
    struct Case {
        const char* raw;
        Json message;
        bool handled;
        bool malformed;
    };
    // "close" is a well-formed message for some other handler, so it is declined without an error.
    // An empty string, a number, a missing member and a bare string that is no object name no
    // action at all and are reported as malformed.
    for (const Case& c : {Case{"a", Json{{"action", "ACTIVATEMULTIPLIER"}}, true, false},
                          Case{"b", Json{{"action", "close"}}, false, false},
                          Case{"c", Json{{"action", ""}}, false, true}, Case{"d", Json{{"action", 3}}, false, true},
                          Case{"e", Json::object(), false, true}, Case{"f", Json("activateMultiplier"), false, true}}) {
        SCOPED_TRACE(c.raw);
        calls.clear();
        fx.ClearLines();
        // The raw text is just a letter and not the message's JSON, so a match can only come from
        // the parsed object; the letter then shows up in the error line.
        auto task = handler->Handle(std::string(c.raw), c.message, ncArgs);
        EXPECT_EQ(task.GetResult(), c.handled);
        EXPECT_EQ(fx.HasLine(LogType::Error, std::string("'") + c.raw + "' is not formatted correctly"), c.malformed);
        if (c.handled) {
            ASSERT_EQ(calls.size(), 1u);
            // The message is handed on whole and with its original spelling, not reduced to the
            // action name.
            EXPECT_EQ(calls[0].message, c.message);
            EXPECT_EQ(calls[0].args, ncArgs);
        }
    }
}

TEST_F(HandlerBasesTest, PushHandlersCompareTheActionExactly) {
    auto* handler = Make<StreakPushHandler>();
    // The second entry differs from the handler's action only in case and is declined, whereas
    // links and page messages would match it. An empty action is declined as well.
    for (auto [action, handled] : std::vector<std::pair<std::string, bool>>{
             {"openStreakWindow", true}, {"openstreakwindow", false}, {"", false}}) {
        SCOPED_TRACE(action);
        auto task = handler->Handle(Config::NotificationEventData(action, nullptr), nullptr);
        EXPECT_EQ(task.GetResult(), handled);
    }
}

} // namespace
