/*
 * Runs the remote configuration client against a scripted backend and a clock that moves only when
 * a test advances it, so cache ages and throttle ends can be compared exactly. The fixture
 * installs one set of defaults before each test; fetched values then pass from the backend through
 * a fetch to an activation, and only the activation changes what GetValue returns. One test
 * replaces the backend by one that holds its answers, to see the status in the middle of a fetch.
 * The last test needs no client and checks how texts read as booleans and numbers.
 */
#include "platform/backend/FirebaseRemoteConfig.h"

#include "platform/backend/BackendTestSupport.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/RemoteConfigReply.h"

namespace platform::backend {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;
using testing::BackendTest;

// Tests count fetches from one and expect NoFetchYet at their start, so each of them relies on
// SetUp handing it a client without history. Await is used for calls that must succeed, Settle for
// tasks whose failure is then examined.
class RemoteConfigTest : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        config = FirebaseRemoteConfig::DefaultInstance();
        // The defaults mix a float, an integer, a boolean, a double and a text, so one set covers
        // each accepted kind. Waiting here keeps a test from reading before they are in place.
        Await(config->SetDefaultsAsync(Json{{"interstitial_rate", -1.0f},
                                            {"max_auth_attempts", 5},
                                            {"enable_referrals", false},
                                            {"splash_to_dash_hang_threshold", 15.0},
                                            {"nc_uri", "https://example.com/nc"}}));
    }

    std::shared_ptr<FirebaseRemoteConfig> config;
};

// Follows one key through the three sources. Numeric defaults are also read as texts: -1.0f gives
// "-1" and 15.0 gives "15", so a whole number shows no fraction.
TEST_F(RemoteConfigTest, ValuesComeFromTheActiveFetchThenTheDefaultsThenNowhere) {
    EXPECT_EQ(config->GetValue("max_auth_attempts").Source(), ValueSource::DefaultValue);
    EXPECT_EQ(config->GetValue("max_auth_attempts").LongValue(), 5);
    EXPECT_EQ(config->GetValue("interstitial_rate").StringValue(), "-1");
    EXPECT_EQ(config->GetValue("splash_to_dash_hang_threshold").StringValue(), "15");
    EXPECT_EQ(config->GetValue("enable_referrals").StringValue(), "false");

    // A key that is neither fetched nor set as a default is no error: every typed reading answers
    // with its zero value, and only the source tells it from a real 0 or false.
    auto absent = config->GetValue("no_such_key");
    EXPECT_EQ(absent.Source(), ValueSource::StaticValue);
    EXPECT_EQ(absent.StringValue(), "");
    EXPECT_EQ(absent.LongValue(), 0);
    EXPECT_EQ(absent.DoubleValue(), 0.0);
    EXPECT_FALSE(absent.BooleanValue());

    // The backend sends numbers as texts, so "7" must be parsed by LongValue. The key server_only
    // has no default, which lets the key list below prove that fetched keys are added.
    backend->SetRemoteConfig(Json{{"max_auth_attempts", "7"}, {"server_only", "x"}});
    Await(config->FetchAsync(0ms));
    // Fetched values wait for activation.
    EXPECT_EQ(config->GetValue("max_auth_attempts").LongValue(), 5);
    EXPECT_TRUE(Await(config->ActivateAsync()));
    EXPECT_EQ(config->GetValue("max_auth_attempts").LongValue(), 7);
    EXPECT_EQ(config->GetValue("max_auth_attempts").Source(), ValueSource::RemoteValue);
    // The fallback works key by key: the fetched set lacks nc_uri, so its default still shows
    // after activation.
    EXPECT_EQ(config->GetValue("nc_uri").Source(), ValueSource::DefaultValue);
    // The list is the sorted union of both sets, and max_auth_attempts appears once although both
    // hold it.
    EXPECT_EQ(config->Keys(), (std::vector<std::string>{"enable_referrals", "interstitial_rate", "max_auth_attempts",
                                                        "nc_uri", "server_only", "splash_to_dash_hang_threshold"}));
}

// The answer depends on whether a fetch has succeeded since the last activation, not on whether a
// value differs.
TEST_F(RemoteConfigTest, ActivateAnswersWhetherNewValuesBecameActive) {
    EXPECT_FALSE(Await(config->ActivateAsync())); // nothing fetched yet
    backend->SetRemoteConfig(Json{{"a", "1"}});
    Await(config->FetchAsync(0ms));
    EXPECT_TRUE(Await(config->ActivateAsync()));
    EXPECT_FALSE(Await(config->ActivateAsync())); // already active
    Await(config->FetchAsync(0ms));
    EXPECT_TRUE(Await(config->ActivateAsync())); // a new fetch, even of the same values
}

// The argument of FetchAsync is the greatest age at which the last fetch still serves. The fetch
// count shows whether the backend was asked.
TEST_F(RemoteConfigTest, TheCacheAgeDecidesWhetherTheBackendIsAsked) {
    Await(config->FetchAsync());
    EXPECT_EQ(backend->RemoteConfigFetchCount(), 1);
    auto fetchedAt = config->Info().FetchTime;
    EXPECT_EQ(fetchedAt, Now());
    // The last fetch is now one hour old, less than both twelve hours and two, so the next two
    // calls leave the count at 1 and the fetch time unchanged.
    AdvanceClock(1h);
    Await(config->FetchAsync()); // within the default twelve hours
    Await(config->FetchAsync(2h));
    EXPECT_EQ(backend->RemoteConfigFetchCount(), 1);
    EXPECT_EQ(config->Info().FetchTime, fetchedAt);
    Await(config->FetchAsync(0ms)); // zero always asks
    EXPECT_EQ(backend->RemoteConfigFetchCount(), 2);
    // One hour exceeds the thirty minutes allowed below, so this time the backend is asked and the
    // count goes from 2 to 3.
    AdvanceClock(1h);
    Await(config->FetchAsync(30min));
    EXPECT_EQ(backend->RemoteConfigFetchCount(), 3);
    EXPECT_EQ(config->Info().LastFetchStatus, LastFetchStatus::Success);
}

// A fetch that fails reports through its task and through Info, and leaves the values in force
// untouched.
TEST_F(RemoteConfigTest, FailedAndThrottledFetchesSayWhyAndKeepTheValues) {
    EXPECT_EQ(config->Info().LastFetchStatus, LastFetchStatus::NoFetchYet);
    backend->SetRemoteConfigFailure(true);
    auto failed = Settle(config->FetchAsync(0ms));
    EXPECT_TRUE(failed.IsFaulted());
    EXPECT_TRUE(rt::ExceptionAs<FirebaseException>(failed.Exception()->InnerExceptions().at(0)));
    EXPECT_EQ(config->Info().LastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(config->Info().LastFetchFailureReason, FetchFailureReason::Error);
    // The failed fetch left nothing to activate, so the answer is false and the defaults stay in
    // force.
    EXPECT_FALSE(Await(config->ActivateAsync()));
    EXPECT_EQ(config->GetValue("max_auth_attempts").Source(), ValueSource::DefaultValue);

    backend->SetRemoteConfigFailure(false);
    auto until = Now() + 30min;
    backend->SetRemoteConfigThrottledUntil(until);
    // The failure flag is off by now, so the reason must change from Error to Throttled, and the
    // end time must be the one the backend gave.
    EXPECT_TRUE(Settle(config->FetchAsync(0ms)).Exception());
    auto info = config->Info();
    EXPECT_EQ(info.LastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.LastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(info.ThrottledEndTime, until);
}

// A backend whose configuration answers only when told to.
class HeldConfigBackend : public ScriptedBackend {
public:
    // Each call gets its own unfinished source, stored in order of arrival, so the index given to
    // Answer is the number of the fetch counted from zero.
    rt::Task<RemoteConfigReply> FetchRemoteConfig() override {
        std::lock_guard lock(mutex);
        sources.emplace_back();
        return sources.back().Task();
    }
    // Copies the source under the lock and completes it after the lock is released, so nothing
    // that runs on completion can meet a held mutex. The fetch must have arrived before, since
    // at() throws for an index not yet stored.
    void Answer(size_t index) {
        rt::TaskCompletionSource<RemoteConfigReply> source;
        {
            std::lock_guard lock(mutex);
            source = sources.at(index);
        }
        source.TrySetResult(RemoteConfigReply{});
    }
    std::mutex mutex;
    std::vector<rt::TaskCompletionSource<RemoteConfigReply>> sources;
};

// Uses a client of its own on the held backend with the fixture's clock. Both fetches pass 0ms, so
// neither can be served from the cache and two are in flight together. The status may leave
// Pending only when the last of them ends.
TEST_F(RemoteConfigTest, StatusIsPendingWhileAFetchRuns) {
    auto held = std::make_shared<HeldConfigBackend>();
    auto client = std::make_shared<FirebaseRemoteConfig>(held, [this] { return Now(); });
    auto first = client->FetchAsync(0ms);
    auto second = client->FetchAsync(0ms);
    EXPECT_EQ(client->Info().LastFetchStatus, LastFetchStatus::Pending);
    held->Answer(0);
    Await(first);
    EXPECT_EQ(client->Info().LastFetchStatus, LastFetchStatus::Pending); // the second still runs
    held->Answer(1);
    Await(second);
    EXPECT_EQ(client->Info().LastFetchStatus, LastFetchStatus::Success);
}

// An array is refused as a whole with an ArgumentException, and the set installed by SetUp
// survives the refused call.
TEST_F(RemoteConfigTest, DefaultsMustBeTextsNumbersOrBooleans) {
    auto bad = Settle(config->SetDefaultsAsync(Json{{"list", Json::array({1})}}));
    ASSERT_TRUE(bad.IsFaulted());
    EXPECT_TRUE(rt::ExceptionAs<rt::ArgumentException>(bad.Exception()->InnerExceptions().at(0)));
    EXPECT_EQ(config->GetValue("max_auth_attempts").LongValue(), 5); // the old defaults stay
}

// One text with the result expected of each typed reading. The boolean is not optional because
// that reading does not throw for any of the texts here.
struct Reading {
    const char* text;
    bool boolean;
    std::optional<long long> integer; // nothing: a format failure
    std::optional<double> number;
};

// Integers allow surrounding blanks and a plus sign but no fraction or exponent. The smallest
// 64-bit value fits, while 9223372036854775808 is one past the largest and fails as an integer yet
// reads as a double. Case is ignored for booleans, and a text that is no known word for true, such
// as "5", is false.
TEST(ConfigValue, TypedReadingsOfTexts) {
    const Reading cases[] = {
        {"5", false, 5, 5.0},
        {" 42 ", false, 42, 42.0},
        {"-9223372036854775808", false, std::numeric_limits<long long>::min(), -9223372036854775808.0},
        {"9223372036854775808", false, std::nullopt, 9223372036854775808.0},
        {"1.5", false, std::nullopt, 1.5},
        {"1e3", false, std::nullopt, 1000.0},
        {"+7", false, 7, 7.0},
        {"1", true, 1, 1.0},
        {"true", true, std::nullopt, std::nullopt},
        {"Yes", true, std::nullopt, std::nullopt},
        {"on", true, std::nullopt, std::nullopt},
        {"False", false, std::nullopt, std::nullopt},
        {"150%", false, std::nullopt, std::nullopt},
        {"1,5", false, std::nullopt, std::nullopt},
        {"", false, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // Names the text in a failure message, since all rows share the same checks.
        SCOPED_TRACE(c.text);
        ConfigValue value(c.text, ValueSource::RemoteValue);
        EXPECT_EQ(value.BooleanValue(), c.boolean);
        if (c.integer) EXPECT_EQ(value.LongValue(), *c.integer);
        else EXPECT_THROW(value.LongValue(), rt::FormatException);
        if (c.number) EXPECT_EQ(value.DoubleValue(), *c.number);
        else EXPECT_THROW(value.DoubleValue(), rt::FormatException);
    }
}

} // namespace
} // namespace platform::backend
