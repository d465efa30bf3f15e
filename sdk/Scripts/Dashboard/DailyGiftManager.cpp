/*
 * Runs the holiday gift button, from fetching the reward config to counting the points label after
 * a claim. CheckForGift fetches the config, empties the container and builds an active or inactive
 * button. The countdown flags set there tell Update what to watch; once the next gift time has
 * passed, Update starts a refresh that rebuilds the button. A tap on the active button opens the
 * reward window, whose icon starts ClaimAsync. The claim then hands _initialNumber, _desiredNumber
 * and _pointsChanging to Update, which animates the label.
 */
#include "sdk/Scripts/Dashboard/DailyGiftManager.h"

#include "engine/Console.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "runtime/TaskForget.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Helper/Formatting.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/UI/CoinFlyAnimation.h"
#include "sdk/Scripts/UI/PlayAudio.h"

#include <algorithm>

namespace VantorSDK::Scripts::Dashboard {

using Data::UserDataManager;
using Logging::ULog;
using namespace std::chrono;

namespace {
constexpr const char* kCurrentPoints = "CurrentPoints";

// A time in December 2021, UTC.
DailyGiftManager::Clock::time_point December2021(int day, int hour, int minute, int second) {
    return sys_days{year{2021} / December / day} + hours(hour) + minutes(minute) + seconds(second);
}
const auto kCalendarStart = December2021(14, 0, 0, 0);
const auto kCalendarEnd = December2021(25, 23, 59, 59);

// Both ends count, so 25 December 23:59:59 still belongs to the calendar.
bool Within(DailyGiftManager::Clock::time_point t, DailyGiftManager::Clock::time_point from,
            DailyGiftManager::Clock::time_point to) {
    return t >= from && t <= to;
}

// The result must fit in 63 characters plus the terminator; the longest format used here gives 19.
std::string UtcText(DailyGiftManager::Clock::time_point t, const char* format) {
    const auto seconds = floor<std::chrono::seconds>(t);
    const std::time_t raw = DailyGiftManager::Clock::to_time_t(seconds);
    std::tm utc{};
    gmtime_r(&raw, &utc);
    char text[64];
    std::strftime(text, sizeof text, format, &utc);
    return text;
}
} // namespace

// --- the buttons -----------------------------------------------------------------------------------------

void DailyGiftActiveButton::CreateDailyGiftActiveButton(int day, int) {
    if (button) {
        // Clearing first leaves one listener however often the button is set up. The manager is
        // looked up at the tap, so nothing is captured that could go stale.
        button->onClick.Clear();
        button->onClick += rt::Delegate<>([] {
            if (auto* manager = DailyGiftManager::Instance()) manager->OpenRewardWindow();
        });
    }
    if (currentDay) currentDay->SetText(std::to_string(day));
}

void DailyGiftInactiveButton::CreateDailyGiftInactiveButton() {
    if (!button) return;
    button->onClick.Clear();
    button->onClick += rt::Delegate<>([] {
        engine::Console::Log("DailyGiftInactive: Listener added");
        auto alert = std::make_shared<Popups::Alert>(
            "Holiday Gift", "Your gift is not available right now. Please wait until the timer runs out and try again.", true);
        alert->SetPositiveButton("Okay", nullptr, true).Show();
    });
}

// --- the manager -------------------------------------------------------------------------------------------

int DailyGiftManager::CalendarDay(Clock::time_point utc) {
    // Day 0 means outside the calendar. Inside it, 14 December gives 14 - 13 = 1 and 25 December
    // gives 12.
    if (!Within(utc, kCalendarStart, kCalendarEnd)) return 0;
    const year_month_day date{floor<days>(utc)};
    return static_cast<int>(static_cast<unsigned>(date.day())) - 13;
}

std::string DailyGiftManager::CountdownText(std::chrono::seconds left) {
    // A time already past shows as 00:00:00. The day field appears only when needed: 3661 s gives
    // 01:01:01, and 93784 s gives 01:02:03:04.
    const long long total = std::max<long long>(0, left.count());
    const long long d = total / 86400, h = total / 3600 % 24, m = total / 60 % 60, s = total % 60;
    if (d == 0) return rt::Format("{0:02}:{1:02}:{2:02}", h, m, s);
    return rt::Format("{0:02}:{1:02}:{2:02}:{3:02}", d, h, m, s);
}

void DailyGiftManager::Awake() {
    SingleInstance::Awake();
    resetDay = false;
}

void DailyGiftManager::CheckForGift() {
    rt::Forget(CheckForGiftAsync(engine::Ref<DailyGiftManager>(this)), "DailyGiftManager.CheckForGift");
}

// Without a UserDataManager this ends early and leaves the old reward and button in place.
// Otherwise the new config is stored before AfterGiftFetched, since the button is built only when
// userReward is set.
rt::BoundTask<void> DailyGiftManager::CheckForGiftAsync(engine::Ref<DailyGiftManager> self) {
    engine::Console::Log("DailyGiftManger : Checking for Gift");
    auto* udm = UserDataManager::Instance();
    if (!udm) co_return;
    auto fetch = udm->GetUserRewardConfig(false, nullptr);
    UserDataManager::UserRewardConfigPtr config = co_await fetch;
    self->userReward = std::move(config);
    self->AfterGiftFetched();
}

void DailyGiftManager::AfterGiftFetched() {
    // The container must be emptied before Initialize; the other way round, the new button would
    // be removed with the old one.
    Reset();
    if (rewardWindow && rewardWindow->activeSelf()) {
        engine::Console::Log("DailyGift: Delete open alert window during media swap");
        rewardWindow->SetActive(false);
    }
    Initialize();
}

void DailyGiftManager::SetUpPoints() {
    rt::Forget(SetUpPointsAsync(engine::Ref<DailyGiftManager>(this)), "DailyGiftManager.SetUpPoints");
}

rt::BoundTask<void> DailyGiftManager::SetUpPointsAsync(engine::Ref<DailyGiftManager> self) {
    auto* udm = UserDataManager::Instance();
    if (!udm) co_return;
    auto fetch = udm->GetUserRewardConfig(false, nullptr);
    UserDataManager::UserRewardConfigPtr config = co_await fetch;
    self->userReward = std::move(config);
    // The config is stored even when no gift is available; only the saved points and the animation
    // range depend on that.
    if (!self->IsDailyGiftAvailable || !self->userReward) co_return;
    engine::PlayerPrefs::SetInt(kCurrentPoints, self->userReward->VantorPoints);
    // This sets the range but not _pointsChanging, so no count starts here. ClaimAsync sets the
    // range again before it starts one.
    self->_initialNumber = self->_currentNumber;
    self->_desiredNumber = static_cast<float>(self->userReward->VantorPoints);
}

void DailyGiftManager::Initialize() {
    checkGift = false;
    CreateDailyGiftButton();
}

void DailyGiftManager::CreateDailyGiftButton() {
    // The start and end fields supply only the day and the time; month and year are fixed to
    // December 2021.
    const auto windowStart = December2021(startDay, startHour, startMinute, startSecond);
    const auto windowEnd = December2021(endDay, endHour, endMinute, endSecond);
    if (!userReward) return;
    const auto now = engine::WallClock::UtcNow();
    engine::Transform* container = dailyGiftCointainer ? dailyGiftCointainer->transform() : nullptr;
    // The two countdown flags are set as opposites in this branch and the next, so Update follows
    // only the button that was built.
    if (IsDailyGiftAvailable && IsDailyGiftEnabled) {
        startDailyGiftCountDown = false;
        startDailyGiftActiveCountdown = true;
        auto* created = engine::Object::Instantiate(activeGiftButtonTemplate, container);
        activeGiftButton = engine::Ref<DailyGiftActiveButton>(created ? created->GetComponent<DailyGiftActiveButton>() : nullptr);
        const int day = CalendarDay(now);
        // Day 0 does not hide the container, it only leaves its state as it was; the button is
        // created either way.
        if (day > 0 && dailyGiftCointainer) dailyGiftCointainer->SetActive(true);
        if (activeGiftButton) activeGiftButton->CreateDailyGiftActiveButton(day, DailyGiftReward);
        engine::Console::Log("DailyGiftManager: Creating daily gift active button; Current day = " + std::to_string(day));
    } else if (IsDailyGiftEnabled) {
        auto* created = engine::Object::Instantiate(inactiveGiftButtonTemplate, container);
        inactiveGiftButton = engine::Ref<DailyGiftInactiveButton>(created ? created->GetComponent<DailyGiftInactiveButton>() : nullptr);
        // Either range is enough to show the container: the configured window or the fixed
        // calendar.
        if ((Within(now, windowStart, windowEnd) || Within(now, kCalendarStart, kCalendarEnd)) && dailyGiftCointainer)
            dailyGiftCointainer->SetActive(true);
        if (inactiveGiftButton) inactiveGiftButton->CreateDailyGiftInactiveButton();
        startDailyGiftCountDown = true;
        startDailyGiftActiveCountdown = false;
    } else {
        // Reached whenever IsDailyGiftEnabled is false; the date is logged but plays no part in
        // the choice.
        Reset();
        if (dailyGiftCointainer) dailyGiftCointainer->SetActive(false);
        engine::Console::Log("DailyGiftManager: date not between start and end date - Date:" + UtcText(now, "%m/%d/%Y %H:%M:%S"));
    }
}

void DailyGiftManager::Reset() {
    if (!dailyGiftCointainer) return;
    auto* container = dailyGiftCointainer->transform();
    std::vector<engine::GameObject*> children;
    // The children are collected before DetachChildren, which leaves nothing to iterate over.
    // Detaching them means the container is empty for the next button without relying on when
    // Destroy takes effect.
    for (int i = 0; i < container->childCount(); ++i) children.push_back(container->GetChild(i)->gameObject());
    container->DetachChildren();
    for (auto* child : children) engine::Object::Destroy(child);
}

void DailyGiftManager::Update() {
    const auto now = engine::WallClock::UtcNow();
    // NextDailyGiftAvailableAt is in milliseconds since the Unix epoch; the checks below treat 0
    // or less as no time set.
    const auto nextGift = Clock::time_point(milliseconds(NextDailyGiftAvailableAt));
    if (startDailyGiftCountDown) {
        engine::Console::LogError("this should be disabled, figure out how it's getting called");
        if (!userReward) {
            engine::Console::Log("DailyGiftManager: User reward is null");
        } else if (IsDailyGiftAvailable) {
            // resetDay is a latch. The refresh runs across frames, and without the latch each
            // Update in the meantime would start another.
            if (!resetDay) {
                resetDay = true;
                CheckForDailyReset();
            }
        } else if (NextDailyGiftAvailableAt > 0) {
            if (now > nextGift) {
                if (!resetDay) {
                    resetDay = true;
                    startDailyGiftCountDown = false;
                    CheckForDailyReset();
                }
            } else if (inactiveGiftButton && inactiveGiftButton->timeRemainingText) {
                // The cast drops fractions, so 59.9 s left reads 00:00:59.
                inactiveGiftButton->timeRemainingText->SetText(CountdownText(duration_cast<seconds>(nextGift - now)));
            }
        }
    }
    // The active button shows no countdown; this part only waits for the next gift time and then
    // refreshes once.
    if (startDailyGiftActiveCountdown) {
        if (!userReward) {
            engine::Console::Log("DailyGiftManager: User reward is null");
        } else if (IsDailyGiftAvailable && NextDailyGiftAvailableAt > 0 && now > nextGift && !resetDay) {
            engine::Console::Log("DailyGift: Day reset, Active button UI updated");
            resetDay = true;
            CheckForDailyReset();
        }
    }
    if (_pointsChanging) {
        // AnimationTime acts as a rate, so a larger value finishes sooner. From 100 to 200 with a
        // value of 2 and frames of 0.1 s, each step is 20 and the count ends after five frames.
        // When the points fall, the step is negative and max is the limit.
        const float step = AnimationTime * engine::Time::deltaTime() * (_desiredNumber - _initialNumber);
        _currentNumber = _desiredNumber >= _initialNumber ? std::min(_currentNumber + step, _desiredNumber)
                                                         : std::max(_currentNumber + step, _desiredNumber);
        if (NumPoints) NumPoints->SetText(Helper::Formatting::FormatVantorPoints(static_cast<int>(_currentNumber)));
        // Exact float comparison works because min or max sets the last step to _desiredNumber
        // itself.
        if (_currentNumber == _desiredNumber) _pointsChanging = false;
    }
}

void DailyGiftManager::CheckForDailyReset() {
    rt::Forget(CheckForDailyResetAsync(engine::Ref<DailyGiftManager>(this)), "DailyGiftManager.CheckForDailyReset");
}

rt::BoundTask<void> DailyGiftManager::CheckForDailyResetAsync(engine::Ref<DailyGiftManager> self) {
    if (!self->active) {
        engine::Console::Log("DailyGiftManager: Daily gift is no longer active");
        co_return;
    }
    auto* udm = UserDataManager::Instance();
    if (!udm) co_return;
    // The update is awaited before the fetch starts, so the button is rebuilt from a config
    // requested after it finished.
    auto update = udm->UpdateUserRewardConfig(false, nullptr);
    co_await update;
    auto fetch = CheckForGiftAsync(self);
    co_await fetch;
}

void DailyGiftManager::OpenRewardWindow() {
    // Remembers the balance before the claim, which becomes the start of the count. With 500
    // points now and 550 after the claim, the label runs from 500 to 550.
    if (userReward) _currentNumber = static_cast<float>(userReward->VantorPoints);
    engine::Transform* panel = rewardWindow && rewardWindow->transform()->childCount() > 0 ? rewardWindow->transform()->GetChild(0) : nullptr;
    engine::Transform* iconObject = panel ? panel->Find("Icon - Reward") : nullptr;
    engine::Button* reward = iconObject ? iconObject->GetComponent<engine::Button>() : nullptr;
    engine::TextLabel* amount = nullptr;
    // The amount label sits two levels below the panel, under a child that is not fixed, so each
    // child is searched until one yields a TextLabel. The reward icon must be a direct child.
    if (panel)
        for (int i = 0; i < panel->childCount() && !amount; ++i)
            if (auto* found = panel->GetChild(i)->Find("amount")) amount = found->GetComponent<engine::TextLabel>();
    // The window depends on this hierarchy and these object names. If either part is not found, an
    // alert is shown and the window is not opened.
    if (!reward || !amount) {
        ULog::Log("DailyGiftManager - Exception: the reward window has no reward button or amount text");
        auto alert = std::make_shared<Popups::Alert>("Daily Gift Reward Failed",
                                                     "Oops..something went wrong on our end. Please try again.", true);
        alert->SetPositiveButton("Try Again", nullptr, true).Show();
        return;
    }
    engine::Ref<DailyGiftManager> self(this);
    reward->onClick.Clear();
    // The reference is tested at the tap, since the window's button may outlive the manager.
    reward->onClick += rt::Delegate<>([self] {
        if (self) rt::Forget(ClaimAsync(self), "DailyGiftManager.Claim");
    });
    amount->SetText(std::to_string(DailyGiftReward));
    rewardWindow->SetActive(true);
}

void DailyGiftManager::ShowLoadScreen(bool shown) {
    if (loadScreen) loadScreen->SetActive(shown);
}

rt::BoundTask<void> DailyGiftManager::ClaimAsync(engine::Ref<DailyGiftManager> self) {
    self->ShowLoadScreen(true);
    if (!self->userReward || self->DailyGiftReward == 0) {
        engine::Console::Log("DailyGiftManager: Daily Gift Reward is 0 or userReward is null");
        // Nothing more comes to take the load screen down.
        self->ShowLoadScreen(false);
        co_return;
    }
    engine::Console::Log("DailyGiftManager: User opened gift.");
    auto* udm = UserDataManager::Instance();
    if (udm) {
        // Update first, then fetch, so that userReward holds the balance after the claim. Without
        // a UserDataManager the earlier reward is kept and the claim goes on with it.
        auto update = udm->UpdateUserRewardConfig(false, nullptr);
        co_await update;
        auto fetch = udm->GetUserRewardConfig(false, nullptr);
        UserDataManager::UserRewardConfigPtr config = co_await fetch;
        self->userReward = std::move(config);
    }
    engine::Console::Log("Current points playerprefs = " + std::to_string(engine::PlayerPrefs::GetInt(kCurrentPoints, 0)));
    // Checked only after the refresh. With no positive amount the claim ends without animation or
    // sound, and the load screen comes down here as well.
    if (!self->userReward || self->NotifyRewardDailyGiftReward <= 0) {
        engine::Console::Log("DailyRewardManager: NotifyRewardDailyGiftReward " + std::to_string(self->NotifyRewardDailyGiftReward));
        self->ShowLoadScreen(false);
        co_return;
    }
    // _currentNumber still holds the balance stored when the window opened, so the difference
    // logged below is the amount gained.
    self->_initialNumber = self->_currentNumber;
    self->_desiredNumber = static_cast<float>(self->userReward->VantorPoints);
    self->ShowLoadScreen(false);
    const auto now = engine::WallClock::UtcNow();
    engine::Console::Log("Daily Gift Manager: User received gift on: " + UtcText(now, "%m/%d/%Y") + "; at " +
                         UtcText(now, "%H:%M:%S") + ". Gift Amount:  " +
                         std::to_string(static_cast<int>(self->_desiredNumber - self->_initialNumber)));
    // From here Update does the counting, using the range set above.
    self->_pointsChanging = true;
    if (self->coinAnimation) self->coinAnimation->Animate();
    if (self->rewardWindow && self->rewardWindow->transform()->childCount() > 0)
        if (auto* audio = self->rewardWindow->transform()->GetChild(0)->GetComponent<UI::PlayAudio>()) audio->PlaySound();
}

} // namespace VantorSDK::Scripts::Dashboard
