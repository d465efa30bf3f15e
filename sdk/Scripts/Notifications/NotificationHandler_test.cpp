#include "sdk/Scripts/Notifications/NotificationHandler.h"

#include "engine/testing/EngineFixture.h"
#include "platform/notifications/LocalNotifications.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::Notifications::NotificationHandler;
using platform::notifications::LocalNotifications;
using Id = NotificationHandler::NotificationId;

namespace {

using namespace std::chrono_literals;

class NotificationHandlerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Create();
        fx.Boot();
    }
    const std::chrono::system_clock::time_point t0 = std::chrono::sys_days(std::chrono::year{2026} / 12 / 27);
};

} // namespace

TEST_F(NotificationHandlerTest, EachIdIsPendingOnceOnTheTimerChannelWithItsTableText) {
    auto* handler = NotificationHandler::Instance();
    ASSERT_TRUE(LocalNotifications::Channel("timer_channel0").has_value());
    EXPECT_EQ(LocalNotifications::Channel("timer_channel0")->name, "Timer Game Channel");

    handler->SendNotification(Id::ComePlayAgain, t0 + 72h);
    handler->SendNotification(Id::PartyPowerRefilled, t0 + 5h);
    handler->SendNotification(Id::ComePlayAgain, t0 + 75h); // the later start moves it on

    auto pending = LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].id, 2);
    EXPECT_EQ(pending[0].title, "\U0001F389 Party Power refilled!");
    EXPECT_EQ(pending[0].body, "Come back to play and win MORE Vantor Points! \U0001F973");
    EXPECT_EQ(pending[0].fireTimeLocal, t0 + 5h);
    EXPECT_EQ(pending[1].id, 1);
    EXPECT_EQ(pending[1].title, "\U0001F451 Come play again!");
    EXPECT_EQ(pending[1].body, "We miss you!");
    EXPECT_EQ(pending[1].fireTimeLocal, t0 + 75h);
    for (const auto& n : pending) {
        EXPECT_EQ(n.channelId, "timer_channel0");
        EXPECT_EQ(n.largeIcon, "game_icon");
        EXPECT_EQ(n.smallIcon, "game_icon_small");
    }

    // An id without a text is not scheduled.
    handler->SendNotification(Id::RemoteNotification, t0);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "local notification 'RemoteNotification' is not recognized"));
    EXPECT_EQ(LocalNotifications::Pending().size(), 2u);

    LocalNotifications::Cancel(2);
    ASSERT_EQ(LocalNotifications::Pending().size(), 1u);
    EXPECT_EQ(LocalNotifications::Pending()[0].id, 1);
    LocalNotifications::CancelAll();
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}

TEST_F(NotificationHandlerTest, ANotificationOnAnUnknownChannelIsRefused) {
    platform::notifications::Notification notification;
    notification.id = 7;
    notification.channelId = "no_such_channel";
    EXPECT_THROW(LocalNotifications::Schedule(notification), rt::InvalidOperationException);
    EXPECT_TRUE(LocalNotifications::Pending().empty());
}
