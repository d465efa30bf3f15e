/*
 * These tests run the whole profile screen against a fake backend whose stored profile the fixture
 * owns. A save goes from the edit fields to the register handler, which by default changes that
 * profile; the refresh then reads it back and the header shows it. Each avatar picture has its own
 * width, 2, 3 or 4, so a width tells which one is shown. Steps started through the buttons are
 * awaited through pending() before anything is checked.
 */
#include "sdk/Scripts/Account/Profile/UserProfileHandler.h"

#include "sdk/Scripts/Account/Profile/ProfileTestSupport.h"
#include "sdk/Scripts/Account/Profile/UserProfileTemplate.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Data/UserDataManager.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Account::Profile {
namespace {

using Json = nlohmann::ordered_json;

// The shipped profile screen over a signed-in player who wears avatar aa11 as "jane_d" / "Jane"; the
// catalogue holds aa11, bb22 and cc33. "vantorsdk-registerProfile" answers `reply` (by default a
// success that becomes the player's profile) and records what it was asked.
class UserProfileHandlerTest : public testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        Serve("aa11.png", 2);
        Serve("bb22.png", 3);
        Serve("cc33.png", 4);
        profile = ProfileJson("jane_d", "Jane", Url("aa11.png"));
        backend->SetReply("vantorsdk-listAvatars", Catalogue({"aa11", "bb22", "cc33"}));
        // Reads the profile member at the time of each call, so a fetch after a save returns the
        // saved names and avatar.
        backend->SetHandler("vantorsdk-userRewardConfig", [this](const Json&, const auto&) {
            auto config = Data::testing::UrcReply(0);
            config["profile"] = profile;
            return config;
        });
        backend->SetHandler("vantorsdk-registerProfile", [this](const Json& data, const auto&) {
            // Records just the three fields the tests compare, in the same key order as the
            // expected requests, because ordered_json also compares the order of keys.
            sent.push_back(Json{{"user_name", data["user_name"]}, {"display_name", data["display_name"]},
                                {"avatar_hash", data["avatar_hash"]}});
            // A fixed reply returns before the stored profile is touched, so the player keeps the
            // old names even when that reply is a success.
            if (!reply.is_null()) return reply;
            // The hash becomes the picture's address, for example bb22 becomes Url("bb22.png"),
            // which is how the next configuration names the worn avatar.
            profile = ProfileJson(data["user_name"], data["display_name"], Url(data["avatar_hash"].get<std::string>() + ".png"));
            return Json{{"profile", profile}};
        });
        BootWithCache();
        SignIn(FirebaseScripts::FirebaseManager::Instance());
        // The dashboard fetches the configuration after a sign-in; here the test does.
        auto* users = Data::UserDataManager::Instance();
        // The configuration must be there before the screen is created, because OnEnable fills the
        // header from it straight away.
        auto fetch = users->GetUserRewardConfig(true);
        ASSERT_TRUE(Settle(fetch));
        ASSERT_TRUE(users->UserRewardConfig && users->UserRewardConfig->Profile);
        screen = engine::Object::Instantiate(kUserProfileTemplate)->GetComponent<UserProfileHandler>();
        // Waits for the header's picture, so that no download of the setup is still running when a
        // test begins.
        ASSERT_TRUE(Await(screen->userAvatar->PendingDownload()));
    }

    // Asserts that the window is really up, so it suits only the tests in which opening succeeds.
    void Open() {
        screen->OpenEditWindowAsync();
        ASSERT_TRUE(Await(screen->pending()));
        ASSERT_TRUE(screen->editProfileScreen->activeSelf());
    }
    void Save() {
        screen->CloseEditWindowAsync(false);
        ASSERT_TRUE(Await(screen->pending()));
        fx.Frame();
    }
    // Null when no slot has this hash, so tests ask only for hashes that are in the catalogue.
    UserAvatarHandler* Slot(const std::string& hash) {
        for (const auto& slot : screen->PickableAvatars())
            if (slot && slot->AvatarInfo.AvatarHash() == hash) return slot.Get();
        return nullptr;
    }
    // Returns each marked hash in list order, so a comparison with one hash also proves that no
    // second slot is marked.
    std::vector<std::string> Marked() {
        std::vector<std::string> marked;
        for (const auto& slot : screen->PickableAvatars())
            if (slot->IsMarkedSelected()) marked.push_back(*slot->AvatarInfo.AvatarHash());
        return marked;
    }
    int PreviewWidth() {
        engine::Sprite* shown = screen->avatarPreview->image->sprite();
        return shown && shown->texture() ? shown->texture()->width() : 0;
    }
    bool WindowOpen() { return screen->editProfileScreen->activeSelf(); }

    Json profile;
    Json reply; // null: the default success
    std::vector<Json> sent;
    UserProfileHandler* screen = nullptr;
};

TEST_F(UserProfileHandlerTest, TheHeaderShowsTheProfileAndTheWindowOpensOnIt) {
    EXPECT_EQ(screen->userNameField->text(), "@jane_d");
    EXPECT_EQ(screen->displayNameField->text(), "Jane");
    EXPECT_TRUE(screen->editProfileButton->interactable());
    Open();
    EXPECT_EQ(screen->editUserNameField->text(), "jane_d");
    EXPECT_EQ(screen->editDisplayNameField->text(), "Jane");
    EXPECT_EQ(screen->PickableAvatars().size(), 3u);
    // The player wears aa11, so its slot is marked on opening without a click.
    EXPECT_EQ(Marked(), std::vector<std::string>{"aa11"});
    // The fixed top and bottom of the list stay around the avatars.
    auto* content = screen->categoryListContentRect.Get();
    EXPECT_EQ(content->GetChild(0), screen->topSpaceAndHeader.Get());
    EXPECT_EQ(content->GetChild(content->childCount() - 1), screen->bottomSpace.Get());
}

// What a save sends: names trimmed, both names with an avatar-only change, nothing at all when nothing
// changed (blanks around a name are no change).
TEST_F(UserProfileHandlerTest, ASaveSendsTrimmedNamesAndNothingWhenNothingChanged) {
    struct Case {
        const char* what;
        const char* userName;
        const char* displayName;
        const char* pick; // "" for none
        Json request;     // null: no request
        const char* header;
    };
    // The cases build on one another. The second one saves bb22, so the third, which picks
    // nothing, still sends bb22: opening the window selected the avatar worn by then.
    const Case cases[] = {
        {"nothing changed", "  jane_d ", " Jane  ", "", nullptr, "@jane_d"},
        {"the avatar only", "jane_d", "Jane", "bb22", {{"user_name", "jane_d"}, {"display_name", "Jane"}, {"avatar_hash", "bb22"}}, "@jane_d"},
        {"blanks around new names", "\tjd_2 ", "  Jane D ", "", {{"user_name", "jd_2"}, {"display_name", "Jane D"}, {"avatar_hash", "bb22"}}, "@jd_2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Requests of the case before are dropped, so an empty list means that this save sent
        // nothing.
        sent.clear();
        Open();
        screen->editUserNameField->SetText(c.userName);
        screen->editDisplayNameField->SetText(c.displayName);
        // Clicks the slot as a player would, which runs the picked callback and not just a change
        // of the selection.
        if (*c.pick) Slot(c.pick)->OnPointerClick(*std::make_unique<engine::PointerEventData>());
        Save();
        EXPECT_FALSE(WindowOpen());
        EXPECT_EQ(ShownAlertText(), "");
        // In the first case "  jane_d " and " Jane  " trim to the stored names and the avatar is
        // the same, so the window closes without a request.
        EXPECT_EQ(sent, c.request.is_null() ? std::vector<Json>{} : std::vector<Json>{c.request});
        EXPECT_EQ(screen->userNameField->text(), c.header);
    }
}

TEST_F(UserProfileHandlerTest, TheReplyDecidesWhetherTheWindowCloses) {
    struct Case {
        const char* what;
        Json reply;
        std::string alert;
        bool openAfterSave, openAfterDismiss;
    };
    // The last two replies fail inside the save step, whose alert has no callback, so dismissing
    // it leaves the window open.
    const Case cases[] = {
        {"a profile", {{"profile", ProfileJson("jd_2", "Jane", Url("aa11.png"))}}, "", false, false},
        {"a refused user name", {{"error_code", "INVALID_USERNAME"}}, "Error / User name is not valid", true, true},
        {"a refused display name", {{"error_code", "INVALID_DISPLAY_NAME"}}, "Error / Display name is not valid", true, true},
        {"a taken name",
         {{"error_code", "USERNAME_TAKEN"}},
         "Error / That user name has already been taken! Please choose a different one.",
         true,
         true},
        // A reply that cannot be read is a failed save: the edits stay for another try.
        {"neither", Json::object(), "Oops! / Something went wrong. Please try again later.", true, true},
        {"an unknown code", {{"error_code", "BANNED"}}, "Oops! / Something went wrong. Please try again later.", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With a fixed reply the stored user name stays jane_d, so typing jd_2 is a change in each
        // case and a request is sent, even after the first case succeeded.
        reply = c.reply;
        Open();
        screen->editUserNameField->SetText("jd_2");
        Save();
        EXPECT_EQ(ShownAlertText(), c.alert);
        EXPECT_EQ(WindowOpen(), c.openAfterSave);
        DismissAlert();
        EXPECT_EQ(WindowOpen(), c.openAfterDismiss);
        // Closes the window the refused cases left open, so the next case starts from a closed
        // one. If it is closed already, this does nothing.
        screen->CloseEditWindowAsync(true);
        ASSERT_TRUE(Await(screen->pending()));
    }
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "User name 'jd_2' was taken"));
}

// Two picks whose pictures come back in the reverse order: the preview keeps the second.
TEST_F(UserProfileHandlerTest, OfTwoQuickPicksTheSecondStaysMarkedAndInThePreview) {
    // Held before the window opens, so the picture of bb22 cannot arrive early through the list
    // either.
    Hold("bb22.png");
    Open();
    Slot("bb22")->OnPointerClick(*std::make_unique<engine::PointerEventData>());
    // The pick of cc33 replaces the preview's pending task, so the one for bb22 is kept here.
    rt::Task<> first = screen->avatarPreview->PendingDownload();
    Slot("cc33")->OnPointerClick(*std::make_unique<engine::PointerEventData>());
    ASSERT_TRUE(Await(screen->avatarPreview->PendingDownload()));
    // Width 4 is cc33. The same check after the release shows that the late picture of bb22, width
    // 3, did not replace it.
    EXPECT_EQ(PreviewWidth(), 4);
    http.Release();
    ASSERT_TRUE(Await(first));
    fx.Frame();
    EXPECT_EQ(PreviewWidth(), 4);
    EXPECT_EQ(Marked(), std::vector<std::string>{"cc33"});
    EXPECT_EQ(*screen->SelectedAvatar().AvatarHash(), "cc33");
}

TEST_F(UserProfileHandlerTest, ASignOutWhileEditingClosesTheWindow) {
    Open();
    Data::UserDataManager::Instance()->SignoutUser();
    // The dashboard lays itself out for the signed-out player.
    ASSERT_TRUE(RunUntil([&] { return !Data::UserDataManager::Instance()->IsSignedIn(); }));
    // The handler reacts to this event, not to the sign-out itself, and no dashboard runs in the
    // test, so it is raised by hand.
    Dashboard::DashboardManager::OnSetupUnauth->Raise();
    ASSERT_TRUE(RunUntil([&] { return !WindowOpen(); }));
    EXPECT_EQ(screen->editUserNameField->text(), "");
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "user was signed out while editing profile, closing window"));
    // The header is emptied as well, in the same update that closes the window.
    EXPECT_EQ(screen->userNameField->text(), "");
}

TEST_F(UserProfileHandlerTest, AnEmptyCatalogueKeepsTheWindowClosed) {
    backend->SetReply("vantorsdk-listAvatars", Json{{"categories", Json::array()}});
    // The catalogue is fetched once per run: a new engine fetches it again.
    fx.Shutdown();
    // The restart destroys the old screen along with the engine, so the steps of SetUp are
    // repeated and screen is set to a new one.
    BootWithCache();
    SignIn(FirebaseScripts::FirebaseManager::Instance(), "other@example.com");
    auto fetch = Data::UserDataManager::Instance()->GetUserRewardConfig(true);
    ASSERT_TRUE(Settle(fetch));
    screen = engine::Object::Instantiate(kUserProfileTemplate)->GetComponent<UserProfileHandler>();
    screen->OpenEditWindowAsync();
    ASSERT_TRUE(Await(screen->pending()));
    // The list throws on an empty catalogue before any slot is made, so the setup step returns
    // false and the open step ends without showing the screen.
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(ShownAlertText(), "Oops! / Something went wrong. Please try again later.");
    EXPECT_TRUE(screen->PickableAvatars().empty());
}

} // namespace
} // namespace VantorSDK::Scripts::Account::Profile
