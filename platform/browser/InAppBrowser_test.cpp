#include "platform/browser/InAppBrowser.h"

#include "engine/Application.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using platform::browser::DisplayOptions;
using platform::browser::InAppBrowser;

TEST(InAppBrowserTest, PagesGoThroughTheEngineAndTheRecordStartsAfreshWithEachBoot) {
    {
        engine::testing::EngineFixture fx;
        fx.Boot();
        InAppBrowser::OpenURL("https://example.com/terms", {.pageTitle = "Terms", .hidesHistoryButtons = true, .hidesTopBar = false, .backButtonText = ""});
        InAppBrowser::ClearCache();
        ASSERT_EQ(InAppBrowser::OpenedPages().size(), 1u);
        EXPECT_EQ(InAppBrowser::OpenedPages()[0].options.pageTitle, "Terms");
        EXPECT_TRUE(InAppBrowser::OpenedPages()[0].options.hidesHistoryButtons);
        EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{"https://example.com/terms"});
        EXPECT_EQ(InAppBrowser::CacheClears(), 1);
    }
    engine::testing::EngineFixture fx;
    fx.Boot();
    EXPECT_TRUE(InAppBrowser::OpenedPages().empty());
    EXPECT_EQ(InAppBrowser::CacheClears(), 0);
}
