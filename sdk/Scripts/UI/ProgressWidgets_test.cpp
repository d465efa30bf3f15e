/*
 * Tests the countdown timer and two progress bars by stepping engine frames and reading back
 * texts, fills, colours and events. Countdown tests move a fixed wall clock by hand, while bar
 * tests measure game time in frames from a mark. Widgets are built on inactive objects, wired up
 * and only then activated, so they wake with their references in place. Times just before and just
 * after an expected change pin down when it happens.
 */
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"
#include "engine/tweening/Sequence.h"
#include "sdk/Scripts/UI/CountdownTimer.h"
#include "sdk/Scripts/UI/DelayedProgressBar.h"
#include "sdk/Scripts/UI/DeltaProgressBar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace VantorSDK::Scripts::UI;
using engine::testing::FramesFor;
using namespace std::chrono_literals;

namespace {

class ProgressWidgetsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        engine::WallClock::SetUtcNow(kNow);
    }
    // The clock setting is static and would outlive the test, so the real clock is put back for
    // whatever runs next.
    void TearDown() override { engine::WallClock::UseSystemClock(); }

    // An inactive object with a label, so the caller sets fields before it wakes.
    static engine::GameObject* Holder(const char* name) {
        auto* object = engine::GameObject::CreateUI(name);
        object->SetActive(false);
        return object;
    }
    static engine::Image* Fill(engine::GameObject* parent, const char* name) {
        return engine::GameObject::CreateUI(name, parent->transform())->AddComponent<engine::Image>();
    }
    // Runs game time forward to `seconds` since the mark.
    void RunTo(double seconds) {
        // The target counts from the mark, not from the last call: RunTo(0.45) followed by
        // RunTo(1.0) advances only about 0.55 s more. A time already passed runs no frames.
        const int target = FramesFor(seconds);
        while (engine::Time::frameCount() - mark < target) fx.Frame();
    }
    void Mark() { mark = engine::Time::frameCount(); }

    // A fixed midnight, 20000 whole days after the clock's epoch, so that results don't depend on
    // when the test runs.
    static inline const auto kNow = std::chrono::system_clock::time_point{} + 20000 * 24h;
    int mark = 0;
};

} // namespace

TEST_F(ProgressWidgetsTest, TheCountdownWritesEachStyle) {
    struct Case {
        std::chrono::seconds left;
        CountdownTimer::Style style;
        const char* text;
    };
    using S = CountdownTimer::Style;
    // 26 hours is 1 day and 2 hours: the formatted style keeps counting hours past 24, while the
    // others split off the day. The single-unit style rounds down, so 90 minutes reads "1 hour"
    // and 50 hours "2 days", and it uses the singular for one. The two-unit style keeps a zero
    // minute in front of the seconds.
    const Case cases[] = {
        {26h, S::Formatted, "26H 00M 00S "}, {26h, S::MostSignificant, "1 day"}, {26h, S::TwoMostSignificant, "1d 2h "},
        {59s, S::Formatted, "00H 00M 59S "}, {59s, S::MostSignificant, "59 seconds"}, {59s, S::TwoMostSignificant, "0m 59s "},
        {1s, S::MostSignificant, "1 second"},  {1s, S::TwoMostSignificant, "0m 1s "},
        {90min, S::MostSignificant, "1 hour"}, {50h, S::MostSignificant, "2 days"}, {2min, S::MostSignificant, "2 minutes"},
    };
    auto* object = Holder("Timer");
    auto* timer = object->AddComponent<CountdownTimer>();
    timer->countdownText = engine::Ref<engine::TextLabel>(object->AddComponent<engine::TextLabel>());
    object->SetActive(true);
    for (const auto& c : cases) {
        // The style is set before the end time because no frame runs before the check: SetEndTime
        // has to write the text itself.
        timer->timerStyle = c.style;
        timer->SetEndTime(kNow + c.left);
        EXPECT_EQ(timer->countdownText->text(), c.text) << c.left.count() << " s, " << rt::EnumToString(c.style);
    }
}

TEST_F(ProgressWidgetsTest, AnEndTimeInThePastStartsThenEndsOnceWithTheEndText) {
    auto* object = Holder("Timer");
    auto* timer = object->AddComponent<CountdownTimer>();
    timer->countdownText = engine::Ref<engine::TextLabel>(object->AddComponent<engine::TextLabel>());
    timer->hasEndText = true;
    timer->textShownOnEnd = "Ready!";
    std::vector<std::string> events;
    timer->onTimerStart += rt::Delegate<std::chrono::system_clock::time_point>(
        [&](std::chrono::system_clock::time_point end) { events.push_back(end == kNow - 5s ? "start at the end time" : "start"); });
    timer->onTimerEnd += rt::Delegate<>([&] { events.push_back("end"); });
    object->SetActive(true);
    fx.Frames(2); // nothing set: ended, nothing written
    EXPECT_EQ(timer->countdownText->text(), "");

    // The start event and the zeroed text come within this call, even though the time has already
    // passed; the end event and end text wait for a later frame. Three frames then show that the
    // end is raised once and not repeated.
    timer->SetEndTime(kNow - 5s);
    EXPECT_EQ(events, std::vector<std::string>{"start at the end time"});
    EXPECT_EQ(timer->countdownText->text(), "00H 00M 00S ");
    fx.Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"start at the end time", "end"}));
    EXPECT_EQ(timer->countdownText->text(), "Ready!");

    // A refresh every third frame; 0 refreshes every frame.
    timer->updateFrequencyFrames = 3;
    timer->SetEndTime(kNow + 10s);
    // The clock jumps 10 s past the end, so the timer ends at its next refresh. With a refresh
    // every third frame that is at most three frames away, and the limit of five keeps a failing
    // timer from looping forever. The frame it ends on must be a multiple of 3.
    engine::WallClock::SetUtcNow(kNow + 20s);
    int frames = 0;
    while (!timer->HasEnded() && frames < 5) fx.Frame(), ++frames;
    EXPECT_EQ(engine::Time::frameCount() % 3, 0);
    timer->updateFrequencyFrames = 0;
    timer->SetEndTime(kNow + 30s);
    engine::WallClock::SetUtcNow(kNow + 40s);
    // With a frequency of 0 a single frame is enough to notice the end.
    fx.Frame();
    EXPECT_TRUE(timer->HasEnded());
}

TEST_F(ProgressWidgetsTest, TheDelayedBarJumpsOneFillAndTheOtherCatchesUpAfterAPause) {
    auto* object = Holder("Bar");
    auto* bar = object->AddComponent<DelayedProgressBar>();
    auto* back = Fill(object, "Delta");
    auto* front = Fill(object, "Current");
    bar->deltaFill = engine::Ref<engine::Image>(back);
    bar->currentFill = engine::Ref<engine::Image>(front);
    std::vector<float> finished;
    bar->onProgressFinishedChanged += rt::Delegate<float>([&](float p) { finished.push_back(p); });
    object->SetActive(true);
    bar->SetProgress(0.2f, true, true);
    EXPECT_FLOAT_EQ(front->fillAmount(), 0.2f);
    // Events raised by the setup call are dropped, so each step below sees only its own.
    finished.clear();

    struct Step {
        float to;
        engine::Image* jumps;
        engine::Image* follows;
        float from;
    };
    // On a rise the back fill jumps and the front one catches up; on a fall they swap roles. The
    // second step starts from the 0.6 where the first one ended, so their order matters.
    for (const Step& step : {Step{0.6f, back, front, 0.2f}, Step{0.2f, front, back, 0.6f}}) {
        SCOPED_TRACE(step.to);
        Mark();
        bar->SetProgressValue(step.to);
        EXPECT_FLOAT_EQ(step.jumps->fillAmount(), step.to);
        EXPECT_FLOAT_EQ(step.follows->fillAmount(), step.from);
        RunTo(0.45);
        EXPECT_FLOAT_EQ(step.follows->fillAmount(), step.from); // still hesitating
        RunTo(1.0);
        // Halfway through, the follower must have moved clearly but not reported yet; the finished
        // event is due only when it arrives.
        EXPECT_GT(std::abs(step.follows->fillAmount() - step.from), 0.1f);
        EXPECT_TRUE(finished.empty());
        RunTo(1.55);
        EXPECT_FLOAT_EQ(step.follows->fillAmount(), step.to);
        EXPECT_EQ(finished, std::vector<float>{step.to});
        finished.clear();
    }
    // The same value again: an instant update that still tells its listeners.
    bar->SetProgressValue(0.2f);
    EXPECT_EQ(finished, std::vector<float>{0.2f});
    EXPECT_FALSE(bar->Pause()); // nothing running
}

TEST_F(ProgressWidgetsTest, TheDeltaBarFillsTheGainThenCompletesToFull) {
    auto* object = Holder("Bar");
    auto* bar = object->AddComponent<DeltaProgressBar>();
    auto* back = Fill(object, "Updated");
    auto* front = Fill(object, "Previous");
    auto* divider = Fill(object, "Divider");
    // The width gives the divider round positions: a centred fill 1000 wide runs from -500 to 500,
    // so progress 0.5 sits at 0 and 0.75 at 250.
    front->rectTransform()->SetSizeDelta({1000, 40});
    bar->previousProgressFill = engine::Ref<engine::Image>(front);
    bar->updatedProgressFill = engine::Ref<engine::Image>(back);
    bar->divider = engine::Ref<engine::Image>(divider);
    // Both animations are set before the object wakes, since waking already makes a first progress
    // change.
    bar->deltaFillAnimation = std::make_shared<DeltaProgressBar::LegacyDeltaAnimation>();
    bar->completedAnimation = std::make_shared<DeltaProgressBar::LegacyCompleteAnimation>();
    std::vector<float> changed;
    int filled = 0;
    bar->finishedChanging += rt::Delegate<float>([&](float p) { changed.push_back(p); });
    bar->filled += rt::Delegate<>([&] { ++filled; });
    object->SetActive(true);
    EXPECT_EQ(changed, std::vector<float>{0.0f}); // woken: 0 to 0 at once
    changed.clear();

    Mark();
    // From 0.5 to 1.0: both fills start at the old value, then the back one grows to show the
    // gain, and the front one follows after a colour change.
    bar->SetProgress(0.5f, 1.0f, false, true);
    EXPECT_FLOAT_EQ(front->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(back->fillAmount(), 0.5f);
    EXPECT_EQ(back->color(), bar->updatedProgressColor);
    EXPECT_TRUE(divider->gameObject()->activeSelf());
    EXPECT_NEAR(divider->transform()->localPosition().x, 0, 0.01); // the middle of a centred 1000-wide fill

    RunTo(0.45);
    EXPECT_FLOAT_EQ(back->fillAmount(), 0.5f);
    RunTo(1.0);
    // Half of the one-second fill has passed: 0.5 + 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(back->fillAmount(), 0.75f, 0.02f); // linear over 1 s after 0.5 s
    RunTo(1.45);
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(front->color(), engine::Color::white());
    RunTo(1.55);
    EXPECT_FLOAT_EQ(back->fillAmount(), 1.0f);
    EXPECT_EQ(changed, std::vector<float>{1.0f});
    // The change event has fired by now, and the front fill turns from white to red before it
    // starts to grow.
    RunTo(1.65);
    EXPECT_EQ(front->color(), (engine::Color{1, 0, 0, 1}));
    RunTo(1.95);
    // The front fill is still waiting at its old value, and the filled event must not come before
    // it has caught up.
    EXPECT_FLOAT_EQ(front->fillAmount(), 0.5f);
    EXPECT_EQ(filled, 0);
    RunTo(2.25);
    EXPECT_NEAR(front->fillAmount(), 0.75f, 0.04f);
    // The tolerance of 40 matches the 0.04 allowed on the fill, over a width of 1000.
    EXPECT_NEAR(divider->transform()->localPosition().x, 250, 40); // it follows the front fill
    RunTo(2.55);
    EXPECT_FLOAT_EQ(front->fillAmount(), 1.0f);
    // At full progress the divider is hidden, the filled event has come once and no sequence is
    // left running.
    EXPECT_FALSE(divider->gameObject()->activeSelf());
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(bar->CurrentSequence(), nullptr);

    // A previous value above the new one starts both fills at the new one.
    changed.clear();
    bar->SetProgress(0.8f, 0.3f, true, true);
    EXPECT_FLOAT_EQ(front->fillAmount(), 0.3f);
    EXPECT_FLOAT_EQ(back->fillAmount(), 0.3f);
    EXPECT_EQ(changed, std::vector<float>{0.3f});
    // Stopping at 0.3 must not count as filled, so the counter stays at 1 from the earlier run,
    // and the divider shows again.
    EXPECT_EQ(filled, 1);
    EXPECT_TRUE(divider->gameObject()->activeSelf());
}
