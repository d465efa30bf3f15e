/*
 * Drives the analytics recorder through one mixed sequence of calls and checks the order, content
 * and collection mark of what it kept. The expected indexes follow the call order, so inserting a
 * call shifts the ones after it.
 */
#include "platform/backend/FirebaseAnalytics.h"

#include <gtest/gtest.h>

namespace platform::backend {
namespace {

using Kind = FirebaseAnalytics::RecordKind;
using Parameter = FirebaseAnalytics::Parameter;

TEST(FirebaseAnalytics, RecordsEverythingInOrderWithTheCollectionState) {
    // The records are shared by the whole process, so leftovers from another test would shift the
    // indexes below.
    FirebaseAnalytics::ResetForTesting();
    FirebaseAnalytics::LogEvent("app_start");
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(false);
    FirebaseAnalytics::LogEvent("debug_log", "generic_string_param", std::string("text"));
    FirebaseAnalytics::LogEvent("auth_error_firebase", "error_code", std::int64_t{12});
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    // One event carries all three value types; the plain int 3 is widened to a 64-bit integer,
    // which is why it is read back as one.
    FirebaseAnalytics::LogEvent("ad_metrics", {Parameter("rew_success_ratio", 0.5), Parameter("rew_load_count", 3),
                                               Parameter("triggering_ad_type", "Rewarded")});
    FirebaseAnalytics::SetUserId("uid-1");
    FirebaseAnalytics::SetUserProperty("tier", "gold");

    auto records = FirebaseAnalytics::Records();
    // Four events, two switch changes, one user id and one property make eight.
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[0].Name, "app_start");
    EXPECT_TRUE(records[0].Collected);
    EXPECT_EQ(records[1].Kind, Kind::CollectionEnabled);
    EXPECT_EQ(records[1].Value, "false");
    EXPECT_FALSE(records[2].Collected);
    // Equal although one side was built from a std::string and the other from a literal: both
    // constructors store a std::string.
    EXPECT_EQ(records[2].Parameters, std::vector<Parameter>{Parameter("generic_string_param", "text")});
    EXPECT_EQ(std::get<std::int64_t>(records[3].Parameters.at(0).Value), 12);
    EXPECT_TRUE(records[5].Collected);
    EXPECT_EQ(std::get<double>(records[5].Parameters.at(0).Value), 0.5);
    EXPECT_EQ(std::get<std::int64_t>(records[5].Parameters.at(1).Value), 3);
    EXPECT_EQ(std::get<std::string>(records[5].Parameters.at(2).Value), "Rewarded");
    EXPECT_EQ(records[6].Kind, Kind::UserId);
    EXPECT_EQ(records[6].Value, "uid-1");
    EXPECT_EQ(records[7].Name, "tier");
    EXPECT_EQ(FirebaseAnalytics::Events().size(), 4u);
}

} // namespace
} // namespace platform::backend
