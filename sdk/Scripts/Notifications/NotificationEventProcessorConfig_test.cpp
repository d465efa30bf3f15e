/*
 * Checks that the processor runs push events strictly one after the other and that event data
 * picks up its action. The fixture puts one handler in the chain whose answers the tests give by
 * hand, so a test can stop an event midway and look at what the next one has done. The semaphore's
 * count, 0 while an event holds the slot and 1 when it is free, shows whether the slot was handed
 * back.
 */
#include "sdk/Scripts/Notifications/NotificationEventProcessorConfig.h"

#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Config/EventProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using namespace VantorSDK::Scripts::Config;
using namespace VantorSDK::Scripts::Config::testsupport;
using VantorSDK::Scripts::Notifications::NotificationHandler;
using Id = NotificationHandler::NotificationId;

namespace {

// Holds every call until the test answers it, one answer source per call.
class HeldPushHandler : public SequentialEventHandler<NotificationEventData> {
public:
    std::vector<std::string> actions;
    std::vector<rt::TaskCompletionSource<bool>> answers;
    rt::Task<bool> Handle(NotificationEventData data, Args) override {
        // Recorded at the call, so the list shows which chains have started, in order.
        actions.push_back(data.Action);
        answers.emplace_back();
        // The task stays pending until the test completes the source with the same index.
        return answers.back().Task();
    }
};

class PushEventsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        processor = engine::ScriptableObject::CreateInstance<NotificationEventProcessorConfig>();
        handler = engine::ScriptableObject::CreateInstance<HeldPushHandler>();
        // The sole handler of the chain, so one event leads to one entry in actions and answers.
        processor->handlers.emplace_back(handler);
    }
    static NotificationEventData Push(const std::string& action) {
        NotificationHandler::PayloadMap payload{{"action", action}};
        // The payload is a local; the event keeps its own decoded record, so it outlives this map.
        return NotificationEventData::Create(Id::RemoteNotification, "Push Notification", false, &payload);
    }

    NotificationEventProcessorConfig* processor = nullptr;
    HeldPushHandler* handler = nullptr;
};

TEST_F(PushEventsTest, TwoPushEventsAreHandledOneAfterTheOther) {
    // Runs up to the handler's pending answer before it returns, and holds the slot from then on.
    auto first = processor->Handle(Push("first"), nullptr);
    auto second = processor->Handle(Push("second"), nullptr);
    // The second chain has not started while the first one's handler is still at work.
    EXPECT_EQ(handler->actions, std::vector<std::string>{"first"});
    EXPECT_EQ(NotificationEventProcessorConfig::HandleSemaphore().CurrentCount(), 0);

    // Everything follows inside this call: the first walk ends, the slot is released, and the
    // second event takes it and reaches the handler.
    handler->answers[0].SetResult(true);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    EXPECT_TRUE(first.GetResult());
    EXPECT_EQ(handler->actions, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(second.IsCompleted());

    // An answer of false is a normal result, not a failure, and frees the slot just the same.
    handler->answers[1].SetResult(false);
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_FALSE(second.GetResult());
    EXPECT_EQ(NotificationEventProcessorConfig::HandleSemaphore().CurrentCount(), 1);
}

TEST_F(PushEventsTest, AHandlerAnsweringFromAnotherThreadPassesTheSlotOnInTheFrameLoop) {
    auto first = processor->Handle(Push("first"), nullptr);
    auto second = processor->Handle(Push("second"), nullptr);
    // Joining makes sure the answer is set before the frame loop runs; the waiting code then
    // resumes in that loop, not on this thread.
    std::thread([this] { handler->answers[0].SetResult(true); }).join();
    ASSERT_TRUE(fx.RunUntil([&] { return first.IsCompleted(); }, 5));
    EXPECT_TRUE(first.GetResult());
    // Asserted before answers[1] is used, since that entry exists only once the second chain has
    // started.
    ASSERT_EQ(handler->actions, (std::vector<std::string>{"first", "second"}));
    std::thread([this] { handler->answers[1].SetResult(true); }).join();
    ASSERT_TRUE(fx.RunUntil([&] { return second.IsCompleted(); }, 5));
    EXPECT_TRUE(second.GetResult());
    EXPECT_EQ(NotificationEventProcessorConfig::HandleSemaphore().CurrentCount(), 1);
}

TEST_F(PushEventsTest, AFailedEventFreesTheSlotForTheNext) {
    auto failing = processor->Handle(Push("first"), nullptr);
    auto next = processor->Handle(Push("second"), nullptr);
    // The failure passes through the settled walk, so the slot is released before the exception
    // reaches the caller.
    handler->answers[0].SetException(std::make_exception_ptr(rt::InvalidOperationException("backend down")));
    ASSERT_TRUE(failing.IsFaulted());
    // The task's exception wraps the handler's own, hence the inner one is compared.
    EXPECT_EQ(rt::ExceptionMessage(failing.Exception()->InnerException()), "backend down");
    ASSERT_EQ(handler->actions.size(), 2u);
    handler->answers[1].SetResult(true);
    ASSERT_TRUE(next.IsCompletedSuccessfully());
    EXPECT_TRUE(next.GetResult());
    EXPECT_EQ(NotificationEventProcessorConfig::HandleSemaphore().CurrentCount(), 1);
}

TEST(NotificationEventDataTest, TheActionComesFromTheRawPayloadOrIsEmpty) {
    NotificationHandler::PayloadMap payload{{"action", "openNotificationCenter"}, {"google.message_id", "7"}, {"mid", "3"}};
    auto running = NotificationEventData::Create(Id::RemoteNotification, "Push Notification", false, &payload);
    EXPECT_EQ(running.Action, "openNotificationCenter");
    ASSERT_NE(running.Data, nullptr);
    EXPECT_EQ(running.Data->ID(), Id::RemoteNotification);
    EXPECT_EQ(running.Data->Title(), "Push Notification");
    EXPECT_FALSE(running.Data->IsLocalNotification());
    // No key or value holds a percent escape, so decoding leaves the map equal to the input.
    EXPECT_EQ(running.Data->RawPayload(), payload);
    // The messaging service's own keys are not part of the cleaned payload.
    EXPECT_EQ(running.Data->Payload(), (NotificationHandler::PayloadMap{{"action", "openNotificationCenter"}, {"mid", "3"}}));

    // A null map and a map without the key both give an empty action.
    EXPECT_EQ(NotificationEventData::Create(Id::Test, "t", true, nullptr).Action, "");
    NotificationHandler::PayloadMap none{{"mid", "1"}};
    EXPECT_EQ(NotificationEventData::Create(Id::Test, "t", true, &none).Action, "");

    // The notification that launched the app.
    EXPECT_EQ(NotificationEventData::Create(running.Data).Action, "openNotificationCenter");
    // Null launch data is accepted: the event is made with no record.
    auto absent = NotificationEventData::Create(NotificationHandler::LaunchDataPtr());
    EXPECT_EQ(absent.Action, "");
    EXPECT_EQ(absent.Data, nullptr);
}

} // namespace
