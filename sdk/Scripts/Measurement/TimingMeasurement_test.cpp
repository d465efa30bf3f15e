/*
 * Checks the sampler pool and the two ways Profiled behaves. A sampler returned to the pool must
 * come back renamed, the default build must return the given task untouched, and a build with the
 * debug flag must wrap it without changing how it ends. Each test boots its own engine fixture
 * first, and the wrapping test sets the flag before that boot.
 */
#include "sdk/Scripts/Measurement/TimingMeasurement.h"

#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts::Measurement;

namespace {

TEST(TimingMeasurementTest, SamplersComeFromThePoolWhenOneWasReturned) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    // The cast to SamplerTimer reaches fields such as Pooled that the test reads directly.
    auto unnamed = std::dynamic_pointer_cast<SamplerTimer>(TimingMeasurement::GetSampler(std::nullopt, true, true, true));
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->TaskName(), "");
    EXPECT_FALSE(unnamed->Pooled);
    EXPECT_TRUE(unnamed->ReportStartTime);
    EXPECT_TRUE(unnamed->SingleUse());
    unnamed->Start();
    unnamed->Dispose();

    // Disposing did not put the first sampler in the pool, so this request gets another object.
    auto other = TimingMeasurement::GetSampler(std::string("other"));
    EXPECT_NE(other, unnamed);
    TimingMeasurement::ReturnToPool(unnamed);
    EXPECT_TRUE(unnamed->Pooled);
    // Reuse clears Pooled and replaces the empty name with the new one.
    auto reused = TimingMeasurement::GetSampler(std::string("FetchDataAsync"));
    EXPECT_EQ(reused, unnamed);
    EXPECT_FALSE(unnamed->Pooled);
    EXPECT_EQ(reused->TaskName(), "FetchDataAsync");
}

TEST(TimingMeasurementTest, ReleaseBuildsHandTheVeryTaskBack) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    rt::TaskCompletionSource<bool> source;
    auto task = source.Task();
    // The missing name would raise in ProfileTask; here it passes because no argument is looked
    // at.
    EXPECT_EQ(TimingMeasurement::Profiled(task, std::nullopt), task);
    rt::Task<> plain = rt::CompletedTask();
    EXPECT_EQ(TimingMeasurement::Profiled(plain, std::string("x")), plain);
    EXPECT_EQ(TimingMeasurement::Profiled(rt::Task<int>(), std::string("x")), rt::Task<int>()); // unexamined
}

TEST(TimingMeasurementTest, DevelopmentBuildsWrapTasksThatCompleteAsTheGivenOnes) {
    engine::testing::EngineFixture fx;
    fx.options().isDebugBuild = true;
    fx.Boot();
    rt::TaskCompletionSource<int> value;
    auto wrapped = TimingMeasurement::Profiled(value.Task(), std::string("value"));
    EXPECT_FALSE(wrapped == value.Task());
    EXPECT_FALSE(wrapped.IsCompleted());
    // The wrapper completes inside this call, so no frame has to run before the checks.
    value.SetResult(42);
    ASSERT_TRUE(wrapped.IsCompletedSuccessfully());
    EXPECT_EQ(wrapped.GetResult(), 42);

    // The wrapper settles the failed task, ends its timer and then rethrows through Value(), which
    // keeps the exception's type and message.
    auto failing = TimingMeasurement::Profiled(rt::FromException<bool>(rt::TimeoutException("slow")), std::string("f"));
    try {
        failing.GetResult();
        FAIL();
    } catch (const rt::TimeoutException& e) {
        EXPECT_EQ(e.Message(), "slow");
    }
    auto cancelled = TimingMeasurement::Profiled(rt::FromCanceled<>(), std::string("c"));
    EXPECT_TRUE(cancelled.IsCanceled());

    // Returns the parameter named by the exception, or a marker text, so a call that raises
    // nothing shows up as a mismatch.
    auto paramOf = [](auto call) {
        try {
            call();
        } catch (const rt::ArgumentNullException& e) {
            return e.ParamName();
        }
        return std::string("nothing raised");
    };
    EXPECT_EQ(paramOf([] { (void)TimingMeasurement::Profiled(rt::Task<>(), std::string("x")); }), "task");
    EXPECT_EQ(paramOf([] { (void)TimingMeasurement::Profiled(rt::CompletedTask(), std::nullopt); }), "functionName");
    // With both arguments missing, the task is reported because it is checked first.
    EXPECT_EQ(paramOf([] { (void)TimingMeasurement::Profiled(rt::Task<bool>(), std::nullopt); }), "task");
}

} // namespace
