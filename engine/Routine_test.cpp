/*
 * Runs small routines in a booted engine, frame by frame, and checks when they resume, how their
 * waits end and how failing or being stopped shows on the handle. The routines note each point
 * they reach, or the time they resume, in a vector the test passes by pointer. That vector has to
 * outlive the routine's last resume. StartCoroutine itself runs a routine to its first real wait,
 * so several tests look at the trace before any frame has run.
 */
#include "engine/Routine.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using engine::testing::EngineFixture;
using ::testing::ElementsAre;

namespace {

// Shared by Host's callbacks and the routines given its address, so one list shows how their steps
// interleave within a frame.
std::vector<std::string> g_trace;

class Host : public Component {
public:
    void Update() override { g_trace.push_back("Update"); }
    void LateUpdate() override { g_trace.push_back("LateUpdate"); }
};

// Counts its polls and keeps waiting for the first `waits` of them.
class CountingWait : public CustomYieldInstruction {
public:
    explicit CountingWait(int waits, int* polls) : _waits(waits), _polls(polls) {}
    // The count goes up before the comparison: with waits 2, polls 1 and 2 answer true and poll 3
    // answers false, which makes waits + 1 polls in all.
    bool keepWaiting() override { return ++*_polls <= _waits; }

private:
    int _waits;
    int* _polls;
};

// Finishing takes one resume per step: with steps 2, the start writes "step 0", the first resume
// "step 1" and the second "done".
Routine Steps(std::vector<std::string>* trace, int steps) {
    for (int i = 0; i < steps; ++i) {
        trace->push_back("step " + std::to_string(i));
        co_yield nullptr;
    }
    trace->push_back("done");
}

Routine WaitCustom(std::shared_ptr<CountingWait> wait, std::vector<std::string>* trace) {
    trace->push_back("before");
    co_yield wait;
    trace->push_back("after");
}

class EngineRoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_trace.clear();
        fx.Boot();
        go = GameObject::Create("host");
        host = go->AddComponent<Host>();
        fx.Frame(); // Start has run
        // The set-up frame has already written Host's callbacks; without this second clear they
        // would head every trace compared later.
        g_trace.clear();
    }
    EngineFixture fx;
    GameObject* go = nullptr;
    Host* host = nullptr;
};

TEST_F(EngineRoutineTest, ARoutineRunsAtOnceToItsFirstYieldThenOneStepPerFrameAfterUpdate) {
    auto handle = host->StartCoroutine(Steps(&g_trace, 2));
    EXPECT_THAT(g_trace, ElementsAre("step 0"));
    EXPECT_TRUE(handle.IsRunning());
    fx.Frame();
    fx.Frame();
    EXPECT_THAT(g_trace, ElementsAre("step 0", "Update", "step 1", "LateUpdate", "Update", "done", "LateUpdate"));
    EXPECT_TRUE(handle.IsCompletedSuccessfully());
    EXPECT_TRUE(handle.Completion().IsCompletedSuccessfully());
}

TEST_F(EngineRoutineTest, ACustomWaitIsPolledAtTheYieldAndThenOncePerFrame) {
    struct Case {
        int waits;
        int framesUntilResume; // frames after the start
    };
    // With waits 0 the poll at the yield already answers no, so the routine ends inside
    // StartCoroutine and no frame is needed. With waits 2 the polls fall at the yield, in frame 1
    // and in frame 2, where the third answers no and the routine resumes.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{2, 2}}) {
        std::vector<std::string> trace;
        int polls = 0;
        host->StartCoroutine(WaitCustom(std::make_shared<CountingWait>(c.waits, &polls), &trace));
        EXPECT_EQ(polls, 1) << "waits " << c.waits; // asked at the yield
        int frames = 0;
        // The second trace entry is "after"; the cap of 10 frames makes a routine that never
        // resumes fail the test instead of hanging it.
        while (trace.size() < 2 && frames < 10) {
            fx.Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesUntilResume) << "waits " << c.waits;
        EXPECT_EQ(polls, c.waits + 1) << "resumed at the first poll answering no";
        fx.Frames(2);
        EXPECT_EQ(polls, c.waits + 1) << "not polled after it resumed";
    }
}

Routine WaitSeconds(std::vector<double>* resumedAt, float seconds, bool realtime) {
    if (realtime) {
        co_yield WaitForSecondsRealtime(seconds);
    } else {
        co_yield WaitForSeconds(seconds);
    }
    // Real time is noted for both kinds of wait, so a slowed time scale shows up as a longer
    // scaled wait.
    resumedAt->push_back(Time::realtimeSinceStartupAsDouble());
}

TEST_F(EngineRoutineTest, ScaledWaitsFollowTheTimeScaleAndRealtimeWaitsDoNot) {
    Time::SetTimeScale(0.5f);
    std::vector<double> scaled, real;
    double start = Time::realtimeSinceStartupAsDouble();
    host->StartCoroutine(WaitSeconds(&scaled, 1.0f, false));
    host->StartCoroutine(WaitSeconds(&real, 1.0f, true));
    // The 25 frames cover 2.5 s, enough for the scaled wait, which takes 1.0 / 0.5 = 2.0 s of real
    // time. A routine resumes only on a frame, so the tolerance is just over one 0.1 s frame.
    fx.Frames(25, 0.1);
    ASSERT_EQ(real.size(), 1u);
    ASSERT_EQ(scaled.size(), 1u);
    EXPECT_NEAR(real[0] - start, 1.0, 0.11);
    EXPECT_NEAR(scaled[0] - start, 2.0, 0.11);
}

Routine Inner(std::vector<std::string>* trace, bool fail) {
    trace->push_back("inner start");
    co_yield nullptr;
    if (fail) throw rt::InvalidOperationException("inner failed");
    trace->push_back("inner end");
}

Routine Outer(std::vector<std::string>* trace, bool fail, bool catchIt) {
    trace->push_back("outer start");
    if (catchIt) {
        std::string caught;
        try {
            co_yield Inner(trace, fail);
        } catch (const rt::InvalidOperationException& e) {
            // Copied out because the exception may be gone once the handler ends.
            caught = e.what();
        }
        trace->push_back("caught " + caught);
    } else {
        co_yield Inner(trace, fail);
    }
    trace->push_back("outer end");
}

TEST_F(EngineRoutineTest, NestedRoutinesRunInPlaceAndTheirFailuresReachTheOuterRoutineAndItsStarter) {
    std::vector<std::string> trace;
    auto ok = host->StartCoroutine(Outer(&trace, false, false));
    // One start call runs the outer routine, enters the inner one and stops at the inner one's
    // first yield.
    EXPECT_THAT(trace, ElementsAre("outer start", "inner start"));
    fx.Frame();
    EXPECT_THAT(trace, ElementsAre("outer start", "inner start", "inner end", "outer end"));
    EXPECT_TRUE(ok.IsCompletedSuccessfully());

    trace.clear();
    auto caught = host->StartCoroutine(Outer(&trace, true, true));
    fx.Frame();
    // The inner routine throws before writing "inner end", and the outer one catches it at its
    // yield and finishes within the same frame.
    EXPECT_THAT(trace, ElementsAre("outer start", "inner start", "caught inner failed", "outer end"));
    EXPECT_TRUE(caught.IsCompletedSuccessfully());

    trace.clear();
    auto failed = host->StartCoroutine(Outer(&trace, true, false));
    auto completion = failed.Completion();
    bool notified = false;
    // Registered while the routine still waits in its inner yield, so the frame below is what
    // triggers it.
    failed.OnFinished([&](const Coroutine& c) { notified = c.IsFaulted(); });
    fx.Frame();
    EXPECT_THAT(trace, ElementsAre("outer start", "inner start"));
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_TRUE(notified);
    EXPECT_TRUE(completion.IsFaulted());
    // The exception keeps its type on the way from the inner routine through the outer one to the
    // completion, and it is logged as well.
    EXPECT_THROW(completion.GetResult(), rt::InvalidOperationException);
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "inner failed"));
}

TEST_F(EngineRoutineTest, RoutinesStopWhenTheirObjectIsDeactivatedOrDestroyedButNotWhenOnlyDisabled) {
    std::vector<std::string> trace;
    auto running = host->StartCoroutine(Steps(&trace, 100));
    host->SetEnabled(false);
    fx.Frame();
    EXPECT_TRUE(running.IsRunning());
    // Steps went on although the component is disabled: "step 0" came from the start, "step 1"
    // from this frame.
    EXPECT_EQ(trace.back(), "step 1");

    go->SetActive(false);
    EXPECT_TRUE(running.IsStopped());
    EXPECT_TRUE(running.Completion().IsCanceled());
    fx.Frame();
    // The last entry is unchanged, so the frame after the deactivation didn't resume the routine.
    EXPECT_EQ(trace.back(), "step 1");

    go->SetActive(true);
    auto again = host->StartCoroutine(Steps(&trace, 100));
    Object::DestroyImmediate(go);
    // The handle still answers after the object it was started on has been destroyed.
    EXPECT_TRUE(again.IsStopped());
}

TEST_F(EngineRoutineTest, StartingOnAnInactiveObjectLogsAnErrorAndRunsNothing) {
    go->SetActive(false);
    std::vector<std::string> trace;
    auto handle = host->StartCoroutine(Steps(&trace, 1));
    EXPECT_FALSE(handle);
    // Even the first step, which a successful start runs at once, is missing.
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Coroutine couldn't be started because the game object 'host' is inactive!"));
}

Routine StopsItself(Component* owner, std::vector<std::string>* trace) {
    trace->push_back("first");
    co_yield nullptr;
    // Called from inside the running routine, this marks it stopped but can't cut it off mid-step:
    // the code up to the next co_yield still runs.
    owner->StopAllCoroutines();
    trace->push_back("still runs to its next yield");
    co_yield nullptr;
    trace->push_back("never");
}

TEST_F(EngineRoutineTest, StopCoroutineAndARoutineThatStopsItself) {
    std::vector<std::string> trace;
    auto a = host->StartCoroutine(Steps(&trace, 100));
    host->StopCoroutine(a);
    EXPECT_TRUE(a.IsStopped());

    trace.clear();
    auto self = host->StartCoroutine(StopsItself(host, &trace));
    // The first frame runs the step that stops the routine; the second shows that it isn't resumed
    // from its last yield.
    fx.Frames(2);
    EXPECT_THAT(trace, ElementsAre("first", "still runs to its next yield"));
    EXPECT_TRUE(self.IsStopped());
}

Routine FrameTimingKinds(std::vector<std::string>* trace) {
    co_yield WaitForEndOfFrame();
    trace->push_back("end of frame");
    co_yield WaitForFixedUpdate();
    trace->push_back("after fixed step");
}

TEST_F(EngineRoutineTest, EndOfFrameResumesAfterLateUpdateAndFixedUpdateAfterTheNextFixedStep) {
    host->StartCoroutine(FrameTimingKinds(&g_trace));
    // The set-up frame left the clock at 1/60 s; fixed steps fall due at 0.02, 0.04, ...
    fx.Frame(0.001); // no fixed step in this frame
    EXPECT_THAT(g_trace, ElementsAre("Update", "LateUpdate", "end of frame"));
    g_trace.clear();
    // The clock goes from about 0.0177 s to 0.0277 s, passing 0.02 but not 0.04, hence exactly one
    // fixed step.
    fx.Frame(0.01); // one fixed step, before Update
    EXPECT_THAT(g_trace, ElementsAre("after fixed step", "Update", "LateUpdate"));
}

Routine AwaitOther(Coroutine other, std::vector<std::string>* trace) {
    co_yield other;
    // Records whether the other routine had really ended at the moment this one resumed, so waking
    // too early would show as "other running".
    trace->push_back(other.IsDone() ? "other done" : "other running");
}

TEST_F(EngineRoutineTest, ARoutineCanWaitForAnotherStartedRoutine) {
    std::vector<std::string> trace;
    auto first = host->StartCoroutine(Steps(&trace, 2));
    host->StartCoroutine(AwaitOther(first, &trace));
    // The first routine ends in the second frame; the spare frames leave room for the waiting one
    // to resume, as only the order is checked.
    fx.Frames(4);
    EXPECT_THAT(trace, ElementsAre("step 0", "step 1", "done", "other done"));
}

} // namespace
