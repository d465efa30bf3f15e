// The chain walk that every event processor shares, run over each processor kind: the deep links', the
// push notifications' and the message center's, which needs this folder's handler base.
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterEventProcessorConfig.h"

#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Config/EventProcessorTestSupport.h"
#include "sdk/Scripts/DeepLinking/DeepLinkEventProcessorConfig.h"
#include "sdk/Scripts/Notifications/NotificationEventProcessorConfig.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using namespace VantorSDK::Scripts::Config;
using namespace VantorSDK::Scripts::Config::testsupport;
using DeepLinking::DeepLinkInfo;
using engine::LogType;
using Notifications::NotificationHandler;

namespace chaintest {

// One processor kind for the shared chain walk: its processor, a scripted handler of its chain, an
// event, the argument object its callers pass, and the line it writes for an event nobody takes.
struct DeepLinks {
    using Processor = DeepLinkEventProcessorConfig;
    // Overrides Handle itself, so the scripted reply is the handler's whole decision and no base
    // check comes before it.
    class Handler : public SequentialEventHandler<DeepLinkInfo>, public Script {
    public:
        rt::Task<bool> Handle(DeepLinkInfo, Args args) override { return Answer(args); }
    };
    static DeepLinkInfo Event() { return DeepLinkInfo::Create("app://open?code=1"); }
    static std::shared_ptr<rt::EventArgs> MakeArgs() { return rt::EventArgs::Empty(); }
    // The event's query value is 1 but the expected line shows a placeholder, so this kind also
    // checks that the value stays out of the log.
    static std::string Line() { return "DeepLinkEventProcessor: did not handle app://open?code=<redacted>"; }
};

struct PushEvents {
    using Processor = NotificationEventProcessorConfig;
    class Handler : public SequentialEventHandler<NotificationEventData>, public Script {
    public:
        rt::Task<bool> Handle(NotificationEventData, Args args) override { return Answer(args); }
    };
    static NotificationEventData Event() {
        NotificationHandler::PayloadMap payload{{"action", "openStreakWindow"}};
        return NotificationEventData::Create(NotificationHandler::NotificationId::RemoteNotification,
                                             "Push Notification", false, &payload);
    }
    // Null on purpose: with this kind the walk also runs without an argument object.
    static std::shared_ptr<rt::EventArgs> MakeArgs() { return nullptr; }
    static std::string Line() {
        return "NotificationEventProcessorConfig: did not handle Notification: RemoteNotification; Push Notification";
    }
};

struct MessageCenterLinks {
    using Processor = NotificationCenterEventProcessorConfig;
    // The base class decides in Handle whether a link is its own, so the scripted reply sits in
    // HandleAction. The event's scheme, its host "open" and the argument type below all have to
    // pass the base's checks, or no call would be recorded.
    class Handler : public Dashboard::NotificationCenter::NotificationCenterBaseHandler, public Script {
    public:
        std::string ActionName() const override { return "open"; }
        rt::Task<bool> HandleAction(DeepLinkInfo, Args args) override { return Answer(args); }
        // Page messages play no part in the walk, so this overload just declines.
        rt::Task<bool> HandleAction(std::string, Json, ArgsPtr) override { return rt::FromResult(false); }
    };
    static DeepLinkInfo Event() { return DeepLinkInfo::Create("msgcenter://open"); }
    static std::shared_ptr<rt::EventArgs> MakeArgs() {
        return std::make_shared<Processor::NotificationCenterArgs>(nullptr);
    }
    static std::string Line() { return "NotificationCenterEventProcessor: did not handle msgcenter://open"; }
};

} // namespace chaintest

namespace {

// Runs the same expectations against each kind. Handlers note their calls in the shared list, and
// the Took subscription collects the names of those that accepted, so a test can compare who was
// asked with who took the event.
template <class Kind>
class ChainWalkTest : public engine::testing::EngineTest {
protected:
    using Processor = typename Kind::Processor;
    using Handler = typename Kind::Handler;

    void SetUp() override {
        fx.Boot();
        // Took belongs to the processor type and not to an instance, so one subscription covers
        // each processor a test makes, including those made in a loop.
        took = Processor::Took->Subscribe(rt::Delegate<std::string>([this](std::string name) { takers.push_back(std::move(name)); }));
    }

    // CreateInstance enables the processor while its list is still empty, which already logs a
    // "has no handlers" error. Tests that count errors of every sort therefore clear the log after
    // calling this.
    Processor* MakeProcessor(const std::vector<Reply>& replies) {
        auto* processor = engine::ScriptableObject::CreateInstance<Processor>();
        for (size_t i = 0; i < replies.size(); ++i) {
            auto* handler = engine::ScriptableObject::CreateInstance<Handler>();
            // Labels follow the position in the list: index 0 is "A", index 1 is "B", so an
            // expected call list reads as the order of the walk.
            handler->label = std::string(1, static_cast<char>('A' + i));
            handler->reply = replies[i];
            handler->calls = &calls;
            processor->handlers.emplace_back(handler);
        }
        return processor;
    }
    // The unhandled line, however many times it was written.
    size_t UnhandledLines() const {
        // Counts matches instead of testing for one, so a line written twice fails a test that
        // expects 1.
        size_t n = 0;
        for (const auto& line : fx.Messages(LogType::Error))
            if (line.find(Kind::Line()) != std::string::npos) ++n;
        return n;
    }

    // Handlers write here through a raw pointer, so the list has to outlive every walk of the
    // test.
    std::vector<Call> calls;
    // The names the processor's Took event was raised with.
    std::vector<std::string> takers;
    rt::Subscription took;
};

using Kinds = ::testing::Types<chaintest::DeepLinks, chaintest::PushEvents, chaintest::MessageCenterLinks>;
// Each test below is instantiated once per kind, so a new kind needs only its struct and an entry
// in the list above.
TYPED_TEST_SUITE(ChainWalkTest, Kinds);

// The third handler would take the event as well, so a call list that ends at "B" shows that the
// walk stopped and did not merely run out of takers.
TYPED_TEST(ChainWalkTest, TheFirstHandlerThatTakesTheEventEndsTheWalk) {
    auto* processor = this->MakeProcessor({Reply::Decline, Reply::Take, Reply::Take});
    this->fx.ClearLines(); // the processor was enabled before its list was filled
    auto args = TypeParam::MakeArgs();
    auto walk = processor->Handle(TypeParam::Event(), args);
    // The scripted replies are finished tasks, so the walk is over by the time Handle returns and
    // its result can be read without waiting.
    ASSERT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_TRUE(walk.GetResult());
    EXPECT_EQ(Names(this->calls), (std::vector<std::string>{"A", "B"}));
    // The argument object reaches every handler unchanged.
    for (const auto& call : this->calls) EXPECT_EQ(call.args, args);
    EXPECT_EQ(this->fx.CountLines(LogType::Error), 0u);
    // The event carries the handler's type name, not its label, so the expected value is the same
    // whichever handler took it.
    EXPECT_EQ(this->takers, std::vector<std::string>{rt::TypeName<typename TypeParam::Handler>().Name});
}

TYPED_TEST(ChainWalkTest, AnEventNobodyTakesIsReportedUnlessTheAssetOrTheCallSaysNot) {
    struct Case {
        const char* name;
        bool reportUnhandledEvent;
        bool ignoreErrorReportFlag;
        size_t lines;
    };
    // With the asset's flag on, the line appears once; switching that flag off or passing true for
    // the call's ignore flag is each enough to silence it. The result stays false in all three
    // cases, so the flags affect the report alone.
    for (const Case& c : {Case{"reported", true, false, 1}, Case{"asset says not", false, false, 0},
                          Case{"call says not", true, true, 0}}) {
        SCOPED_TRACE(c.name);
        this->calls.clear();
        this->fx.ClearLines();
        auto* processor = this->MakeProcessor({Reply::Decline, Reply::Decline, Reply::Decline});
        processor->reportUnhandledEvent = c.reportUnhandledEvent;
        auto walk = processor->Handle(TypeParam::Event(), TypeParam::MakeArgs(), c.ignoreErrorReportFlag);
        ASSERT_TRUE(walk.IsCompletedSuccessfully());
        EXPECT_FALSE(walk.GetResult());
        EXPECT_EQ(Names(this->calls), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(this->UnhandledLines(), c.lines);
        EXPECT_TRUE(this->takers.empty());
    }
}

TYPED_TEST(ChainWalkTest, AFailingHandlerEndsTheWalkWithItsFailure) {
    // One handler throws out of the call itself ("B broke"), the other returns a failed task ("B
    // failed"). Both must surface as a faulted walk, so Handle may not let the direct throw escape
    // to its caller.
    for (Reply failure : {Reply::Throw, Reply::FailTask}) {
        this->calls.clear();
        this->fx.ClearLines();
        auto* processor = this->MakeProcessor({Reply::Decline, failure, Reply::Take});
        auto walk = processor->Handle(TypeParam::Event(), TypeParam::MakeArgs());
        ASSERT_TRUE(walk.IsFaulted());
        // The task wraps the handler's exception, so the original has to be taken from
        // InnerException.
        const auto* error = rt::ExceptionAs<rt::InvalidOperationException>(walk.Exception()->InnerException());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->Message(), failure == Reply::Throw ? "B broke" : "B failed");
        // The third handler would have taken the event; it is not asked, and a failure does not
        // count as an unhandled event either.
        EXPECT_EQ(Names(this->calls), (std::vector<std::string>{"A", "B"}));
        EXPECT_EQ(this->UnhandledLines(), 0u);
    }
}

TYPED_TEST(ChainWalkTest, AnEmptyListIsReportedWhenEnabledAndTakesNothing) {
    // The log is deliberately not cleared here, because the error written on enabling is the one
    // being checked.
    auto* processor = this->MakeProcessor({});
    EXPECT_TRUE(this->fx.HasLine(LogType::Error, rt::TypeName<typename TypeParam::Processor>().Name + " has no handlers"));
    auto walk = processor->Handle(TypeParam::Event(), TypeParam::MakeArgs());
    ASSERT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_FALSE(walk.GetResult());
    // An empty list also ends in the normal unhandled report, in addition to the error from
    // enabling.
    EXPECT_EQ(this->UnhandledLines(), 1u);
}

TYPED_TEST(ChainWalkTest, AWalkWaitsForEachHandlerToTheEnd) {
    auto* processor = this->MakeProcessor({Reply::Hold, Reply::Take});
    auto walk = processor->Handle(TypeParam::Event(), TypeParam::MakeArgs());
    EXPECT_FALSE(walk.IsCompleted());
    // "B" must not be asked while "A" is undecided, since "A" might still take the event.
    EXPECT_EQ(Names(this->calls), std::vector<std::string>{"A"});
    auto* first = processor->handlers[0].Get();
    // The list holds the handler base, and Script is a separate base of the same object, so only a
    // dynamic_cast can cross from one to the other. Setting the result resumes the walk inside
    // this call, which is why it can be checked on the next line.
    dynamic_cast<Script*>(first)->held->SetResult(false);
    ASSERT_TRUE(walk.IsCompletedSuccessfully());
    EXPECT_TRUE(walk.GetResult());
    EXPECT_EQ(Names(this->calls), (std::vector<std::string>{"A", "B"}));
    // Only the handler that took the event is named, once its handling is over.
    EXPECT_EQ(this->takers.size(), 1u);
}

} // namespace
