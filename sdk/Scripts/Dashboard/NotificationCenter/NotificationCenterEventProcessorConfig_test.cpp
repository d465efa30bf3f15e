/*
 * Sends raw page messages through a processor with one recording handler and checks the task's
 * result, what the handler received and which error lines were logged. A message is first settled
 * into a JSON object with a text action, then matched to a handler by that action. The tests cover
 * accepted and refused shapes, the size limit, switched-off reporting and a handler that throws.
 * The shared fixture clears the log after start-up, so counts of error lines include only the
 * message's own.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterEventProcessorConfig.h"

#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Config/EventProcessorTestSupport.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using namespace VantorSDK::Scripts::Config;
using namespace VantorSDK::Scripts::Config::testsupport;
using DeepLinking::DeepLinkInfo;
using engine::LogType;
using Json = nlohmann::ordered_json;

namespace {

// A message-center handler for the action "close" whose page form records the node it was given.
class CloseHandler : public Dashboard::NotificationCenter::NotificationCenterBaseHandler, public Script {
public:
    std::string ActionName() const override { return "close"; }
    // The link form is refused, so a handled result can only come from the page-message form.
    rt::Task<bool> HandleAction(DeepLinkInfo, Args) override { return rt::FromResult(false); }
    rt::Task<bool> HandleAction(std::string, Json message, ArgsPtr args) override { return Answer(args, message); }
};

class PageMessagesTest : public engine::testing::EngineTest {
protected:
    // The handler writes its calls into this fixture's vector, which a test must clear between
    // messages. The args hold a null manager, enough here because the tests only compare the args
    // pointer.
    void SetUp() override {
        fx.Boot();
        processor = engine::ScriptableObject::CreateInstance<NotificationCenterEventProcessorConfig>();
        handler = engine::ScriptableObject::CreateInstance<CloseHandler>();
        handler->label = "close";
        handler->reply = Reply::Take;
        handler->calls = &calls;
        processor->handlers.emplace_back(handler);
        args = std::make_shared<NotificationCenterEventProcessorConfig::NotificationCenterArgs>(nullptr);
        fx.ClearLines();
    }
    // The processor's error lines, without the logger's name.
    std::vector<std::string> Errors() const {
        std::vector<std::string> lines;
        for (const auto& line : fx.Messages(LogType::Error)) lines.push_back(line);
        return lines;
    }
    bool Logged(const std::string& text) const { return fx.HasLine(LogType::Error, text); }

    NotificationCenterEventProcessorConfig* processor = nullptr;
    CloseHandler* handler = nullptr;
    std::shared_ptr<NotificationCenterEventProcessorConfig::NotificationCenterArgs> args;
    std::vector<Call> calls;
};

// Nested(2) gives "[[]]".
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(PageMessagesTest, MessagesAreSettledBeforeTheHandlersSeeThem) {
    const std::string prefix = "NotificationCenterEventProcessorConfig: ";
    struct Case {
        std::string name;
        std::string raw;
        bool handled;
        Json received;                   // what the handler got; null: it was not asked
        std::vector<std::string> lines;  // error lines, in order
    };
    // 40 arrays inside the outer object make 41 levels, over the limit of 32 named in the expected
    // line.
    const std::string deep = "{\"action\": \"close\", \"x\": " + Nested(40) + "}";
    // A bare quoted word becomes an object with that word as its action. Valid JSON without a text
    // action logs one "could not parse" line, an unknown action one "did not handle" line, an
    // empty action two lines, and text that is no JSON three. Action names match in any letter
    // case, but the handler gets the message as sent.
    const std::vector<Case> cases = {
        {"an object with a text action", R"({"action":"close","id":7})", true, Json::parse(R"({"action":"close","id":7})"), {}},
        {"a quoted word", R"("close")", true, Json{{"action", "close"}}, {}},
        {"the action in other letters", R"({"action":"CLOSE"})", true, Json::parse(R"({"action":"CLOSE"})"), {}},
        {"another action", R"({"action":"open"})", false, nullptr, {prefix + "did not handle '{\"action\":\"open\"}'"}},
        {"a numeric action", R"({"action":5})", false, nullptr, {prefix + "could not parse '{\"action\":5}'"}},
        {"an empty object", "{}", false, nullptr, {prefix + "could not parse '{}'"}},
        {"an array", R"(["close"])", false, nullptr, {prefix + "could not parse '[\"close\"]'"}},
        {"a number", "12", false, nullptr, {prefix + "could not parse '12'"}},
        {"an empty action", R"({"action":""})", false, nullptr,
         {"'{\"action\":\"\"}' is not formatted correctly", prefix + "did not handle '{\"action\":\"\"}'"}},
        {"no JSON", "close", false, nullptr,
         {prefix + "couldn't parse 'close' to JSON due to: [json.exception.parse_error.101]",
          "'close' is not formatted correctly", prefix + "did not handle 'close'"}},
        {"nesting too deep", deep, false, nullptr,
         {prefix + "couldn't parse '" + deep + "' to JSON due to: objects and arrays are nested deeper than 32 levels",
          "'" + deep + "' is not formatted correctly", prefix + "did not handle '" + deep + "'"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        fx.ClearLines();
        auto walk = processor->HandleJsMessage(c.raw, args);
        // A failed ASSERT leaves the whole test, so later cases do not run; the EXPECT checks go
        // on.
        ASSERT_TRUE(walk.IsCompletedSuccessfully());
        EXPECT_EQ(walk.GetResult(), c.handled);
        if (c.received.is_null()) {
            EXPECT_TRUE(calls.empty());
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].message, c.received);
            EXPECT_EQ(calls[0].message.dump(), c.received.dump()); // members in their order
            EXPECT_EQ(calls[0].args, args);
        }
        auto errors = Errors();
        ASSERT_EQ(errors.size(), c.lines.size()) << ::testing::PrintToString(errors);
        // Looks for a part of the line, since the parser's own text goes on after the error id.
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_NE(errors[i].find(c.lines[i]), std::string::npos) << errors[i];
    }
}

TEST_F(PageMessagesTest, AnOversizedMessageIsRefusedUnreadWithOneShortLine) {
    // Well-formed JSON, so its length is the only ground to refuse it: the padding alone has
    // kMaxLength bytes and the text around it adds 30.
    std::string huge = "{\"action\": \"close\", \"pad\": \"" + std::string(JsMessage::kMaxLength, 'x') + "\"}";
    auto walk = processor->HandleJsMessage(huge, args);
    ASSERT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_FALSE(walk.GetResult());
    EXPECT_TRUE(calls.empty());
    auto errors = Errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("couldn't parse '{\"action\": \"close\""), std::string::npos);
    EXPECT_NE(errors[0].find("to JSON due to: the message is longer than 65536 bytes"), std::string::npos);
    // The quoted message must be cut short, as the full text would exceed 65536 bytes on its own.
    EXPECT_LT(errors[0].size(), 1024u);
}

TEST_F(PageMessagesTest, WithoutReportingOnlyTheParseLinesRemain) {
    processor->reportUnhandledEvent = false;
    auto unparsed = processor->HandleJsMessage("close", args);
    EXPECT_FALSE(unparsed.GetResult());
    EXPECT_TRUE(Logged("couldn't parse 'close' to JSON due to: "));
    EXPECT_TRUE(Logged("'close' is not formatted correctly"));
    auto other = processor->HandleJsMessage(R"({"action":[]})", args);
    EXPECT_FALSE(other.GetResult());
    EXPECT_TRUE(Logged("could not parse '{\"action\":[]}'"));
    // The log is not cleared between the two messages, so this covers both.
    EXPECT_FALSE(Logged("did not handle"));
}

TEST_F(PageMessagesTest, AFailingHandlerFailsTheMessage) {
    // An exception from the handler fails the task and is not turned into "not handled"; the
    // original sits one level down as the inner exception.
    handler->reply = Reply::Throw;
    auto walk = processor->HandleJsMessage(R"("close")", args);
    ASSERT_TRUE(walk.IsFaulted());
    EXPECT_EQ(rt::ExceptionMessage(walk.Exception()->InnerException()), "close broke");
    EXPECT_FALSE(Logged("did not handle"));
}

} // namespace
