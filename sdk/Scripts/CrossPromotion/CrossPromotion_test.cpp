/*
 * Drives the shipped carousel and slide templates with scripted video players that the tests
 * finish by hand, and checks paging, playback, rebuilding and the slide's button. Show brings the
 * carousel up on a given number of videos, and End plays one to its end and waits for the page to
 * settle. The page events gathered along the way show the route the pager took as well as where it
 * stopped.
 */
#include "sdk/Scripts/CrossPromotion/CrossPromotion.h"

#include "engine/GameObject.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionContainer.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionTemplate.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionTestSupport.h"
#include "sdk/Scripts/CrossPromotion/ScrollSnapRect.h"
#include "sdk/Scripts/CrossPromotion/Slide.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using CrossPromotion::CrossPromotionContainer;
using CrossPromotion::ScrollSnapRect;

namespace {

class CarouselTest : public CrossPromotion::testing::CrossPromotionFixture {
protected:
    // The shipped carousel shown on a list of `count` videos, its slides built and prepared.
    CrossPromotion::CrossPromotion* Show(int count) {
        // An empty "banners" map keeps the banner run from failing on null; these tests use the
        // videos alone.
        Fetch({{"banners", Json::object()}, {"videos", Videos(count)}});
        // Subscribed before the carousel exists, so the event for the first page is recorded too
        // and pages begins with 0.
        subscription = ScrollSnapRect::OnCurrentPage->Subscribe(rt::Delegate<int>([this](int page) { pages.push_back(page); }));
        auto* slot = engine::Object::Instantiate(CrossPromotion::kCrossPromotionTemplate)->GetComponent<CrossPromotionContainer>();
        EXPECT_FALSE(slot->container->activeSelf());
        slot->Show(true);
        auto* carousel = slot->GetComponentInChildren<CrossPromotion::CrossPromotion>(true);
        // The slot shows the carousel over later frames, so the test waits for it to be active
        // with one player for each video before it touches the players.
        EXPECT_TRUE(RunUntil([&] { return carousel->isActiveAndEnabled() && carousel->videoPlayers().size() == size_t(count); }));
        // The scripted players do not finish preparing by themselves; after this the carousel gets
        // two frames to react.
        videos->CompleteAll();
        fx.Frames(2);
        return carousel;
    }
    std::vector<bool> Playing(CrossPromotion::CrossPromotion* carousel) {
        std::vector<bool> playing;
        for (const auto& player : carousel->videoPlayers()) playing.push_back(player->isPlaying());
        return playing;
    }
    void End(CrossPromotion::CrossPromotion* carousel, int index) {
        // The player is found by file name, which works because Videos names its entries
        // "video-0.mp4", "video-1.mp4" and so on.
        videos->PlayerOf("video-" + std::to_string(index) + ".mp4")->ReachEnd();
        auto* pager = carousel->scroll.Get();
        RunUntil([&] { return !pager->snapping(); });
    }
    std::vector<int> pages;
    // Declared after pages, so it is destroyed before the vector that its callback writes to.
    rt::Subscription subscription;
};

TEST_F(CarouselTest, OneVideoLoopsAndItsEndKeepsTheFirstPageWithoutAnEvent) {
    auto* carousel = Show(1);
    ASSERT_EQ(carousel->videoPlayers().size(), 1u);
    auto* player = carousel->videoPlayers()[0].Get();
    EXPECT_TRUE(player->isLooping());
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(player->aspectRatio, platform::video::VideoAspectRatio::Stretch);
    ASSERT_NE(player->targetTexture(), nullptr);
    EXPECT_EQ(player->targetTexture()->width(), 480);
    EXPECT_EQ(player->targetTexture()->depth(), 24);
    EXPECT_EQ(pages, std::vector<int>{0});
    // With a single page there is nowhere to turn. The end is logged, but the page stays 0, no
    // second event follows and the video plays on.
    End(carousel, 0);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "End reached"));
    EXPECT_EQ(carousel->scroll->currentPage(), 0);
    EXPECT_EQ(pages, std::vector<int>{0});
    EXPECT_TRUE(player->isPlaying());
}

TEST_F(CarouselTest, WithThreeVideosEachEndTurnsThePageAndOnlyTheCurrentVideoPlays) {
    auto* carousel = Show(3);
    EXPECT_EQ(Playing(carousel), (std::vector<bool>{true, false, false}));
    // Looping is for a lone video; with several, the end of one is what turns the page.
    for (const auto& player : carousel->videoPlayers()) EXPECT_FALSE(player->isLooping());
    End(carousel, 0);
    EXPECT_EQ(carousel->scroll->currentPage(), 1);
    EXPECT_EQ(Playing(carousel), (std::vector<bool>{false, true, false}));
    End(carousel, 1);
    EXPECT_EQ(Playing(carousel), (std::vector<bool>{false, false, true}));
    // The last page has no next one, so the pager travels back to the first.
    End(carousel, 2);
    EXPECT_EQ(carousel->scroll->currentPage(), 0);
    EXPECT_EQ(Playing(carousel), (std::vector<bool>{true, false, false}));
    // The opening gives 0, the first two ends give 1 and 2, and the way back from 2 passes page 1
    // before reaching 0, hence the second 1.
    EXPECT_EQ(pages, (std::vector<int>{0, 1, 2, 1, 0}));
    // The slides' files came from the https server into the media cache.
    EXPECT_EQ(videos->Players().size(), 3u);
    // A match at position 0 means that the path starts with the cache folder, so the player reads
    // the local file and not the server's address.
    for (const auto& player : carousel->videoPlayers())
        EXPECT_EQ(player->url().rfind(Data::Cache::VantorCache::CacheDir(), 0), 0u) << player->url();
    // Hidden and shown again, the carousel builds anew.
    auto* slot = carousel->GetComponentInParent<CrossPromotionContainer>();
    slot->Show(false);
    EXPECT_FALSE(slot->container->activeSelf());
    slot->Show(true);
    // The videos are already downloaded and the service is ready, so a few frames are enough and
    // no new fetch is awaited.
    fx.Frames(3);
    EXPECT_EQ(carousel->videoPlayers().size(), 3u);
    // Three children and not six: the slides of the first showing are gone before the new ones
    // count. The markers are held to the same rule.
    EXPECT_EQ(carousel->transform()->childCount(), 3);
    EXPECT_EQ(carousel->markerContainer->transform()->childCount(), 3);
}

TEST_F(CarouselTest, ASlideWhoseFileIsMissingHasNoVideoAndTheButtonLaunchesOrOpensTheGame) {
    Fetch({{"banners", Json::object()}, {"videos", Json::array()}});
    auto* slide = engine::Object::Instantiate(CrossPromotion::kSlideTemplate)->GetComponent<CrossPromotion::Slide>();
    // No file of this name is ever written, so CreateSlide meets a path that leads nowhere. The
    // button and label must still work without the video.
    slide->CreateSlide((fx.DataPath() / "gone.mp4").string(), "com.vantor.wallet", "https://play.example/wallet");
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "couldn't create 'gone.mp4' - not found"));
    EXPECT_TRUE(slide->videoPlayer->url().empty());
    // No player call at all is fine; if there were some, the last must not be a Prepare, since
    // there is no file to prepare.
    EXPECT_TRUE(videos->Calls().empty() || videos->Calls().back().rfind("Prepare", 0) != 0);
    EXPECT_EQ(slide->rawImage->texture(), slide->videoPlayer->targetTexture());
    // The development device has the wallet installed: the slide plays it.
    EXPECT_EQ(slide->label->text(), "Play Now");
    // Cleared just before the click, so the list below holds nothing from booting or from building
    // the slide.
    platform::backend::FirebaseAnalytics::ResetForTesting();
    slide->slideButton->Click();
    EXPECT_EQ(Events({"app_cross_promote", "app_popup_click", "app_banner_click"}),
              (std::vector<std::string>{"app_cross_promote app_bundle_id=com.vantor.wallet", "app_cross_promote open_app=com.vantor.wallet",
                                        "app_popup_click app_bundle_id=com.vantor.wallet", "app_banner_click open_app=com.vantor.wallet"}));
    EXPECT_NE(std::find(native->Calls().begin(), native->Calls().end(), "StartActivity android.content.Intent"), native->Calls().end());
}

} // namespace
