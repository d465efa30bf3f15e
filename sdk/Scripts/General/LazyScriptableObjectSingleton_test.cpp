/*
 * Exercises the lazy configuration singleton through four small asset types: one with data, one
 * plain, one whose file is absent at first and one without a path mark. The fixture writes
 * resource files, boots the engine and steps frames until a task finishes, because asynchronous
 * loads complete only as frames run. The tests then look at the returned pointers, the count of
 * engine loads and the error lines to tell a cached answer from a fresh load or a miss.
 */
#include "sdk/Scripts/General/LazyScriptableObjectSingleton.h"

#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

namespace lazytest {
using VantorSDK::Scripts::General::LazyScriptableObjectSingleton;

class TestConfig : public LazyScriptableObjectSingleton<TestConfig> {
public:
    int value = 0;
    // A file without "value" gives 0, so the 1 and 2 written by the tests can only come from a
    // file that was really read.
    void Deserialize(const nlohmann::json& data) override { value = data.value("value", 0); }
};
class OtherConfig : public LazyScriptableObjectSingleton<OtherConfig> {};
class OptionalConfig : public LazyScriptableObjectSingleton<OptionalConfig> {};
// Has no VANTOR_RESOURCE_LOCATION below, which sends ResourceLocation down its error branch.
class UnmarkedConfig : public LazyScriptableObjectSingleton<UnmarkedConfig> {};
} // namespace lazytest

RT_TYPE_NAME(lazytest::TestConfig, "Tests.TestConfig")
RT_TYPE_NAME(lazytest::OtherConfig, "Tests.OtherConfig")
RT_TYPE_NAME(lazytest::OptionalConfig, "Tests.OptionalConfig")
RT_TYPE_NAME(lazytest::UnmarkedConfig, "Tests.UnmarkedConfig")
VANTOR_RESOURCE_LOCATION(lazytest::TestConfig, "Event Config/Test Config")
VANTOR_RESOURCE_LOCATION(lazytest::OtherConfig, "Other Config")
VANTOR_RESOURCE_LOCATION(lazytest::OptionalConfig, "Player Loop Config", true)

using namespace lazytest;
using engine::LogType;

namespace {

class LazyScriptableObjectSingletonTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.WriteResource("Event Config/Test Config.json", R"({"value": 1})");
        fx.WriteResource("Other Config.json", "{}");
        fx.Boot();
    }
    // Frames until the task has finished (loads complete in the next frame's asynchronous pass).
    template <class T>
    void Finish(const rt::Task<T>& task) {
        // A failed ASSERT leaves only this helper, so the calling test still goes on to its next
        // line.
        ASSERT_TRUE(fx.RunUntil([&] { return task.IsCompleted(); }, 10));
    }
};

// The first retrieval holds the type's slot while it loads; the second waits for the slot and then
// finds the asset cached, which keeps the load count at 1.
TEST_F(LazyScriptableObjectSingletonTest, RacingRetrievalsShareOneLoad) {
    auto first = TestConfig::RetrieveAsync();
    auto second = TestConfig::RetrieveAsync();
    EXPECT_FALSE(first.IsCompleted());
    EXPECT_FALSE(second.IsCompleted());

    // A synchronous read of the same type is refused while the load runs; other types are unaffected.
    try {
        TestConfig::Retrieve();
        FAIL();
    } catch (const rt::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), "TestConfig already has a pending async retrieval");
    }
    // The slot belongs to one type, so TestConfig's load does not block this synchronous read.
    EXPECT_NE(OtherConfig::Retrieve(), nullptr);

    // Waiters get the slot in the order they asked, so once the second task is done the first must
    // be done too.
    Finish(second);
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    ASSERT_NE(first.GetResult(), nullptr);
    EXPECT_EQ(first.GetResult(), second.GetResult());
    EXPECT_EQ(first.GetResult()->value, 1);
    EXPECT_EQ(TestConfig::EngineLoadCount(), 1);

    // Cached now: every way of asking hands out the same asset without loading.
    auto third = TestConfig::RetrieveAsync();
    // With the slot free and the asset cached nothing has to wait, so the task is complete without
    // running a frame.
    ASSERT_TRUE(third.IsCompletedSuccessfully());
    EXPECT_EQ(third.GetResult(), first.GetResult());
    EXPECT_EQ(TestConfig::Retrieve(), first.GetResult());
    EXPECT_EQ(TestConfig::EngineLoadCount(), 1);
}

TEST_F(LazyScriptableObjectSingletonTest, ReleaseWaitsForTheLoadAndTheNextRetrievalLoadsAgain) {
    auto loading = TestConfig::RetrieveAsync();
    TestConfig::Release(); // queued behind the load
    Finish(loading);
    // The release has unloaded the asset by now, so the pointer is only compared with null and not
    // read.
    ASSERT_NE(loading.GetResult(), nullptr);
    EXPECT_FALSE(TestConfig::IsLoaded());

    fx.WriteResource("Event Config/Test Config.json", R"({"value": 2})");
    auto again = TestConfig::RetrieveAsync();
    Finish(again);
    ASSERT_NE(again.GetResult(), nullptr);
    // Seeing 2 instead of 1 shows that the file was read again after the release.
    EXPECT_EQ(again.GetResult()->value, 2);
    EXPECT_EQ(TestConfig::EngineLoadCount(), 2);
}

// The three ways of asking report a miss differently: TryRetrieve returns false silently, Retrieve
// logs an error, and RetrieveAsync completes with null.
TEST_F(LazyScriptableObjectSingletonTest, MissesAreReportedAndNotRemembered) {
    OptionalConfig* optional = nullptr;
    EXPECT_FALSE(OptionalConfig::TryRetrieve(optional));
    EXPECT_EQ(optional, nullptr);
    for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("OptionalConfig"), std::string::npos) << line;

    EXPECT_EQ(OptionalConfig::Retrieve(), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "failed to find OptionalConfig at location Player Loop Config"));

    auto miss = OptionalConfig::RetrieveAsync();
    Finish(miss);
    EXPECT_EQ(miss.GetResult(), nullptr);
    fx.WriteResource("Player Loop Config.json", "{}");
    auto hit = OptionalConfig::RetrieveAsync();
    Finish(hit);
    EXPECT_NE(hit.GetResult(), nullptr);

    fx.ClearLines();
    // The asset from the last retrieval is cached, so it has to be released before the file is
    // removed; otherwise EnsureCreated would find it and log nothing.
    OptionalConfig::Release();
    fx.Frame();
    std::remove((fx.ResourcesPath() / "Player Loop Config.json").c_str());
    OptionalConfig::EnsureCreated();
    // EnsureCreated hands back no task to wait for, so frames are stepped and the log line is the
    // only sign of the miss.
    fx.Frames(2);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "failed to initialize SO: OptionalConfig"));
}

TEST_F(LazyScriptableObjectSingletonTest, WrongThreadAndMissingMark) {
    // The thread guard is the first thing RetrieveAsync runs, ahead of the slot and the load, so
    // the task faults and the load count stays 0.
    auto offMain = rt::Run([] { return TestConfig::RetrieveAsync(); });
    ASSERT_TRUE(offMain.Wait(60000));
    ASSERT_TRUE(offMain.IsFaulted());
    EXPECT_THROW(offMain.GetResult(), rt::InvalidOperationException);
    EXPECT_EQ(TestConfig::EngineLoadCount(), 0);

    // An empty path skips the engine load, so the task completes with null at once and no frame is
    // needed.
    auto unmarked = UnmarkedConfig::RetrieveAsync();
    ASSERT_TRUE(unmarked.IsCompletedSuccessfully());
    EXPECT_EQ(unmarked.GetResult(), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "invalid resource attribute"));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "failed to find UnmarkedConfig at location "));
}

} // namespace
