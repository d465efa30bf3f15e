#include "runtime/RecentRecords.h"

#include <gtest/gtest.h>

#include <functional>

namespace rt {
namespace {

std::string FailureOf(const std::function<void()>& read) {
    try {
        read();
    } catch (const InvalidOperationException& e) {
        return e.Message();
    }
    return {};
}

// A window keeps the latest records only; once one is dropped a read fails instead of showing a part.
TEST(RecentRecords, KeepTheLatestAndRefuseAReadOnceOneWasDropped) {
    RecentRecords<int> records;
    records.SetWindow(3);
    for (int i = 1; i <= 3; ++i) records.Add(i);
    EXPECT_EQ(records.Read("the test"), (std::vector<int>{1, 2, 3}));

    records.Add(4);
    EXPECT_EQ(FailureOf([&] { records.Read("the test"); }),
              "the test kept only its last 3 records and dropped 1 older ones; raise its record window before "
              "they arrive");
    records.SetWindow(10); // too late for the one already gone
    EXPECT_NE(FailureOf([&] { records.Read("the test"); }), "");

    records.Reset();
    EXPECT_EQ(records.Window(), RecentRecords<int>::kDefaultWindow);
    records.Add(5);
    EXPECT_EQ(records.Read("the test"), std::vector<int>{5});
    records.SetWindow(1);
    records.Add(6); // a smaller window drops at once what no longer fits
    EXPECT_NE(FailureOf([&] { records.Read("the test"); }), "");
    EXPECT_THROW(records.SetWindow(0), ArgumentOutOfRangeException);
}

} // namespace
} // namespace rt
