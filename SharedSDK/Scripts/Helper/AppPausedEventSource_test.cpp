/*
 * Drives the component through simulated application pauses and checks which events it raises and
 * in which order. SetUp hooks handlers to its three events, and each handler appends a word to the
 * shared events list, so one list shows both counts and order. The delay tests set
 * resumeDelayFrames before the first pause and then step frames by hand to place a check on either
 * side of the moment the resume is due.
 */
#include "SharedSDK/Scripts/Helper/AppPausedEventSource.h"

#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using SharedSDK::Scripts::Helper::AppPausedEventSource;

namespace {
class AppPausedEventSourceTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot([this](engine::Scene) {
            source = engine::GameObject::Create("Hud")->AddComponent<AppPausedEventSource>();
            // The handlers write to one list rather than three counters, because the first test
            // also checks that the state change comes before the specific event.
            source->onPauseStateChanged += rt::Delegate<bool>([this](bool paused) {
                events.push_back(paused ? "changed:true" : "changed:false");
            });
            source->onPaused += rt::Delegate<>([this] { events.push_back("paused"); });
            source->onResumed += rt::Delegate<>([this] { events.push_back("resumed"); });
        });
    }
    int Count(const std::string& event) const { return static_cast<int>(std::count(events.begin(), events.end(), event)); }

    AppPausedEventSource* source = nullptr;
    std::vector<std::string> events;
};
} // namespace

TEST_F(AppPausedEventSourceTest, WithoutADelayPauseAndResumeRaiseTheirEventsAtOnce) {
    fx.Pause();
    fx.Resume();
    EXPECT_EQ(events, (std::vector<std::string>{"changed:true", "paused", "changed:false", "resumed"}));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "pausing Hud"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "resuming Hud"));

    // The same sequence must come from calling the component directly, without the fixture's
    // application pause.
    events.clear();
    source->InvokePause();
    source->InvokeResume();
    EXPECT_EQ(events, (std::vector<std::string>{"changed:true", "paused", "changed:false", "resumed"}));
}

TEST_F(AppPausedEventSourceTest, ADelayedResumeWaitsForTheSecondEndOfFrame) {
    source->resumeDelayFrames = 2;
    fx.Pause();
    fx.Resume();
    EXPECT_EQ(Count("resumed"), 0);
    EXPECT_TRUE(source->IsWaitingForResume());
    fx.Frame();
    EXPECT_EQ(Count("resumed"), 0);
    fx.Frame();
    EXPECT_EQ(events.back(), "resumed");
    // Only the final count of the state change is checked, so this test leaves open when during
    // the delay it is raised.
    EXPECT_EQ(Count("changed:false"), 1);
    EXPECT_FALSE(source->IsWaitingForResume());
}

TEST_F(AppPausedEventSourceTest, APauseDuringTheDelayCancelsTheResume) {
    source->resumeDelayFrames = 2;
    fx.Pause();
    fx.Resume();
    fx.Frame();
    // One of the two waits is over here; the three frames that follow would be more than enough
    // for the resume if it were still pending.
    fx.Pause();
    fx.Frames(3);
    EXPECT_EQ(Count("resumed"), 0);
    EXPECT_EQ(Count("paused"), 2);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "delayed resume cancelled"));
}

TEST_F(AppPausedEventSourceTest, PausesAndResumesRepeatedInsideTheDelayRaiseOneResumeAfterTheLastOnesDelay) {
    source->resumeDelayFrames = 3;
    fx.Pause();
    fx.Resume();
    fx.Frame();
    fx.Pause();
    fx.Resume();
    fx.Frame();
    // This is the third frame since the first resume but only the second since the last one, so a
    // routine that ignored the new pause would raise its event here.
    fx.Frame();
    EXPECT_EQ(Count("resumed"), 0) << "the first resume's routine belongs to a cancelled cycle";
    fx.Frame();
    EXPECT_EQ(Count("resumed"), 1) << "three end-of-frame waits after the last resume";
    fx.Frames(5);
    EXPECT_EQ(Count("resumed"), 1);
    EXPECT_EQ(fx.CountLines(engine::LogType::Error), 1u) << "the superseded wait says so once";
}

TEST_F(AppPausedEventSourceTest, DestroyingTheComponentCancelsAPendingResume) {
    source->resumeDelayFrames = 2;
    fx.Pause();
    fx.Resume();
    engine::Object::Destroy(source->gameObject());
    // Three frames outlast the delay of two, so a surviving wait would show. The source pointer is
    // not used after the destruction.
    fx.Frames(3);
    EXPECT_EQ(Count("resumed"), 0);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "delayed resume cancelled"));
}
