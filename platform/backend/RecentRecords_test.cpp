/*
 * Logs one record more than the default window and checks that reading then throws, while a window
 * raised beforehand returns them all. The records are static state shared by the whole process, so
 * both classes are reset before, between and after the two rounds.
 */
#include "platform/backend/FirebaseAnalytics.h"
#include "platform/backend/FirebaseCrashlytics.h"
#include "runtime/RecentRecords.h"

#include <gtest/gtest.h>

#include <functional>

namespace platform::backend {
namespace {

// Gives the message of the InvalidOperationException that the read throws, or an empty text when
// it throws nothing. Other exceptions pass through and fail the test.
std::string FailureOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const rt::InvalidOperationException& e) {
        return e.Message();
    }
    return {};
}

// The analytics and crash-report stand-ins hold a bounded window that a test raises before it logs more.
TEST(RecentRecords, BoundTheAnalyticsAndCrashReportStandIns) {
    // One past the window is the smallest count that overflows it.
    const auto past = rt::RecentRecords<int>::kDefaultWindow + 1;
    FirebaseAnalytics::ResetForTesting();
    FirebaseCrashlytics::ResetForTesting();
    for (std::size_t i = 0; i < past; ++i) {
        FirebaseAnalytics::LogEvent("level_won");
        FirebaseCrashlytics::Log("line");
    }
    EXPECT_NE(FailureOf([] { FirebaseAnalytics::Records(); }), "");
    EXPECT_NE(FailureOf([] { FirebaseAnalytics::Events(); }), "");
    EXPECT_NE(FailureOf([] { FirebaseCrashlytics::Records(); }), "");

    FirebaseAnalytics::ResetForTesting();
    FirebaseCrashlytics::ResetForTesting();
    FirebaseAnalytics::SetRecordWindowForTesting(past);
    FirebaseCrashlytics::SetRecordWindowForTesting(past);
    for (std::size_t i = 0; i < past; ++i) {
        FirebaseAnalytics::LogEvent("level_won");
        FirebaseCrashlytics::Log("line");
    }
    EXPECT_EQ(FirebaseAnalytics::Events().size(), past);
    EXPECT_EQ(FirebaseCrashlytics::Records().size(), past);
    FirebaseAnalytics::ResetForTesting();
    FirebaseCrashlytics::ResetForTesting();
}

} // namespace
} // namespace platform::backend
