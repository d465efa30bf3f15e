/*
 * Checks that calls on InAppBrowser reach whichever browser is installed and that opened pages go
 * on to the engine's record of URLs. Each test boots an EngineFixture first, then installs a
 * ScriptedBrowser or returns to the device's own, acts through the static calls and reads the
 * results from the browser and from Application. The installed browser is shared state, so the
 * test that installs one resets it when done.
 */
#include "platform/browser/InAppBrowser.h"
#include "platform/browser/ScriptedBrowser.h"

#include "engine/Application.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using platform::browser::DisplayOptions;
using platform::browser::InAppBrowser;
using platform::browser::ScriptedBrowser;

TEST(InAppBrowserTest, PagesGoThroughTheEngineKeepTheBrowserOpenUntilClosedAndTheRecordStartsAfresh) {
    {
        engine::testing::EngineFixture fx;
        fx.Boot();
        auto browser = std::make_shared<ScriptedBrowser>();
        InAppBrowser::Install(browser);
        EXPECT_FALSE(InAppBrowser::IsOpen());
        InAppBrowser::OpenURL("https://example.com/terms", {.pageTitle = "Terms", .hidesHistoryButtons = true, .hidesTopBar = false, .backButtonText = ""});
        InAppBrowser::ClearCache();
        ASSERT_EQ(browser->OpenedPages().size(), 1u);
        EXPECT_EQ(browser->OpenedPages()[0].options.pageTitle, "Terms");
        EXPECT_TRUE(browser->OpenedPages()[0].options.hidesHistoryButtons);
        // ScriptedBrowser passes the page on to DeviceBrowser, so the engine lists it too, while
        // ClearCache adds no URL.
        EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{"https://example.com/terms"});
        EXPECT_EQ(browser->CacheClears(), 1);
        // Open over the app until the player closes it.
        EXPECT_TRUE(InAppBrowser::IsOpen());
        browser->Close();
        EXPECT_FALSE(InAppBrowser::IsOpen());
        InAppBrowser::ResetForTesting();
    }
    engine::testing::EngineFixture fx;
    fx.Boot();
    auto browser = std::make_shared<ScriptedBrowser>();
    InAppBrowser::Install(browser);
    EXPECT_TRUE(browser->OpenedPages().empty());
    EXPECT_EQ(browser->CacheClears(), 0);
    InAppBrowser::ResetForTesting();
}

TEST(InAppBrowserTest, TheDeviceBrowserOpensThroughTheEngineAndIsNeverOpenOverTheApp) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    // Start from the device's own browser, whatever an earlier test left installed.
    InAppBrowser::ResetForTesting();
    InAppBrowser::OpenURL("https://example.com/help", {.pageTitle = "Help", .hidesHistoryButtons = false, .hidesTopBar = false, .backButtonText = ""});
    InAppBrowser::ClearCache();
    EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{"https://example.com/help"});
    // It shows nothing over the app.
    EXPECT_FALSE(InAppBrowser::IsOpen());
}
