/*
 * Checks how profile dictionaries are read, which faults stop the read, and how profiles compare.
 * The tests start from the complete dictionary of Profile() and change one or a few keys, so a
 * failure points at the key that was touched. FailureOf runs a read and gives the type and message
 * of what it threw, with an empty type when nothing was thrown. Logged errors collect in errors,
 * which separates faults that are only logged from those that throw.
 */
#include "sdk/Scripts/Data/Model/UserProfile.h"

#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

using Status = UserProfile::UserStatus;

// Holds "user_status" but no "status", so a test of the fallback has to remove the first and add
// the second. The three required dates differ from one another, so a mix-up between their fields
// would show.
Json Profile() {
    return Json::parse(R"({"uid": "u1", "user_name": "jane", "display_name": "Jane", "avatar_uri": "https://cdn/a.png",
        "user_status": "User", "flag_count": 2, "created_at": "2024-01-02T03:04:05Z",
        "user_name_updated_at": "2024-02-01T00:00:00Z", "display_name_updated_at": "2024-03-01T00:00:00Z",
        "registered_at": "2024-01-03T00:00:00Z"})");
}

class UserProfileTest : public RecordTest {};

TEST_F(UserProfileTest, ReadsEveryKeyDirectlyOrUnderProfile) {
    // The second form wraps the same dictionary and adds a foreign key beside it, which must
    // neither be read nor disturb the result.
    for (const auto& data : {Profile(), Json{{"profile", Profile()}, {"vantorPoints", 3}}}) {
        auto profile = UserProfile::From(data);
        EXPECT_EQ(profile->Uid(), "u1");
        EXPECT_EQ(profile->UserName(), "jane");
        EXPECT_EQ(profile->DisplayName(), "Jane");
        EXPECT_EQ(profile->AvatarUrl(), "https://cdn/a.png");
        EXPECT_EQ(profile->Status(), Status::User);
        EXPECT_EQ(profile->FlagCount(), 2);
        EXPECT_EQ(profile->CreatedAt(), Utc(2024, 1, 2, 3, 4, 5));
        EXPECT_EQ(profile->UserNameUpdatedAt(), Utc(2024, 2, 1));
        EXPECT_EQ(profile->DisplayNameUpdatedAt(), Utc(2024, 3, 1));
        EXPECT_EQ(profile->RegisteredAt(), Utc(2024, 1, 3));
    }
    // Nothing logged in either form: the keys are complete and the avatar address counts as
    // absolute.
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(UserProfile::From(Profile())->ToString(), "Uid: u1, UserName: jane, DisplayName: Jane, Status: User");
}

TEST_F(UserProfileTest, Status) {
    struct Case {
        Json userStatus; // null: the key is removed
        Json status;     // null: the key is removed
        std::optional<Status> expected;
    };
    // The less obvious rows: "" beats a usable "new" because any string in "user_status" wins; "2"
    // is a member's number and "7" is not; {5, 5} fails because neither value is a string.
    const Case cases[] = {
        {"banned", nullptr, Status::Banned}, {"whatever", nullptr, Status::User}, {"", "new", Status::User},
        {nullptr, "new", Status::New},       {"2", nullptr, Status::Banned},      {"7", nullptr, Status::User},
        {nullptr, "", std::nullopt},         {nullptr, nullptr, std::nullopt},    {5, 5, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.userStatus.dump() + " / " + c.status.dump());
        auto data = Profile();
        // Removed first in each case, so that a null in the table really means an absent key and
        // not the "User" of the base dictionary.
        data.erase("user_status");
        if (!c.userStatus.is_null()) data["user_status"] = c.userStatus;
        if (!c.status.is_null()) data["status"] = c.status;
        std::shared_ptr<const UserProfile> profile;
        auto failure = FailureOf([&] { profile = UserProfile::From(data); });
        if (c.expected) {
            // An ASSERT, because after a throw profile is still null and the next line would
            // dereference it.
            ASSERT_EQ(failure.type, "");
            EXPECT_EQ(profile->Status(), *c.expected);
        } else {
            EXPECT_EQ(failure.type, kNullReference);
            EXPECT_EQ(failure.message, "userStatus not valid");
        }
    }
}

TEST_F(UserProfileTest, Failures) {
    struct Case {
        const char* key;
        Json value; // null: the key is removed
        const char* type;
        const char* message;
    };
    // A null message means only the type is compared. A missing "uid" and a numeric one fail at
    // different checks and so carry different messages. The date rows show the two ways to fail: 5
    // is refused when read as text, "never" when parsed as a date.
    const Case cases[] = {
        {"uid", nullptr, kArgument, "could not parse user profile from data (Parameter 'data')"},
        {"uid", 12, kArgument, "uid not valid"},
        {"user_name", nullptr, kNullReference, "userName not valid"},
        {"display_name", false, kNullReference, "displayName not valid"},
        {"avatar_uri", 3, kNullReference, "avatarUrl not valid"},
        {"created_at", "never", kArgument, "couldn't parse created_at"},
        {"created_at", nullptr, kArgument, "couldn't parse created_at"},
        {"user_name_updated_at", 5, kInvalidCast, nullptr},
        {"display_name_updated_at", "soon", kArgument, "couldn't parse display_name_updated_at"},
        {"registered_at", 5, kInvalidCast, nullptr},
        {"flag_count", "many", kFormat, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value.dump());
        auto data = Profile();
        if (c.value.is_null()) data.erase(c.key); else data[c.key] = c.value;
        auto failure = FailureOf([&] { UserProfile::From(data); });
        EXPECT_EQ(failure.type, c.type);
        if (c.message) {
            EXPECT_EQ(failure.message, c.message);
        }
    }
    // A null "profile" fails as an argument error, a string there as a cast error, and a value
    // that is no dictionary at all as a null reference.
    EXPECT_EQ(FailureOf([] { UserProfile::From(Json{{"profile", nullptr}}); }).type, kArgument);
    EXPECT_EQ(FailureOf([] { UserProfile::From(Json{{"profile", "x"}}); }).type, kInvalidCast);
    EXPECT_EQ(FailureOf([] { UserProfile::From(Json()); }).type, kNullReference);
}

TEST_F(UserProfileTest, LenientFields) {
    auto data = Profile();
    data.erase("registered_at");
    data.erase("flag_count");
    data["avatar_uri"] = "a.png";
    auto profile = UserProfile::From(data);
    EXPECT_EQ(profile->RegisteredAt(), std::nullopt);
    EXPECT_EQ(profile->FlagCount(), 0);
    EXPECT_EQ(profile->AvatarUrl(), "a.png");
    // Compared before the second read below, which would log the same address again and make two
    // entries.
    EXPECT_EQ(errors, (std::vector<std::string>{"UserProfile: avatar uri 'a.png' is malformed"}));
    // An unreadable optional date ends up the same as an absent one, unlike the required dates,
    // which throw.
    data["registered_at"] = "not a date";
    EXPECT_EQ(UserProfile::From(data)->RegisteredAt(), std::nullopt);
}

TEST_F(UserProfileTest, StagingBuildsRefuseIncompleteProfiles) {
    auto data = Profile();
    data.erase("flag_count");
    // The same dictionary passes before the switch to a staging build, so the refusal below comes
    // from the build kind and not from the data.
    EXPECT_EQ(FailureOf([&] { UserProfile::From(data); }).type, "");
    UseStagingBuild();
    auto failure = FailureOf([&] { UserProfile::From(data); });
    EXPECT_EQ(failure.type, kArgument);
    EXPECT_EQ(failure.message, "could not parse profile from data (Parameter 'data')");
    EXPECT_EQ(errors, (std::vector<std::string>{"profile is missing keys: flag_count"}));
}

TEST_F(UserProfileTest, ResultFormAndUidComparer) {
    // An array is data, but no dictionary, so the reply form answers null where the dictionary
    // form would throw.
    CallableFunctionResult list(Json::array());
    EXPECT_EQ(UserProfile::From(&list), nullptr);
    EXPECT_EQ(UserProfile::From(static_cast<const CallableFunctionResult*>(nullptr)), nullptr);
    CallableFunctionResult reply(Json{{"profile", Profile()}});
    EXPECT_EQ(UserProfile::From(&reply)->Uid(), "u1");

    // Differs from the base in the name only, so a and b are separate objects that must still
    // count as equal.
    auto renamed = Profile();
    renamed["user_name"] = "other";
    auto a = UserProfile::From(Profile());
    auto b = UserProfile::From(renamed);
    auto otherUid = Profile();
    otherUid["uid"] = "u2";
    UserProfile::UidComparer comparer;
    EXPECT_TRUE(comparer(a, b));
    EXPECT_FALSE(comparer(a, UserProfile::From(otherUid)));
    EXPECT_FALSE(comparer(a, nullptr));
    EXPECT_TRUE(comparer(nullptr, nullptr));
    EXPECT_EQ(comparer(a), comparer(b));
    EXPECT_EQ(comparer(nullptr), 0u);
    // The comparer is passed twice, once as the hash and once as the equality. With a and b
    // sharing a uid, the second insert finds the first and the size stays 1.
    std::unordered_set<std::shared_ptr<const UserProfile>, UserProfile::UidComparer, UserProfile::UidComparer> set{a, b};
    EXPECT_EQ(set.size(), 1u);
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing
