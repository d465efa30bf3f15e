/*
 * Runs the shipped panel template against a faked banner list and checks the groups built, their
 * labels, the pop-in times and the cases where the button stays hidden. Panel serves the list,
 * instantiates and activates the panel, calls Initialize and waits for the button. Groups are read
 * in creation order, the top group first when its picture loaded.
 */
#include "sdk/Scripts/CrossPromotion/VantorGamesHandler.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "sdk/Scripts/CrossPromotion/Banner.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionTemplate.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionTestSupport.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using CrossPromotion::Banner;
using CrossPromotion::VantorGamesHandler;

namespace {

class MoreGamesTest : public CrossPromotion::testing::CrossPromotionFixture {
protected:
    // The shipped panel, switched on and initialised as the dashboard does, over a list of small banners.
    VantorGamesHandler* Panel(std::vector<std::string> small, const char* top = "top.png") {
        Json smallList = Json::array();
        const char* games[] = {"com.vantor.wallet", "com.vantor.kiterun", "com.vantor.orbitbloom"};
        // The three game ids repeat in turn, so the first and fourth small banners belong to the
        // same game.
        for (size_t i = 0; i < small.size(); ++i) smallList.push_back(Media(small[i], games[i % 3]));
        Fetch({{"banners", {{"top", Media(top, "com.vantor.tilefall")}, {"small", smallList}}}, {"videos", Json::array()}});
        panel = engine::Object::Instantiate(CrossPromotion::kMoreGamesPanelTemplate);
        panel->SetActive(true);
        auto* handler = panel->GetComponent<VantorGamesHandler>();
        handler->Initialize();
        // The wait is bounded because some tests expect the button to stay hidden; they check its
        // state themselves afterwards.
        RunUntil([&] { return handler->moreVantorGamesButton->activeSelf(); }, 300);
        return handler;
    }
    std::vector<size_t> GroupSizes(VantorGamesHandler* handler) {
        std::vector<size_t> sizes;
        for (const auto& group : handler->bannerGroups()) sizes.push_back(group.size());
        return sizes;
    }
    // Flattens the groups into one list: top banner first, then the small ones in list order.
    std::vector<std::string> Labels(VantorGamesHandler* handler) {
        std::vector<std::string> labels;
        for (const auto& group : handler->bannerGroups())
            for (const auto& banner : group) labels.push_back(banner->gameObject()->GetComponent<Banner>()->bannerBtnLabel->text());
        return labels;
    }
    engine::GameObject* panel = nullptr;
};

TEST_F(MoreGamesTest, FiveSmallBannersMakeGroupsOfTwoTwoAndOneThatPopInAfterTheTopGroup) {
    auto* handler = Panel({"a.png", "b.png", "c.png", "d.png", "e.png"});
    ASSERT_TRUE(handler->moreVantorGamesButton->activeSelf());
    EXPECT_EQ(GroupSizes(handler), (std::vector<size_t>{1, 2, 2, 1}));
    // The development device has the wallet installed.
    EXPECT_EQ(Labels(handler), (std::vector<std::string>{"Download", "Play Now", "Download", "Download", "Play Now", "Download"}));

    handler->moreVantorGamesButton->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(engine::GameObject::Find(Banner::kMoreGamesWindow)->activeSelf()) << "the button opens the window";
    const double start = engine::Time::timeAsDouble();
    const auto& groups = handler->bannerGroups();
    // -1 marks a group not yet seen active, so just the first sighting is recorded.
    std::vector<double> shown(groups.size(), -1);
    // One second covers the last group: it starts at 0.47 s and needs two phases of 0.15 s, about
    // 0.77 s plus frame rounding.
    for (int frame = 0; frame < engine::testing::FramesFor(1.0); ++frame) {
        fx.Frame();
        for (size_t k = 0; k < groups.size(); ++k)
            if (shown[k] < 0 && groups[k][0]->gameObject()->activeSelf()) shown[k] = engine::Time::timeAsDouble() - start;
    }
    // 0.15 + 0.08 × n for n = 1 to 4. The comparison allows one frame, because a group can be seen
    // only at a frame boundary.
    const double delays[] = {0.23, 0.31, 0.39, 0.47};
    for (size_t k = 0; k < groups.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(shown[k], delays[k], engine::testing::EngineFixture::kDefaultDelta + 1e-6);
        for (const auto& banner : groups[k]) {
            EXPECT_TRUE(banner->gameObject()->activeSelf());
            // Exact equality holds because the animation ends by assigning 1 rather than by
            // interpolating to it.
            EXPECT_EQ(banner->localScale().x, 1.0f) << "the pop ends at its full size";
        }
    }
}

// A small banner is given the running application's own id. Clicking it must close the window and
// leave the count of opened URLs unchanged.
TEST_F(MoreGamesTest, TheRunningGamesOwnBannerClosesThePanelAndASecondInitializeBuildsNothingMore) {
    auto* handler = Panel({"a.png", "b.png"});
    handler->moreVantorGamesButton->GetComponent<engine::Button>()->Click();
    engine::Ref<engine::GameObject> window = engine::GameObject::Find(Banner::kMoreGamesWindow);
    ASSERT_TRUE(window && window->activeSelf());
    // Pressing the button deactivates the banners until their delays pass, so the click waits for
    // them to return.
    fx.Frames(engine::testing::FramesFor(1.0)); // the banners have popped in
    auto* own = handler->bannerGroups()[1][1]->gameObject()->GetComponent<Banner>();
    own->CreateBanner(nullptr, engine::Application::identifier(), "https://play.example/own");
    const size_t opened = engine::Application::openedURLs().size();
    own->bannerBtn->Click();
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(engine::Application::openedURLs().size(), opened);

    handler->Initialize();
    // Gives a wrongly started second build some frames to show itself before the groups are
    // counted.
    fx.Frames(5);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "VantorGamesHandler: already initializing"));
    EXPECT_EQ(GroupSizes(handler), (std::vector<size_t>{1, 2}));
}

// Three lists that cannot be built in full; in the second the button still appears, since a failed
// top picture does not stop the build.
TEST_F(MoreGamesTest, WhatCannotBeBuiltLeavesTheButtonHidden) {
    {
        SCOPED_TRACE("a small picture that does not decode stops the build");
        // The corrupt picture is the third entry and so opens the second pair; the pair a and b is
        // complete by then.
        auto* handler = Panel({"a.png", "b.png", "corrupt.png"});
        fx.Frames(10);
        EXPECT_FALSE(handler->moreVantorGamesButton->activeSelf());
        EXPECT_EQ(GroupSizes(handler), (std::vector<size_t>{1, 2})) << "the groups made before it stay";
        EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "CreateSmallBanners"));
    }
    fx.Shutdown();
    {
        SCOPED_TRACE("a top picture that does not decode leaves the small banners");
        auto* handler = Panel({"a.png"}, "corrupt-top.png");
        EXPECT_TRUE(handler->moreVantorGamesButton->activeSelf());
        // This single group is the small one; the top group was not created.
        EXPECT_EQ(GroupSizes(handler), (std::vector<size_t>{1}));
        EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "couldn't create top banner because download failed"));
    }
    fx.Shutdown();
    {
        SCOPED_TRACE("no small banners");
        // The top banner is valid here, but an empty small list ends the build before anything is
        // created, the top group included.
        auto* handler = Panel({});
        fx.Frames(10);
        EXPECT_FALSE(handler->moreVantorGamesButton->activeSelf());
        EXPECT_TRUE(handler->bannerGroups().empty());
        EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "No vantor games to advertise"));
    }
}

} // namespace
