/*
 * Drives the slot and its card from a scripted backend reply through a download from the fixture's
 * https server to a fake video player, which records its calls and completes a preparation when
 * the test tells it to. Slot boots the engine, loads an empty dashboard scene and runs the fetch
 * to its end; the tests then look at the card, the logged events and the opened addresses. The
 * reply has to be set before the slot is made, because the fetch begins in Start. The last test
 * repeats these steps by hand, as it must step in halfway.
 */
#include "sdk/Scripts/CrossPromotion/PolaroidAd.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionTemplate.h"
#include "sdk/Scripts/CrossPromotion/CrossPromotionTestSupport.h"
#include "sdk/Scripts/CrossPromotion/Polaroid.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using CrossPromotion::Polaroid;
using CrossPromotion::PolaroidAd;
using platform::backend::FirebaseAnalytics;

namespace {

class PolaroidTest : public CrossPromotion::testing::CrossPromotionFixture {
protected:
    // A null pointer leaves the key out, while "" sends it empty. TextOf turns both into an empty
    // string, so a card built from either has no such link.
    Json Reply(const char* landing, const char* bundle) {
        Json reply = {{"videourl", https.Url("/media/polaroid.mp4")}, {"toptext", "Tile Fall"},
                      {"bottomlefttext", "Drop and match"}, {"bottomrighttext", "Free"}};
        if (landing) reply["landingurl"] = landing;
        if (bundle) reply["bundleid"] = bundle;
        return reply;
    }
    // The slot in a dashboard scene, its fetch run to its end.
    PolaroidAd* Slot(Json reply, bool answer = true) {
        // With answer false no reply is registered and the first argument goes unused.
        if (answer) backend->SetReply(PolaroidAd::kPOLAROID_FUNCTION, std::move(reply));
        BootReady();
        // The cache is ready before the slot exists, so the fetch does not depend on how fast the
        // cache starts.
        EXPECT_TRUE(RunUntil([] { return Data::Cache::VantorCache::IsReady(); }));
        // An empty scene will do, because the slot asks only whether the dashboard is there.
        engine::SceneManager::RegisterScene(Constants::Scenes::DASHBOARD_SCENE, [](engine::Scene) {});
        engine::SceneManager::LoadScene(Constants::Scenes::DASHBOARD_SCENE, engine::LoadSceneMode::Additive);
        // Clears the events of the boot, so that the tests count only those of the slot and its
        // card.
        FirebaseAnalytics::ResetForTesting();
        slot = engine::Object::Instantiate(CrossPromotion::kPolaroidAdTemplate)->GetComponent<PolaroidAd>();
        // A destroyed slot counts as finished; the null test comes first because pending cannot be
        // read through an empty Ref.
        EXPECT_TRUE(RunUntil([&] { return !slot || (slot->pending && slot->pending.IsCompleted()); }));
        fx.Frame(); // a destroyed slot goes at the frame's end
        return slot.Get();
    }
    Polaroid* Card() const { return slot ? slot->GetComponentInChildren<Polaroid>() : nullptr; }
    // A Ref and not a bare pointer: it reads as null once the slot is destroyed, which is how the
    // failure test sees the removal.
    engine::Ref<PolaroidAd> slot;
};

// What a tap does for each kind of card, and what its display event says.
TEST_F(PolaroidTest, TheCardsTapFollowsWhatItPromotes) {
    struct Case {
        const char* name;
        const char* landing;
        const char* bundle;
        std::string display;                // the display event's last parameter
        std::vector<std::string> tapEvents; // the click events
        std::vector<std::string> opened;    // the addresses opened
    };
    // The last case sets both links and shows the bundle id winning: the display event says
    // open_app, while the tap opens the landing address because the app is not installed.
    const std::vector<Case> cases = {
        {"no links", "", "", "error_code=null", {}, {}},
        {"only a landing page", "https://vantor.example/tilefall", nullptr, "open_url=https://vantor.example/tilefall",
         {"app_polaroid_click open_url=https://vantor.example/tilefall"}, {"https://vantor.example/tilefall"}},
        {"a landing page that is no web address", "javascript:alert(1)", nullptr, "open_url=javascript:alert(1)", {}, {}},
        {"an app that is not installed", "https://vantor.example/tilefall", "com.vantor.tilefall", "open_app=com.vantor.tilefall",
         {"app_polaroid_click download_app=com.vantor.tilefall"}, {"https://vantor.example/tilefall"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the previous case's run, since Slot boots again for each case.
        fx.Shutdown();
        Slot(Reply(c.landing, c.bundle));
        auto* card = Card();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->top->text(), "Tile Fall");
        EXPECT_EQ(card->bottomLeft->text(), "Drop and match");
        EXPECT_EQ(card->bottomRight->text(), "Free");
        auto displays = Events({"app_polaroid_display"});
        ASSERT_EQ(displays.size(), 1u);
        EXPECT_EQ(displays[0], "app_polaroid_display title_text=Tile Fall body_text=Drop and match video_url=" +
                                   https.Url("/media/polaroid.mp4") + " " + c.display);
        // The display event is checked by now; clearing it leaves the tap's own events for the
        // next comparison.
        FirebaseAnalytics::ResetForTesting();
        // The list may already hold addresses from earlier cases. With one entry before the click,
        // the comparison starts at index 1.
        const size_t openedBefore = engine::Application::openedURLs().size();
        card->button->Click();
        EXPECT_EQ(Events({"app_polaroid_click"}), c.tapEvents);
        std::vector<std::string> opened(engine::Application::openedURLs().begin() + long(openedBefore), engine::Application::openedURLs().end());
        EXPECT_EQ(opened, c.opened);
        // Every case gives a landing string, if only an empty one, which this std::string needs;
        // only bundle may be null. rfind with position 0 tests for the prefix.
        if (std::string(c.landing).rfind("javascript", 0) == 0) {
            EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "only web addresses are opened"));
        }
    }
}

TEST_F(PolaroidTest, TheVideoPlaysOnceAfterTheDisplayEventInATextureOfItsSizeOrTheFallback) {
    Slot(Reply("https://vantor.example/tilefall", nullptr));
    auto* card = Card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(Events({"app_polaroid_display"}).size(), 1u);
    // No Play in the list yet: the card waits for the preparation, which the next line completes.
    EXPECT_EQ(videos->Calls(), (std::vector<std::string>{"SetLooping false", "Prepare polaroid.mp4"})) << "displayed before it plays";
    // Width and height of 0 send OnVideoPrepared to the fallback on both sides.
    videos->PlayerOf("polaroid.mp4")->CompletePreparation({0, 0, 3});
    ASSERT_NE(card->renderTexture(), nullptr);
    EXPECT_EQ(card->renderTexture()->width(), Polaroid::kFALLBACK_WIDTH);
    EXPECT_EQ(card->renderTexture()->height(), Polaroid::kFALLBACK_HEIGHT);
    EXPECT_EQ(card->renderTexture()->depth(), 24);
    EXPECT_TRUE(card->renderTexture()->IsCreated());
    EXPECT_EQ(card->rawImage->texture(), card->renderTexture());
    EXPECT_TRUE(card->videoPlayer->isPlaying());
    // Back in focus, the video goes on.
    videos->ClearCalls();
    fx.Focus(false);
    fx.Focus(true);
    // Both calls come from the regained focus; losing it must add none.
    EXPECT_EQ(videos->Calls(), (std::vector<std::string>{"Pause polaroid.mp4", "Play polaroid.mp4"}));
    EXPECT_EQ(Events({"app_polaroid_display"}).size(), 1u);
}

TEST_F(PolaroidTest, AFailureRemovesTheSlot) {
    Json missingKey = Reply("", "com.vantor.tilefall");
    missingKey.erase("bottomrighttext");
    Json missingVideo = Reply("", "com.vantor.tilefall");
    missingVideo["videourl"] = https.Url("/media/missing.mp4");
    // The three replies fail at different steps: TextOf throws for the missing key, the download
    // yields no file, and the array is refused before its keys are read. Each must end in the same
    // removal.
    for (const auto& [name, reply] : std::vector<std::pair<const char*, Json>>{
             {"a required key missing", missingKey}, {"a video that cannot be downloaded", missingVideo}, {"no map", Json::array()}}) {
        SCOPED_TRACE(name);
        fx.Shutdown();
        EXPECT_EQ(Slot(reply), nullptr);
        EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "PolaroidAd:InitializePolaroid")) << "logged with its context";
    }
}

TEST_F(PolaroidTest, LeavingTheDashboardDuringTheDownloadKeepsTheSlotWithoutACard) {
    // Slot is not used here because it returns only after the fetch has ended.
    backend->SetReply(PolaroidAd::kPOLAROID_FUNCTION, Reply("", "com.vantor.tilefall"));
    BootReady();
    ASSERT_TRUE(RunUntil([] { return Data::Cache::VantorCache::IsReady(); }));
    engine::SceneManager::RegisterScene(Constants::Scenes::DASHBOARD_SCENE, [](engine::Scene) {});
    engine::SceneManager::LoadScene(Constants::Scenes::DASHBOARD_SCENE, engine::LoadSceneMode::Additive);
    slot = engine::Object::Instantiate(CrossPromotion::kPolaroidAdTemplate)->GetComponent<PolaroidAd>();
    // A running download proves that the reply was accepted, so the unload falls between the
    // request and the scene check that follows the download.
    ASSERT_TRUE(RunUntil([] { return Data::Cache::VantorCache::DownloadsInProgressCount() > 0; }));
    engine::SceneManager::UnloadSceneAsync(Constants::Scenes::DASHBOARD_SCENE);
    ASSERT_TRUE(RunUntil([&] { return slot->pending.IsCompleted(); }));
    // A removal would take effect by the end of this frame, so the slot is tested only afterwards.
    fx.Frame();
    EXPECT_TRUE(slot);
    EXPECT_EQ(Card(), nullptr);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "InitializePolaroid - no longer in dashboard. Aborting"));
}

} // namespace
