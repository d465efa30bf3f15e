/*
 * Checks that records keep their order and the collection state in force when they arrived. The
 * recorder's state is static, so the test resets it before anything else.
 */
#include "platform/backend/FirebaseCrashlytics.h"

#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

namespace platform::backend {
namespace {

using Kind = FirebaseCrashlytics::RecordKind;

TEST(FirebaseCrashlytics, RecordsEverythingInOrderWithTheCollectionState) {
    FirebaseCrashlytics::ResetForTesting();
    EXPECT_TRUE(FirebaseCrashlytics::IsCrashlyticsCollectionEnabled());
    FirebaseCrashlytics::SetCrashlyticsCollectionEnabled(false);
    FirebaseCrashlytics::Log("before consent");
    FirebaseCrashlytics::SetCrashlyticsCollectionEnabled(true);
    FirebaseCrashlytics::SetUserId("uid-1");
    auto inner = std::make_exception_ptr(rt::TimeoutException());
    FirebaseCrashlytics::LogException(std::make_exception_ptr(rt::InvalidOperationException("outer", inner)));
    FirebaseCrashlytics::LogException(std::runtime_error("foreign"));

    auto records = FirebaseCrashlytics::Records();
    // Each switch change is a record too: 0 is the switch off, 1 the log line, 2 the switch on, 3
    // the user id, 4 and 5 the exceptions.
    ASSERT_EQ(records.size(), 6u);
    EXPECT_EQ(records[1].Kind, Kind::Log);
    EXPECT_FALSE(records[1].Collected);
    EXPECT_EQ(records[3].Text, "uid-1");
    EXPECT_EQ(records[4].Kind, Kind::Exception);
    EXPECT_EQ(records[4].Text, "outer");
    EXPECT_EQ(records[4].TypeName, "System.InvalidOperationException");
    // The inner failure is looked for in Details, since Text holds just the outer message.
    EXPECT_NE(records[4].Details.find("System.TimeoutException"), std::string::npos);
    EXPECT_TRUE(records[4].Collected);
    EXPECT_EQ(records[5].Text, "foreign");
}

} // namespace
} // namespace platform::backend
