/*
 * Covers the avatar catalogue in two ways: direct calls to the parser and the avatar type, and one
 * run against a scripted backend that first fails and then answers. The parsing tests start from
 * Catalogue, a small reply with unordered, tied and mixed-type sort values, and damage it in
 * chosen spots. In the fetch test the order matters: the failure is set, the game boots, a reader
 * fails, and only then does the backend recover.
 */
#include "sdk/Scripts/Data/Model/UserAvatarList.h"

#include "platform/backend/FunctionsException.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::Data::Model::UserAvatarList;
using VantorSDK::Scripts::Data::Model::UserProfile;
using VantorSDK::Scripts::Data::Model::UserRewardConfig;
using VantorSDK::Scripts::FirebaseScripts::CallableFunctionResult;
using engine::LogType;
using Avatar = UserAvatarList::UserAvatar;
using Json = nlohmann::ordered_json;

namespace {

// Spelled out rather than taken from kLIST_AVATARS_FUNC, so a change to that constant makes the
// fetch test fail.
constexpr const char* kListFunc = "vantorsdk-listAvatars";

// sort is passed as JSON, so a test can send it as a number or as text.
Json AvatarJson(const std::string& hash, Json sort) {
    return Json{{"hash", hash}, {"url", "https://cdn.example.com/avatars/" + hash + ".png"}, {"sort", sort}};
}

// Animals are out of order with one sort as text; the two robots tie, which shows whether the
// reply's order survives.
Json Catalogue() {
    return Json{{"categories",
                 Json::array({Json{{"category", "animals"},
                                   {"avatars", Json::array({AvatarJson("cat", 3), AvatarJson("dog", 1), AvatarJson("owl", "2")})}},
                              Json{{"category", "robots"},
                                   {"avatars", Json::array({AvatarJson("r2", 1), AvatarJson("r1", 1)})}}})}};
}

std::vector<std::string> Hashes(const std::vector<Avatar>& avatars) {
    std::vector<std::string> hashes;
    for (const auto& avatar : avatars) hashes.push_back(avatar.AvatarHash().value_or("<null>"));
    return hashes;
}

// A profile wearing the avatar at url.
std::shared_ptr<const UserProfile> ProfileWith(const std::string& url) {
    Json data = Json::parse(R"({"uid": "u1", "user_name": "jane", "display_name": "Jane", "user_status": "User",
        "created_at": "2024-01-02T03:04:05Z", "user_name_updated_at": "2024-02-01T00:00:00Z",
        "display_name_updated_at": "2024-03-01T00:00:00Z"})");
    // The address goes in after parsing, so any text can be used without escaping it for the JSON
    // literal.
    data["avatar_uri"] = url;
    return UserProfile::From(data);
}

class UserAvatarListTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {};

TEST_F(UserAvatarListTest, ParsingSortsWithinEachCategoryAndSkipsBrokenAvatars) {
    fx.Boot();
    auto avatars = UserAvatarList::ParsePickableAvatarsFromResult(CallableFunctionResult(Catalogue()));
    // Animals sort as dog 1, owl 2, cat 3. The robots both have 1 and stay as sent.
    EXPECT_EQ(Hashes(avatars), (std::vector<std::string>{"dog", "owl", "cat", "r2", "r1"}));
    EXPECT_EQ(avatars[0].Category(), "animals");
    EXPECT_EQ(avatars[3].Category(), "robots");

    auto data = Catalogue();
    // The dog loses its sort and the owl's address becomes a number; each is dropped alone and the
    // cat stays.
    data["categories"][0]["avatars"][1].erase("sort");
    data["categories"][0]["avatars"][2]["url"] = 5;
    avatars = UserAvatarList::ParsePickableAvatarsFromResult(CallableFunctionResult(data));
    EXPECT_EQ(Hashes(avatars), (std::vector<std::string>{"cat", "r2", "r1"}));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "couldn't parse an avatar in category 'animals' due to missing sort key"));

    auto asMap = Catalogue();
    // A map in place of the array is read as no categories, without an exception.
    asMap["categories"] = Json{{"animals", Json::array()}};
    EXPECT_TRUE(UserAvatarList::ParsePickableAvatarsFromResult(CallableFunctionResult(asMap)).empty());
}

TEST_F(UserAvatarListTest, StructuralFaultsFailTheWholeParse) {
    struct Case {
        const char* name;
        std::function<void(Json&)> change;
        // Empty where an InvalidCastException is expected; otherwise the exact message.
        std::string message;
    };
    const Case cases[] = {
        {"relative url", [](Json& d) { d["categories"][1]["avatars"][0]["url"] = "avatars/r2.png"; },
         "could not create valid uri from 'avatars/r2.png'"},
        {"empty hash", [](Json& d) { d["categories"][1]["avatars"][0]["hash"] = ""; }, "avatarHash cannot be null"},
        {"no categories", [](Json& d) { d.erase("categories"); }, "missing categories key"},
        {"no avatars key", [](Json& d) { d["categories"][0].erase("avatars"); }, "missing avatars key"},
        {"no category key", [](Json& d) { d["categories"][0].erase("category"); }, "missing category key"},
        {"category not a map", [](Json& d) { d["categories"][0] = "animals"; }, ""},
        {"reply not a map", [](Json& d) { d = Json::array(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh catalogue for each case, so no change carries over to the next.
        auto data = Catalogue();
        c.change(data);
        try {
            UserAvatarList::ParsePickableAvatarsFromResult(CallableFunctionResult(data));
            ADD_FAILURE() << "expected a failure";
        } catch (const rt::InvalidCastException&) {
            EXPECT_TRUE(c.message.empty());
        } catch (const rt::Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST_F(UserAvatarListTest, AvatarsAreEqualByHashAndBuiltFromProfiles) {
    fx.Boot();
    // Category and address differ here, yet the hash alone decides.
    EXPECT_EQ(Avatar("cat", "https://a.example/cat.png"), Avatar("other", "cat", "https://b.example/x.png"));
    EXPECT_FALSE(Avatar("cat", "https://a.example/cat.png") == Avatar("dog", "https://a.example/cat.png"));
    EXPECT_EQ(Avatar().GetHashCode(), 0u);
    EXPECT_FALSE(Avatar().IsValid());
    EXPECT_FALSE(Avatar().AvatarHash().has_value());
    EXPECT_TRUE(Avatar("cat", "https://a.example/cat.png").IsValid());

    struct NullCase {
        std::optional<std::string> category, hash, url;
        const char* param;
    };
    // Each row fills in one more value, which pins the order of the checks: category, avatarHash,
    // url.
    const NullCase nulls[] = {{std::nullopt, std::nullopt, std::nullopt, "category"},
                              {"c", std::nullopt, std::nullopt, "avatarHash"},
                              {"c", "h", std::nullopt, "url"}};
    for (const auto& c : nulls) {
        try {
            Avatar(c.category, c.hash, c.url);
            ADD_FAILURE();
        } catch (const rt::ArgumentNullException& e) {
            EXPECT_EQ(e.ParamName(), c.param);
        }
    }

    // The profile lives until the end of the full expression; that is enough, because the avatar
    // keeps its own copies of the strings.
    auto fromProfile = [](const std::string& url) { return Avatar::FromProfile(ProfileWith(url).get()); };
    auto worn = fromProfile("https://cdn.example.com/avatars/owl.png?v=2");
    EXPECT_EQ(worn.AvatarHash(), "owl");
    EXPECT_EQ(worn.Category(), "");
    EXPECT_FALSE(Avatar::FromProfile(nullptr).AvatarHash().has_value());
    EXPECT_FALSE(fromProfile("").AvatarHash().has_value());
    try {
        fromProfile("https://cdn.example.com/avatars/");
        ADD_FAILURE();
    } catch (const rt::Exception& e) {
        EXPECT_EQ(e.Message(), "failed to parse hash from profile uri 'https://cdn.example.com/avatars/'");
    }
    // The form of the address is checked before a hash is taken from it, hence a different
    // exception.
    EXPECT_THROW(fromProfile("avatars/owl.png"), rt::FormatException);
}

TEST_F(UserAvatarListTest, CatalogueIsFetchedOnceAndSharedAndAFailureIsRetriedByTheNextReader) {
    // Set before the boot, so that the start-up fetch runs into it.
    backend->SetFailure(kListFunc, platform::backend::FunctionsErrorCode::Unavailable, "try later");
    BootReady(); // the start-up hook begins the fetch once the connection is ready
    auto failed = UserAvatarList::DownloadAsync();
    ASSERT_TRUE(Settle(failed));
    EXPECT_TRUE(failed.IsFaulted());
    // Still one call: the reader joined the start-up fetch.
    EXPECT_EQ(backend->CallsTo(kListFunc).size(), 1u);

    backend->ClearFailure(kListFunc);
    backend->SetReply(kListFunc, Catalogue());
    auto first = UserAvatarList::DownloadAsync();
    auto second = UserAvatarList::DownloadAsync();
    // The first reader replaces the failed task, and the second finds the new one.
    EXPECT_TRUE(first == second) << "readers share one fetch";
    ASSERT_TRUE(Settle(first));
    ASSERT_TRUE(first.IsCompletedSuccessfully());
    auto third = UserAvatarList::DownloadAsync();
    EXPECT_TRUE(third == first);
    // One failed call and one retry; the third reader got the finished task.
    EXPECT_EQ(backend->CallsTo(kListFunc).size(), 2u);

    auto list = first.GetResult();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Hashes(list->AvailableAvatars()), (std::vector<std::string>{"dog", "owl", "cat", "r2", "r1"}));

    auto urc = std::make_shared<UserRewardConfig>();
    Avatar current;
    EXPECT_FALSE(list->GetCurrentAvatar(urc, current)) << "no profile";
    // Folder and extension differ from the catalogue's entry; only the name owl has to match.
    urc->Profile = ProfileWith("https://cdn.example.com/u/owl.jpg");
    ASSERT_TRUE(list->GetCurrentAvatar(urc, current));
    EXPECT_EQ(current.AvatarHash(), "owl");
    // The category shows that the catalogue entry was returned, since an avatar built from the
    // profile has an empty one.
    EXPECT_EQ(current.Category(), "animals");
    urc->Profile = ProfileWith("https://cdn.example.com/u/unknown.jpg");
    EXPECT_FALSE(list->GetCurrentAvatar(urc, current));
    // The owl from the lookup before must be gone.
    EXPECT_FALSE(current.AvatarHash().has_value());
}

} // namespace
