/*
 * Checks the masking of a normal address and of the edge cases: no mailbox, no "@", empty text and
 * a null optional.
 */
#include "sdk/Scripts/Data/Model/PersonalDataMask.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Data::Model {
namespace {

TEST(PersonalDataMaskTest, MasksTheMailbox) {
    EXPECT_EQ(PersonalDataMask::MaskEmail("jane@example.com"), "j***@example.com");
    EXPECT_EQ(PersonalDataMask::MaskEmail("@example.com"), "***@example.com");
    // Without an "@" nothing is kept, not even the first character.
    EXPECT_EQ(PersonalDataMask::MaskEmail("not an address"), "***");
    EXPECT_EQ(PersonalDataMask::MaskEmail(""), "");
    EXPECT_EQ(PersonalDataMask::MaskEmail(std::optional<std::string>()), "");
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model
