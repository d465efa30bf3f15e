/*
 * These tests drive one avatar slot, made from its template, against a fake web server that serves
 * pictures of a chosen width. The width of the sprite on show tells which picture arrived. Each
 * Initialize call may start a download, which the test takes from PendingDownload and awaits
 * before it checks the picture, the spinner and the avatar the slot kept. Holding a reply back and
 * releasing it later sets the order in which downloads end.
 */
#include "sdk/Scripts/Dashboard/UserAvatarHandler.h"

#include "engine/rendering/SpriteCatalog.h"
#include "sdk/Scripts/Account/Profile/ProfileTestSupport.h"
#include "sdk/Scripts/Account/Profile/UserProfileTemplate.h"
#include "sdk/Scripts/Data/Model/UserProfile.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Account::Profile {
namespace {

using UserAvatar = UserAvatarHandler::UserAvatar;

class UserAvatarHandlerTest : public testing::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        BootWithCache();
        slot = engine::Object::Instantiate(kAvatarSlotTemplate)->GetComponent<UserAvatarHandler>();
    }
    UserAvatar Avatar(const std::string& hash) { return UserAvatar("Animals", hash, Url(hash + ".png")); }
    // The width of the picture shown; 0 for the placeholder.
    int ShownWidth() {
        // The result -1 stands for an image with no sprite or no texture, so an empty slot cannot
        // pass for the placeholder's 0.
        engine::Sprite* shown = slot->image->sprite();
        if (shown == engine::SpriteCatalog::Get(kUnavailableAvatarSprite)) return 0;
        return shown && shown->texture() ? shown->texture()->width() : -1;
    }
    bool SpinnerShown() { return slot->selfLoadingSpinner->activeSelf(); }

    UserAvatarHandler* slot = nullptr;
};

TEST_F(UserAvatarHandlerTest, ADownloadShowsItsPictureAndAFailureThePlaceholder) {
    Serve("aa11.png", 5);
    struct Case {
        const char* hash;
        int width;
        bool avatarKept;
    };
    // Nothing serves missing.png, so the second download fails. It runs on the same slot after the
    // first, so its 0 also proves that the picture of width 5 was replaced.
    const Case cases[] = {{"aa11", 5, true}, {"missing", 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hash);
        slot->InitializePickable(nullptr, Avatar(c.hash), nullptr, true);
        EXPECT_TRUE(SpinnerShown());
        EXPECT_EQ(ShownWidth(), 0);
        ASSERT_TRUE(Await(slot->PendingDownload()));
        EXPECT_EQ(ShownWidth(), c.width);
        EXPECT_FALSE(SpinnerShown());
        EXPECT_EQ(slot->AvatarInfo.IsValid(), c.avatarKept);
    }
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "PickableAvatarHandler/Download"));
}

// Two picks in a row whose pictures arrive in the reverse order: the first one's late picture is
// thrown away, and the spinner is the second's to hide.
TEST_F(UserAvatarHandlerTest, ALateDownloadOfAnEarlierPickIsDiscarded) {
    Serve("aa11.png", 3);
    Serve("bb22.png", 4);
    Hold("aa11.png");
    slot->InitializePickable(nullptr, Avatar("aa11"), nullptr, true);
    // The next Initialize call replaces PendingDownload, so the first task is kept here to be
    // awaited later.
    rt::Task<> first = slot->PendingDownload();
    slot->InitializePickable(nullptr, Avatar("bb22"), nullptr, true);
    ASSERT_TRUE(Await(slot->PendingDownload()));
    EXPECT_EQ(ShownWidth(), 4);
    // The second picture is already up while the first request is still held, which proves the
    // reversed order.
    EXPECT_FALSE(first.IsCompleted());
    http.Release();
    ASSERT_TRUE(Await(first));
    EXPECT_EQ(ShownWidth(), 4);
    EXPECT_FALSE(SpinnerShown());
    EXPECT_EQ(*slot->AvatarInfo.AvatarHash(), "bb22");
}

TEST_F(UserAvatarHandlerTest, NoAvatarCancelsTheRunningDownloadAndShowsThePlaceholder) {
    Serve("aa11.png", 3);
    Hold("aa11.png");
    slot->InitializePickable(nullptr, Avatar("aa11"), nullptr, false);
    rt::Task<> download = slot->PendingDownload();
    // A profile without an avatar address is no avatar.
    auto profile = Data::Model::UserProfile::From(ProfileJson("jane", "Jane", ""));
    slot->InitializeFromProfile(profile, true);
    http.Release();
    // The task of a cancelled download still completes, so awaiting it shows that the released
    // picture came too late to be shown.
    ASSERT_TRUE(Await(download));
    EXPECT_EQ(ShownWidth(), 0);
    EXPECT_FALSE(slot->AvatarInfo.IsValid());

    // The same avatar again downloads nothing; another one does.
    Serve("bb22.png", 2);
    slot->InitializeFromProfile(Data::Model::UserProfile::From(ProfileJson("jane", "Jane", Url("bb22.png"))), false);
    rt::Task<> worn = slot->PendingDownload();
    ASSERT_TRUE(Await(worn));
    EXPECT_EQ(ShownWidth(), 2);
    slot->InitializeFromProfile(Data::Model::UserProfile::From(ProfileJson("jane", "Jane", Url("bb22.png"))), false);
    // The task is still the one from before, so no new download was started for the same address.
    EXPECT_EQ(slot->PendingDownload(), worn);
}

TEST_F(UserAvatarHandlerTest, AClickPicksTheSlotUnlessItEndsADrag) {
    std::vector<UserAvatarHandler*> picked;
    slot->InitializeUnavailable([&](UserAvatarHandler* s) { picked.push_back(s); }, nullptr);
    engine::PointerEventData click;
    slot->OnPointerClick(click);
    // The second click differs only in its drag flag, so the single entry in picked must come from
    // the first.
    click.dragging = true;
    slot->OnPointerClick(click);
    EXPECT_EQ(picked, std::vector<UserAvatarHandler*>{slot});
}

} // namespace
} // namespace VantorSDK::Scripts::Account::Profile
