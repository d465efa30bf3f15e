/*
 * Steps a timeline through an engine fixture in frames of fixed length and compares the callbacks
 * it makes with an expected log. Make builds one object with a receiver and a timeline, the test
 * adds markers or clips, and Frames advances the engine. Reactions and the stopped event write
 * into one shared log, tagged with the frame number, so both order and timing are checked. A
 * timeline has to end before the next Make, because its callbacks still write to the same log and
 * frame counter.
 */
#include "engine/TimelinePlayer.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SignalReceiver.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using engine::testing::EngineFixture;

namespace {

// A step that adds up exactly in binary, so marker times fall on frame boundaries without rounding.
constexpr double kStep = 0.125;

// Each test gets a new fixture object from gtest, and SetUp boots the engine before the body runs.
// Make is not part of SetUp because some tests call it once per case.
class TimelinePlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        fx.Boot();
    }
    // A fresh playing timeline with its receiver, a fresh log and frame count.
    void Make() {
        log.clear();
        frame = 0;
        go = GameObject::Create("effect");
        receiver = go->AddComponent<SignalReceiver>();
        timeline = go->AddComponent<TimelinePlayer>();
        // The handler reads frame when it runs, not when it is added, so the entry carries the
        // frame in which the play ended.
        timeline->stopped += [this](TimelinePlayer*) { log.push_back("stopped@" + std::to_string(frame)); };
    }
    // Binds reaction i to write "r<i>@<frame>".
    void Bind(int index) {
        receiver->SetReaction(index, [this, index] { log.push_back("r" + std::to_string(index) + "@" + std::to_string(frame)); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Counted before the engine runs, so callbacks inside the first frame log 1. With
            // steps of 0.125, frame n ends at n * 0.125 at time scale 1.
            ++frame;
            fx.Frame(kStep);
        }
    }
    EngineFixture fx;
    GameObject* go = nullptr;
    SignalReceiver* receiver = nullptr;
    TimelinePlayer* timeline = nullptr;
    std::vector<std::string> log;
    int frame = 0;
};

TEST_F(TimelinePlayerTest, MarkersCallTheirReactionsInTheFrameTheTimePassesThemAndTheEndStopsThePlay) {
    // Each case runs one frame more than its play needs, so a marker or stop that came twice would
    // show up in the log.
    struct Case {
        const char* name;
        std::vector<std::pair<double, int>> markers;
        std::vector<int> bound;
        int frames;
        std::vector<std::string> expected;
    };
    // The last marker sets the length here. In the second case it lies at 0.5, which is 4 steps of
    // 0.125, so both the markers there and the stop fall in frame 4. A marker at 0.2 is past the
    // end of frame 1 (0.125) and is reached in frame 2 (0.25).
    const std::vector<Case> cases{
        {"a marker at 0 fires in the first frame, after the reactions were bound", {{0, 0}, {0.25, 1}}, {0, 1}, 3,
         {"r0@1", "r1@2", "stopped@2"}},
        {"markers at one time keep their order; an earlier one added later comes first",
         {{0.5, 2}, {0.5, 0}, {0.125, 1}}, {0, 1, 2}, 5, {"r1@1", "r2@4", "r0@4", "stopped@4"}},
        {"a marker whose reaction is not bound does nothing", {{0.125, 0}, {0.25, 5}}, {0}, 3, {"r0@1", "stopped@2"}},
        {"a marker between two frame ends fires in the later frame", {{0.2, 1}}, {1}, 3, {"r1@2", "stopped@2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        for (auto [time, reaction] : c.markers) timeline->AddSignal(time, reaction);
        // Bound after the markers were added: a marker holds only an index, and the reaction is
        // looked up when the marker fires.
        for (int index : c.bound) Bind(index);
        EXPECT_TRUE(timeline->playing());
        EXPECT_TRUE(log.empty()) << "nothing fires before the frame loop";
        Frames(c.frames);
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(timeline->playing());
        // Reaching the end puts the time back to 0 rather than leaving it at the duration.
        EXPECT_EQ(timeline->time(), 0);
    }
}

TEST_F(TimelinePlayerTest, ClipsAreToldTheirStartOnceAndTheirTimeAndProgressEveryFrameTheyCover) {
    Make();
    std::vector<std::string> seen;
    auto clip = [&](const char* name, double start, double length) {
        // The callbacks hold seen by reference and name as a pointer, which is enough because seen
        // outlives the frames run here and the names are literals. Numbers are cut, not rounded:
        // 0.0625 prints as 0.062500 and is logged as 0.062.
        timeline->AddClip({start, length, [&seen, name] { seen.push_back(std::string(name) + " start"); },
                           [&seen, name](double t, double p) {
                               seen.push_back(std::string(name) + " " + std::to_string(t).substr(0, 5) + " " +
                                              std::to_string(p).substr(0, 4));
                           }});
    };
    clip("fly", 0, 0.5);
    // It covers 0.25 to 0.3125. Frame 3 ends at 0.375, beyond that, so the clip gets one last call
    // with its time held at its length and progress 1.
    clip("blink", 0.25, 0.0625); // starts at the second frame's end, passed within the third
    clip("late", 0.5, 0.25);
    // The duration is the latest clip end, 0.5 + 0.25, which takes 6 frames of 0.125.
    EXPECT_EQ(timeline->duration(), 0.75);
    Frames(6);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "fly start", "fly 0.125 0.25",                                         // frame 1
                        "fly 0.250 0.50", "blink start", "blink 0.000 0.00",                     // frame 2 ends at 0.25
                        "fly 0.375 0.75", "blink 0.062 1.00",                                    // frame 3
                        "fly 0.500 1.00", "late start", "late 0.000 0.00",                       // frame 4
                        "late 0.125 0.50",                                                       // frame 5
                        "late 0.250 1.00"}));                                                    // frame 6
    EXPECT_FALSE(timeline->playing());
}

// Two markers share the time 0.125, and the reaction to the first one changes the player while it
// is still working through that frame. The second must then not fire in any of the three variants.
TEST_F(TimelinePlayerTest, AReactionThatStopsMovesOrDestroysThePlayerEndsThatFrame) {
    for (const char* change : {"stop", "move", "destroy"}) {
        SCOPED_TRACE(change);
        Make();
        timeline->AddSignal(0.125, 0);
        timeline->AddSignal(0.125, 1);
        timeline->AddSignal(0.5, 1);
        // A std::string makes the comparisons below compare text; comparing the const char* values
        // would compare addresses. The reaction keeps its own copy.
        const std::string what = change;
        receiver->SetReaction(0, [this, what] {
            log.push_back("r0");
            if (what == "stop") timeline->Stop();
            // From 0.375 the next frame ends at 0.5, where the last marker fires and the play
            // ends, both in frame 2.
            if (what == "move") timeline->SetTime(0.375);
            if (what == "destroy") Object::DestroyImmediate(go);
        });
        Bind(1);
        Frames(4);
        if (what == "stop") {
            EXPECT_EQ(log, (std::vector<std::string>{"r0", "stopped@1"}));
        }
        // Moved to 0.375: the marker at 0.125 after it is skipped, the one at 0.5 fires one frame later.
        if (what == "move") {
            EXPECT_EQ(log, (std::vector<std::string>{"r0", "r1@2", "stopped@2"}));
        }
        if (what == "destroy") {
            // Destroying the object logs no stopped entry, unlike Stop().
            EXPECT_EQ(log, (std::vector<std::string>{"r0"}));
        }
    }
}

TEST_F(TimelinePlayerTest, WithoutPlayOnAwakeNothingRunsUntilPlayAndGameTimeDrivesIt) {
    Make();
    auto* other = GameObject::Create("manual");
    // The object is inactive while the component is added, so playOnAwake is already false when
    // the object becomes active.
    other->SetActive(false);
    auto* manualReceiver = other->AddComponent<SignalReceiver>();
    auto* manual = other->AddComponent<TimelinePlayer>();
    manual->playOnAwake = false;
    other->SetActive(true);
    int fired = 0;
    manualReceiver->SetReaction(0, [&] { ++fired; });
    manual->AddSignal(0.25, 0);
    EXPECT_FALSE(manual->playing());
    Frames(4);
    EXPECT_EQ(fired, 0);
    manual->Play();
    // Play() has been called, so from here only the time scale holds the timeline back.
    Time::SetTimeScale(0);
    Frames(4);
    EXPECT_EQ(manual->time(), 0) << "time scale 0 holds the timeline";
    Time::SetTimeScale(0.5);
    // At scale 0.5 a frame adds 0.0625, so three frames reach 0.1875 and the fourth reaches the
    // marker at 0.25, which is also the end.
    Frames(3);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(manual->time(), 0.1875);
    Frames(1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(manual->playing());
    // Back at full speed, two frames cover the 0.25 of the replay; at 0.5 they would reach only
    // 0.125.
    Time::SetTimeScale(1);
    // Played again from the end: from 0, the marker fires again.
    manual->Play();
    Frames(2);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimelinePlayerTest, AReceiverReplacesAndGrowsItsReactionsAndRefusesANegativeIndex) {
    Make();
    // Setting index 3 on an empty receiver grows it to 4 slots, leaving 0 to 2 without a reaction.
    receiver->SetReaction(3, [this] { log.push_back("first"); });
    EXPECT_EQ(receiver->reactionCount(), 4);
    EXPECT_FALSE(receiver->HasReaction(1));
    receiver->SetReaction(3, [this] { log.push_back("second"); });
    receiver->Notify(3);
    // An empty slot, an index past the end and a negative index are all ignored by Notify, while
    // SetReaction raises on a negative one.
    receiver->Notify(1);
    receiver->Notify(9);
    receiver->Notify(-1);
    EXPECT_EQ(log, std::vector<std::string>{"second"});
    EXPECT_THROW(receiver->SetReaction(-1, [] {}), rt::ArgumentOutOfRangeException);
    EXPECT_THROW(timeline->AddSignal(-0.1, 0), rt::ArgumentOutOfRangeException);
    // A clip needs a length above 0; a start of 0 is fine, as the clip test shows.
    EXPECT_THROW(timeline->AddClip({0, 0, {}, {}}), rt::ArgumentOutOfRangeException);
}

} // namespace
