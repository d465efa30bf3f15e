/*
 * Exercises the default app's messaging client: token announcements, message delivery and a
 * failing token request. The fixture subscribes handlers that collect what arrives under a mutex,
 * while the tests poll with PumpUntil until the expected count is reached and then look at the
 * lists. offMain starts true and stays false once a handler has run on the main thread or outside
 * the pool.
 */
#include "platform/backend/FirebaseMessaging.h"

#include "platform/backend/BackendTestSupport.h"
#include "platform/backend/FirebaseException.h"

#include <atomic>

namespace platform::backend {
namespace {

using testing::BackendTest;

class MessagingTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        messaging = FirebaseMessaging::DefaultInstance();
        // The handlers capture the fixture by plain pointer, so events a test triggers must arrive
        // before the fixture is destroyed.
        messaging->TokenReceived += FirebaseMessaging::TokenHandler(
            [this](FirebaseMessaging*, const FirebaseMessaging::TokenReceivedEventArgs& args) {
                std::lock_guard lock(mutex);
                tokens.push_back(args.Token);
                offMain = offMain && !rt::IsMainThread() && rt::ThreadPool::IsPoolThread();
            });
        messaging->MessageReceived += FirebaseMessaging::MessageHandler(
            [this](FirebaseMessaging*, const FirebaseMessaging::MessageReceivedEventArgs& args) {
                std::lock_guard lock(mutex);
                messages.push_back(args.Message);
                offMain = offMain && !rt::IsMainThread() && rt::ThreadPool::IsPoolThread();
            });
    }

    // Locks mutex itself, so it must not be called with the mutex held.
    size_t TokenCount() {
        std::lock_guard lock(mutex);
        return tokens.size();
    }

    std::shared_ptr<FirebaseMessaging> messaging;
    std::mutex mutex;
    std::vector<std::string> tokens;
    std::vector<std::shared_ptr<FirebaseMessage>> messages;
    std::atomic<bool> offMain{true};
};

TEST_F(MessagingTest, RegistrationOnInitAnnouncesTheTokenOnAWorker) {
    EXPECT_FALSE(messaging->TokenRegistrationOnInitEnabled());
    messaging->SetTokenRegistrationOnInitEnabled(true);
    EXPECT_TRUE(messaging->TokenRegistrationOnInitEnabled());
    ASSERT_TRUE(PumpUntil([&] { return TokenCount() == 1; }));
    // Read without the lock, as the one announcement triggered so far has already arrived.
    EXPECT_FALSE(tokens[0].empty());
    EXPECT_EQ(Await(messaging->GetTokenAsync()), tokens[0]);

    // A repeated announcement would carry the unchanged token and, arriving ahead of the refreshed
    // one, would make tokens[1] equal tokens[0].
    messaging->SetTokenRegistrationOnInitEnabled(true); // already on: no second announcement
    messaging->RefreshToken();
    ASSERT_TRUE(PumpUntil([&] { return TokenCount() == 2; }));
    EXPECT_NE(tokens[1], tokens[0]);
    EXPECT_EQ(Await(messaging->GetTokenAsync()), tokens[1]);
    EXPECT_TRUE(offMain);
}

TEST_F(MessagingTest, MessagesArriveOnAWorkerWithTheirData) {
    auto message = std::make_shared<FirebaseMessage>();
    message->From = "sender-1";
    message->MessageId = "m-1";
    message->Data = {{"action", "openStreakWindow"}};
    messaging->DeliverMessage(message);
    ASSERT_TRUE(PumpUntil([&] {
        std::lock_guard lock(mutex);
        return messages.size() == 1;
    }));
    // Compares pointers: the handler receives the same object, so the flag set through message
    // below also shows through messages[0].
    EXPECT_EQ(messages[0], message);
    EXPECT_EQ(messages[0]->Data.at("action"), "openStreakWindow");
    EXPECT_FALSE(messages[0]->NotificationOpened());
    message->SetNotificationOpened(true);
    EXPECT_TRUE(messages[0]->NotificationOpened());
    EXPECT_TRUE(offMain);
}

TEST_F(MessagingTest, ATokenRequestCanFail) {
    // Set before the request, because the flag is read when the task runs.
    messaging->SetTokenFailureForTesting(true);
    auto failed = Settle(messaging->GetTokenAsync());
    ASSERT_TRUE(failed.IsFaulted());
    // The task wraps what was thrown, so the FirebaseException is found among the inner
    // exceptions.
    EXPECT_TRUE(rt::ExceptionAs<FirebaseException>(failed.Exception()->InnerExceptions().at(0)));
}

} // namespace
} // namespace platform::backend
