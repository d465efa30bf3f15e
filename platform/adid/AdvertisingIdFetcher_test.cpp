#include "platform/adid/AdvertisingIdFetcher.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

using platform::adid::AdvertisingIdException;
using platform::adid::AdvertisingIdFetcher;
using Answer = AdvertisingIdFetcher::Answer;

namespace {

class AdvertisingIdFetcherTest : public ::testing::Test {
protected:
    void SetUp() override { AdvertisingIdFetcher::ResetForTesting(); }
    void TearDown() override { AdvertisingIdFetcher::ResetForTesting(); }

    struct Reply {
        std::string identifier;
        std::exception_ptr error;
        bool onCaller = false;
    };
    static Reply Ask() {
        auto caller = std::this_thread::get_id();
        rt::TaskCompletionSource<Reply> source;
        AdvertisingIdFetcher::RequestAdvertisingId([source, caller](const std::string& id, std::exception_ptr error) mutable {
            source.TrySetResult(Reply{id, error, std::this_thread::get_id() == caller});
        });
        auto task = source.Task();
        EXPECT_TRUE(task.Wait(2000));
        return task.GetResult();
    }
};

TEST_F(AdvertisingIdFetcherTest, EachAnswerArrivesOnAWorkerThread) {
    struct Case {
        Answer answer;
        std::string configured;
        std::string expected;
        bool fails;
    };
    const std::vector<Case> cases = {
        {Answer::Identifier, "38400000-8cf0-11bd-b23e-10b96e40000d", "38400000-8cf0-11bd-b23e-10b96e40000d", false},
        {Answer::AllZero, "", AdvertisingIdFetcher::kAllZeroId, false},
        {Answer::Empty, "", "", false},
        {Answer::Error, "", "", true},
    };
    for (const auto& c : cases) {
        AdvertisingIdFetcher::SetAnswerForTesting(c.answer, c.configured);
        auto reply = Ask();
        EXPECT_EQ(reply.identifier, c.expected) << static_cast<int>(c.answer);
        EXPECT_EQ(static_cast<bool>(reply.error), c.fails);
        EXPECT_FALSE(reply.onCaller);
    }
    EXPECT_EQ(AdvertisingIdFetcher::RequestCountForTesting(), cases.size());
}

TEST_F(AdvertisingIdFetcherTest, TheDeviceIdentifierIsAStableVersion4Guid) {
    auto first = Ask().identifier;
    EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << first;
    EXPECT_EQ(Ask().identifier, first);
}

TEST_F(AdvertisingIdFetcherTest, HeldRequestsAnswerOnlyWhenReleased) {
    AdvertisingIdFetcher::SetAnswerForTesting(Answer::Never);
    auto task = AdvertisingIdFetcher::FetchAsync();
    EXPECT_FALSE(task.Wait(50));
    EXPECT_EQ(AdvertisingIdFetcher::HeldCountForTesting(), 1u);
    EXPECT_EQ(AdvertisingIdFetcher::ReleaseHeldForTesting("late-id"), 1u);
    ASSERT_TRUE(task.Wait(2000));
    EXPECT_EQ(task.GetResult(), "late-id");

    AdvertisingIdFetcher::SetAnswerForTesting(Answer::Error);
    auto failed = AdvertisingIdFetcher::FetchAsync();
    ASSERT_TRUE(failed.Wait(2000));
    EXPECT_THROW(failed.GetResult(), AdvertisingIdException);
}

} // namespace
