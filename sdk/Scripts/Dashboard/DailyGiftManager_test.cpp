/*
 * Checks the gift calendar's two static functions against fixed dates and durations, then drives a
 * claim through a hand-built reward window in a booted test engine. The calendar cases need no
 * engine. The claim test hands the manager nothing but the window object, so the button and the
 * amount label have to be reached through the hierarchy built there.
 */
#include "sdk/Scripts/Dashboard/DailyGiftManager.h"

#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Registration.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace VantorSDK::Scripts;
using Dashboard::DailyGiftManager;
using namespace std::chrono;

TEST(DailyGiftCalendar, DaysRunFromTheFourteenthToTheTwentyFifthOfDecember2021) {
    struct Case {
        sys_days date;
        seconds time;
        int day;
    };
    // Both edges are pinned to the second: 14 December 00:00:00 is day 1 and 25 December 23:59:59
    // is day 12, while one second further out on either side gives 0. Inside, the 20th gives 20 -
    // 14 + 1 = 7. The 2022 row shows that the year counts as well.
    const Case cases[] = {
        {sys_days{year{2021} / December / 20}, hours(15), 7},
        {sys_days{year{2021} / December / 14}, seconds(0), 1},
        {sys_days{year{2021} / December / 25}, hours(23) + minutes(59) + seconds(59), 12},
        {sys_days{year{2021} / December / 13}, hours(23) + minutes(59) + seconds(59), 0},
        {sys_days{year{2021} / December / 26}, seconds(0), 0},
        {sys_days{year{2022} / December / 20}, seconds(0), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DailyGiftManager::CalendarDay(c.date + c.time), c.day) << (c.date + c.time).time_since_epoch().count();
    // 26 hours split into 1 day and 2 hours, which brings in the day field; the next case stays
    // under a day and has three fields.
    EXPECT_EQ(DailyGiftManager::CountdownText(hours(26) + minutes(3) + seconds(4)), "01:02:03:04");
    EXPECT_EQ(DailyGiftManager::CountdownText(minutes(5) + seconds(6)), "00:05:06");
}

namespace {
class DailyGiftTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Create();
        VantorSDK::RegisterTemplates();
        fx.Boot();
    }
};
} // namespace

TEST_F(DailyGiftTest, AClaimThatStopsEarlyTakesTheLoadScreenDown) {
    // The reward window: a panel with the reward button and, one level down, the amount.
    auto* window = engine::GameObject::CreateUI("Reward Window");
    auto* panel = engine::GameObject::CreateUI("Panel", window->transform());
    auto* icon = engine::GameObject::CreateUI("Icon - Reward", panel->transform())->AddComponent<engine::Button>();
    auto* box = engine::GameObject::CreateUI("Box", panel->transform());
    auto* amount = engine::GameObject::CreateUI("amount", box->transform())->AddComponent<engine::TextLabel>();
    // Starts hidden, so that the later activeSelf check proves that OpenRewardWindow showed it.
    window->SetActive(false);
    auto* load = engine::GameObject::CreateUI("Load Screen");
    load->SetActive(false);
    auto* manager = engine::GameObject::Create("DailyGift")->AddComponent<DailyGiftManager>();
    manager->loadScreen = engine::Ref<engine::GameObject>(load);
    manager->DailyGiftReward = 0; // no reward, and no configuration fetched either

    // Without the window's structure: the failure alert.
    manager->OpenRewardWindow();
    fx.Frame();
    auto alert = Popups::AlertManager::Instance()->CurrentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, "Daily Gift Reward Failed");
    EXPECT_EQ(alert->PositiveButton->Title, "Try Again");
    // Taken down before the second attempt, which runs with the window set.
    alert->Dismiss();

    manager->rewardWindow = engine::Ref<engine::GameObject>(window);
    manager->OpenRewardWindow();
    EXPECT_TRUE(window->activeSelf());
    EXPECT_EQ(amount->text(), "0");
    icon->Click();
    fx.Frame();
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "DailyGiftManager: Daily Gift Reward is 0 or userReward is null"));
    EXPECT_FALSE(load->activeSelf());
    EXPECT_FALSE(manager->PointsChanging());
}
