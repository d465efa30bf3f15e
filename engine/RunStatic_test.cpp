#include "engine/RunStatic.h"

#include "engine/testing/EngineFixture.h"
#include "runtime/Event.h"
#include "runtime/InFlight.h"
#include "runtime/Task.h"
#include "runtime/Threading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

engine::RunStatic<int> g_count;
engine::RunStatic<std::string> g_name{"initial"};
engine::RunStatic<rt::Event<int>> g_changed;

TEST(RunStaticTest, EveryEngineStartsFromTheDeclaredValues) {
    for (int run = 0; run < 2; ++run) {
        engine::testing::EngineFixture fx;
        fx.Boot();
        EXPECT_EQ(g_count, 0) << "run " << run;
        EXPECT_EQ(*g_name, "initial");
        EXPECT_EQ(g_changed->Count(), 0u);
        int seen = 0;
        g_changed += [&seen](int value) { seen = value; };
        g_count = 5;
        g_count += 2;
        g_name = "changed in run " + std::to_string(run);
        g_changed->Raise(g_count);
        EXPECT_EQ(seen, 7);
        EXPECT_EQ(*g_name, "changed in run " + std::to_string(run));
    }
}

TEST(RunStaticTest, OutsideAnEngineAStorageOfItsOwnStandsIn) {
    g_name = "outside";
    {
        engine::testing::EngineFixture fx;
        fx.Boot();
        EXPECT_EQ(*g_name, "initial");
        g_name = "inside";
    }
    EXPECT_EQ(*g_name, "outside");
}

TEST(RunStaticTest, ThreadsReadingAValueOfTheRunMakeItOnce) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    static engine::RunStatic<std::vector<int>> list{std::vector<int>{1, 2, 3}};
    std::vector<const std::vector<int>*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = &list.Value(); });
    for (auto& t : threads) t.join();
    for (auto* value : seen) EXPECT_EQ(value, &list.Value());
    EXPECT_EQ(list->size(), 3u);
}

// A value of the run that counts its ends.
std::atomic<int> g_heldEnds{0};
struct Held {
    int value = 0;
    ~Held() { ++g_heldEnds; }
};
engine::RunStatic<Held> g_held;

// A pool job still running when its engine ends (nothing waits for it: the engine ran no frame, the clock
// is paced, or the job is blocked in a task's wait, which the shutdown never waits for) reads the values
// of its own run to its end, through the static and through a reference it took before: never a freed
// table, never the next engine's. Its run's values go once it is done, and its late writes stay in its run.
TEST(RunStaticTest, APoolJobRunningWhenItsEngineEndsReadsItsOwnRunToItsEnd) {
    enum class Hold { Latch, TaskWait };
    struct Case {
        const char* name;
        engine::ClockMode clock;
        int frames;
        Hold hold;
    };
    const Case cases[] = {
        {"an engine that ran no frame", engine::ClockMode::FixedStep, 0, Hold::Latch},
        {"the paced clock", engine::ClockMode::Paced, 2, Hold::Latch},
        {"a job blocked in a task's wait on the fixed step", engine::ClockMode::FixedStep, 2, Hold::TaskWait},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::latch started(1), release(1), done(1);
        rt::TaskCompletionSource<int> answer;
        std::atomic<int> viaStatic{-1}, viaReference{-1};
        const int endsBefore = g_heldEnds;
        {
            engine::testing::EngineFixture fx;
            fx.options().clock = c.clock;
            fx.Boot();
            g_held->value = 7;
            fx.Frames(c.frames);
            rt::Pool().Post([&] {
                Held& mine = g_held.Value();
                started.count_down();
                if (c.hold == Hold::Latch)
                    release.wait();
                else
                    answer.Task().Wait();
                viaStatic = g_held->value;
                viaReference = mine.value;
                g_held->value = 8;
                done.count_down();
            });
            started.wait();
        }
        EXPECT_EQ(g_heldEnds, endsBefore) << "the running job still holds its run's values";
        {
            engine::testing::EngineFixture next;
            next.Boot();
            if (c.hold == Hold::Latch)
                release.count_down();
            else
                answer.SetResult(1);
            done.wait();
            // The job stops counting as work in flight only after it let its run's values go.
            ASSERT_TRUE(rt::InFlightWork::WaitUntilIdle(60.0));
            EXPECT_EQ(viaStatic, 7);
            EXPECT_EQ(viaReference, 7);
            EXPECT_EQ(g_heldEnds, endsBefore + 1);
            EXPECT_EQ(g_held->value, 0) << "the late write reached the next engine";
        }
    }
}

} // namespace
