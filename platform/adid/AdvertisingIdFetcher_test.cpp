/*
 * Checks the advertising-identifier route end to end: what a caller receives, on which thread, and
 * whether the device's identifier lasts. The fixture swaps services in one shared slot and resets
 * it around each test. Ask turns a callback request into a blocking one and keeps a failure as
 * data, while the last test goes through FetchAsync, where GetResult throws the failure.
 */
#include "platform/adid/AdvertisingIdFetcher.h"
#include "platform/adid/DeviceAdvertisingId.h"
#include "platform/adid/ScriptedAdvertisingId.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

using platform::adid::AdvertisingIdException;
using platform::adid::AdvertisingIdFetcher;
using platform::adid::ScriptedAdvertisingId;
using Answer = ScriptedAdvertisingId::Answer;

namespace {
// Long enough for any loaded machine: these answers come for sure, the bound only stops a hang.
constexpr double kCompletes = 60000;

class AdvertisingIdFetcherTest : public ::testing::Test {
protected:
    void SetUp() override { AdvertisingIdFetcher::ResetForTesting(); }
    void TearDown() override { AdvertisingIdFetcher::ResetForTesting(); }

    // Installs the scripted service.
    void Script() { AdvertisingIdFetcher::Install(scripted); }

    struct Reply {
        std::string identifier;
        std::exception_ptr error;
        bool onCaller = false;
    };
    // Blocks until the callback has run. A failure is stored in the Reply instead of failing the
    // task, so GetResult returns for a failed request too and the test can inspect error.
    static Reply Ask() {
        auto caller = std::this_thread::get_id();
        rt::TaskCompletionSource<Reply> source;
        AdvertisingIdFetcher::RequestAdvertisingId([source, caller](const std::string& id, std::exception_ptr error) mutable {
            // The threads are compared inside the callback, since only there does get_id name the
            // thread that delivers the answer.
            source.TrySetResult(Reply{id, error, std::this_thread::get_id() == caller});
        });
        auto task = source.Task();
        EXPECT_TRUE(task.Wait(kCompletes));
        return task.GetResult();
    }

    std::shared_ptr<ScriptedAdvertisingId> scripted = std::make_shared<ScriptedAdvertisingId>();
};

TEST_F(AdvertisingIdFetcherTest, EachAnswerArrivesOnAWorkerThread) {
    Script();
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
        scripted->SetAnswer(c.answer, c.configured);
        auto reply = Ask();
        EXPECT_EQ(reply.identifier, c.expected) << static_cast<int>(c.answer);
        EXPECT_EQ(static_cast<bool>(reply.error), c.fails);
        EXPECT_FALSE(reply.onCaller);
    }
    // The four cases share one scripted service, so it has counted four requests, the failed one
    // included.
    EXPECT_EQ(scripted->RequestCount(), cases.size());
}

TEST_F(AdvertisingIdFetcherTest, TheDeviceIdentifierIsAStableVersion4Guid) {
    auto first = Ask();
    // The third group starts with 4, the version, and the fourth with 8, 9, a or b, the variant;
    // upper-case digits would not match.
    EXPECT_TRUE(std::regex_match(first.identifier,
                                 std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << first.identifier;
    EXPECT_FALSE(first.onCaller);
    EXPECT_EQ(Ask().identifier, first.identifier);
    // Installing and removing another service keeps the device's identifier.
    Script();
    // SetAnswer was not called in this test, so the scripted service answers its default
    // identifier.
    EXPECT_EQ(Ask().identifier, ScriptedAdvertisingId::kDefaultId);
    AdvertisingIdFetcher::ResetForTesting();
    EXPECT_EQ(Ask().identifier, first.identifier);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::adid::DeviceAdvertisingId>(AdvertisingIdFetcher::Service())->Identifier(),
              first.identifier);
}

TEST_F(AdvertisingIdFetcherTest, HeldRequestsAnswerOnlyWhenReleased) {
    Script();
    scripted->SetAnswer(Answer::Never);
    auto task = AdvertisingIdFetcher::FetchAsync();
    // A held answer leaves the task unfinished after a short wait; the held count then shows that
    // the request did reach the service.
    EXPECT_FALSE(task.Wait(50));
    EXPECT_EQ(scripted->HeldCount(), 1u);
    EXPECT_EQ(scripted->ReleaseHeld("late-id"), 1u);
    ASSERT_TRUE(task.Wait(kCompletes));
    EXPECT_EQ(task.GetResult(), "late-id");

    scripted->SetAnswer(Answer::Error);
    auto failed = AdvertisingIdFetcher::FetchAsync();
    ASSERT_TRUE(failed.Wait(kCompletes));
    EXPECT_THROW(failed.GetResult(), AdvertisingIdException);
}

} // namespace
