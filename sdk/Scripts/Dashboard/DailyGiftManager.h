#pragma once
// The holiday gift calendar of the dashboard (14 to 25 December 2021, UTC): a gift button in a container,
// active (open today's gift) or inactive (wait for the countdown), a reward window with the gift amount,
// and a points count-up after the gift is opened. The gift's state is editor data that nothing in this
// system writes, and nothing calls CheckForGift or SetUpPoints: they are there for a screen to bind.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "runtime/BoundTask.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/General/SingleInstance.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace VantorSDK::Scripts::UI {
class CoinFlyAnimation;
}

namespace VantorSDK::Scripts::Dashboard {

class DailyGiftManager;

class DailyGiftActiveButton : public engine::Component {
public:
    engine::Ref<engine::TextLabel> currentDay;
    engine::Ref<engine::Button> button;
    // rewardAmount is not shown.
    void CreateDailyGiftActiveButton(int day, int rewardAmount);
};

class DailyGiftInactiveButton : public engine::Component {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<engine::TextLabel> timeRemainingText;
    void CreateDailyGiftInactiveButton();
};

class DailyGiftManager : public General::SingleInstance<DailyGiftManager> {
public:
    using Clock = std::chrono::system_clock;

    // Editor-set references.
    engine::Ref<engine::GameObject> rewardWindow;
    std::string activeGiftButtonTemplate;   // template paths
    std::string inactiveGiftButtonTemplate;
    engine::Ref<engine::TextLabel> NumPoints;
    engine::Ref<engine::GameObject> loadScreen;
    engine::Ref<UI::CoinFlyAnimation> coinAnimation;
    engine::Ref<engine::GameObject> dailyGiftCointainer;
    // The inactive button's window, always a date in December 2021 (UTC).
    int startDay = 14, startHour = 0, startMinute = 0, startSecond = 0;
    int endDay = 25, endHour = 23, endMinute = 59, endSecond = 59;
    // The gift's state.
    bool IsDailyGiftAvailable = false;
    bool IsDailyGiftEnabled = false;
    bool active = false;
    std::int64_t NextDailyGiftAvailableAt = 0; // milliseconds since 1970 (UTC)
    int DailyGiftReward = 0;
    int NotifyRewardDailyGiftReward = 0;
    float AnimationTime = 0.6f;

    void CheckForGift();
    void SetUpPoints();
    void Initialize();
    void CreateDailyGiftButton();
    void Reset();
    void OpenRewardWindow();
    void CheckForDailyReset();

    // The day of the calendar at a time: 1 on 14 December 2021 to 12 on the 25th, 0 outside.
    static int CalendarDay(Clock::time_point utc);
    // "hh:mm:ss" under a day, else "dd:hh:mm:ss".
    static std::string CountdownText(std::chrono::seconds left);

    DailyGiftActiveButton* ActiveButton() const { return activeGiftButton.Get(); }
    DailyGiftInactiveButton* InactiveButton() const { return inactiveGiftButton.Get(); }
    float CurrentNumber() const { return _currentNumber; }
    bool PointsChanging() const { return _pointsChanging; }

    void Awake() override;
    void Update() override;

private:
    static rt::BoundTask<void> CheckForGiftAsync(engine::Ref<DailyGiftManager> self);
    static rt::BoundTask<void> SetUpPointsAsync(engine::Ref<DailyGiftManager> self);
    static rt::BoundTask<void> CheckForDailyResetAsync(engine::Ref<DailyGiftManager> self);
    static rt::BoundTask<void> ClaimAsync(engine::Ref<DailyGiftManager> self);
    void AfterGiftFetched();
    void ShowLoadScreen(bool shown);

    engine::Ref<DailyGiftActiveButton> activeGiftButton;
    engine::Ref<DailyGiftInactiveButton> inactiveGiftButton;
    std::shared_ptr<const Data::Model::UserRewardConfig> userReward;
    bool resetDay = false;
    bool startDailyGiftCountDown = false;
    bool startDailyGiftActiveCountdown = false;
    bool checkGift = false;
    float _initialNumber = 0, _desiredNumber = 0, _currentNumber = 0;
    bool _pointsChanging = false;
};

} // namespace VantorSDK::Scripts::Dashboard

RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::DailyGiftManager, "VantorSDK.Scripts.Dashboard.DailyGiftManager")
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::DailyGiftActiveButton, "VantorSDK.Scripts.Dashboard.DailyGiftActiveButton")
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::DailyGiftInactiveButton, "VantorSDK.Scripts.Dashboard.DailyGiftInactiveButton")
