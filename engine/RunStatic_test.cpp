#include "engine/RunStatic.h"

#include "engine/testing/EngineFixture.h"
#include "runtime/Event.h"

#include <gtest/gtest.h>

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

} // namespace
