#include "sdk/Scripts/Extensions/ExceptionExtensions.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::Extensions::ExceptionExtensions;

namespace {
template <class E, class... Args>
std::exception_ptr Make(Args&&... args) {
    return std::make_exception_ptr(E(std::forward<Args>(args)...));
}
} // namespace

TEST(ExceptionExtensionsTest, TryGetExceptionLooksAtTheFailureItsInnerFailureAndAnInnerAggregate) {
    const rt::TimeoutException* found = nullptr;
    auto timeout = Make<rt::TimeoutException>("late");

    EXPECT_TRUE(ExceptionExtensions::TryGetException(timeout, found));
    EXPECT_EQ(found->Message(), "late");

    EXPECT_TRUE(ExceptionExtensions::TryGetException(Make<rt::InvalidOperationException>("outer", timeout), found));
    EXPECT_EQ(found->Message(), "late");

    // The inner failure is an aggregate holding the wanted kind as its second member.
    auto aggregate = Make<rt::AggregateException>(
        std::vector<std::exception_ptr>{Make<rt::FormatException>("first"), Make<rt::TimeoutException>("second")});
    EXPECT_TRUE(ExceptionExtensions::TryGetException(Make<rt::Exception>("outer", aggregate), found));
    EXPECT_EQ(found->Message(), "second");

    // An aggregate itself is looked into only through its first member (its inner failure).
    EXPECT_FALSE(ExceptionExtensions::TryGetException(aggregate, found));
    EXPECT_EQ(found, nullptr);
    // Two levels down is not searched, nor is a null failure.
    EXPECT_FALSE(ExceptionExtensions::TryGetException(
        Make<rt::Exception>("a", Make<rt::Exception>("b", timeout)), found));
    EXPECT_FALSE(ExceptionExtensions::TryGetException(std::exception_ptr(), found));
}
