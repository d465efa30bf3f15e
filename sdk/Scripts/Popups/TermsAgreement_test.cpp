/*
 * Drives the terms agreement and the web page browser through a booted engine, with a scripted
 * browser standing in for the in-app one and the analytics events read back from their record. The
 * fixture counts the agreed and viewed events; the tests press the alert's buttons or call the
 * handlers, then compare saved preferences, opened pages, sent events and console lines.
 * Preferences and the wall clock are set by the tests that depend on them.
 */
#include "sdk/Scripts/UI/TermsAgreement.h"

#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "platform/browser/InAppBrowser.h"
#include "platform/browser/ScriptedBrowser.h"
#include "sdk/Scripts/Constants/URLs.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/UI/WebpageBrowser.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/Popups/AlertPanel.h"
#include "sdk/Registration.h"
#include "sdk/Scripts/UI/SoundEffects.h"
#include "sdk/Scripts/UI/SoundEffectsTestSupport.h"
#include "sdk/Scripts/UI/SplashHandler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

using namespace VantorSDK::Scripts;
using General::TermsAgreement;
using General::WebpageBrowser;
using engine::LogType;
using engine::PlayerPrefs;
using platform::backend::FirebaseAnalytics;
using platform::browser::InAppBrowser;

namespace {

class TermsAgreementTest : public engine::testing::EngineTest {
protected:
    // The browser goes in before the engine exists and the templates after Create but before Boot,
    // so the first scene finds both. The sound effects are made in the boot scene because a later
    // test reads the clips they played. The two counting listeners subscribe here, ahead of those
    // a test adds.
    void SetUp() override {
        FirebaseAnalytics::ResetForTesting();
        InAppBrowser::Install(inAppBrowser);
        fx.Create();
        VantorSDK::RegisterTemplates();
        fx.Boot([](engine::Scene) { UI::testing::AddSoundEffects(); });
        FirebaseScripts::FirebaseManager::Instance()->isReady = true; // analytics events go out
        terms = TermsAgreement::Instance();
        terms->OnTermsAgreed += rt::Delegate<>([this] { ++agreed; });
        terms->OnTermsViewed += rt::Delegate<>([this] { ++viewed; });
    }
    // Counts the events of one name and checks the shape of each match on the way: one parameter,
    // generic_string_param, holding the integer 1. std::get throws when the value is held as
    // another type, so a text "1" fails the test too.
    int EventCount(const std::string& name) const {
        int n = 0;
        for (const auto& e : FirebaseAnalytics::Events())
            if (e.Name == name) {
                EXPECT_EQ(e.Parameters.size(), 1u);
                EXPECT_EQ(e.Parameters[0].Name, "generic_string_param");
                EXPECT_EQ(std::get<std::int64_t>(e.Parameters[0].Value), 1);
                ++n;
            }
        return n;
    }
    Popups::AlertPanel* Panel() const { return Popups::AlertPanel::Instance(); }

    // The installed browser is held outside the fixture, so it is dropped here or it would carry
    // over into the next test.
    void TearDown() override { InAppBrowser::ResetForTesting(); }

    TermsAgreement* terms = nullptr;
    std::shared_ptr<platform::browser::ScriptedBrowser> inAppBrowser = std::make_shared<platform::browser::ScriptedBrowser>();
    int agreed = 0, viewed = 0;
};

} // namespace

TEST_F(TermsAgreementTest, OnlyATimestampWithTheCurrentVersionCountsAsAgreed) {
    struct Case {
        const char* timestamp;
        const char* version;
        bool agreed;
    };
    // The agreement needs both keys, and the version must match to the character: 1.0.3 with a
    // trailing space counts as not agreed, though its timestamp is good.
    const Case cases[] = {
        {nullptr, nullptr, false},           // fresh installation
        {"1718000000000.5", "1.0.2", false}, // an older version asks again
        {"", "1.0.3", false},
        {"1718000000000.5", "1.0.3", true},
        {"1718000000000.5", "1.0.3 ", false},
    };
    for (const auto& c : cases) {
        // A null column means an absent key, which holds only if the values of the row before are
        // gone.
        PlayerPrefs::DeleteAll();
        if (c.timestamp) PlayerPrefs::SetString("termsAgreementTimestamp", c.timestamp);
        if (c.version) PlayerPrefs::SetString("termsAgreementVersion", c.version);
        EXPECT_EQ(terms->HasAgreedToTerms(), c.agreed) << (c.version ? c.version : "<none>");
    }
}

TEST_F(TermsAgreementTest, TheAlertStaysThroughViewOnlineAndRecordsOnceOnIAgree) {
    PlayerPrefs::SetString("termsAgreementVersion", "1.0.2");
    PlayerPrefs::SetString("termsAgreementTimestamp", "1");
    // The clock is set so that the saved timestamp can be known: milliseconds since the Unix
    // epoch, 1718000000123.
    engine::WallClock::SetUtcNow(std::chrono::system_clock::time_point(std::chrono::milliseconds(1'718'000'000'123)));

    terms->ShowTermsOfServiceAgreement();
    EXPECT_TRUE(fx.HasLine(LogType::Log, "TermsAgreement.ShowTermsOfServiceAgreement()"));
    auto alert = Panel()->CurrentAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->Title, "Accept Terms & Privacy");
    EXPECT_EQ(alert->Message, "By playing Tessary, you agree to the Vantor Terms of Service and Privacy Policy.");
    EXPECT_TRUE(alert->Cancelable);
    EXPECT_EQ(alert->PositiveButton->Title, "I Agree");
    EXPECT_EQ(alert->NegativeButton->Title, "View Online");

    // Two clicks, as the button must leave the alert up and usable: each one opens a page, sends
    // an event and raises the viewed event.
    Panel()->negativeButton->Click();
    Panel()->negativeButton->Click();
    ASSERT_EQ(inAppBrowser->OpenedPages().size(), 2u);
    for (const auto& page : inAppBrowser->OpenedPages()) {
        EXPECT_EQ(page.url, Data::GameConfig::TermsURL());
        EXPECT_EQ(page.options.pageTitle, "Terms & Privacy");
        EXPECT_TRUE(page.options.hidesHistoryButtons);
    }
    EXPECT_EQ(EventCount("clicked_termsprivacy"), 2);
    EXPECT_EQ(viewed, 2);
    EXPECT_EQ(Panel()->CurrentAlert(), alert); // still up
    EXPECT_EQ(agreed, 0);
    EXPECT_FALSE(terms->HasAgreedToTerms());
    // ViewTerms found no browser in the scene and made one.
    auto* browserObject = engine::GameObject::Find("WebpageBrowser");
    ASSERT_NE(browserObject, nullptr);
    EXPECT_NE(browserObject->GetComponent<WebpageBrowser>(), nullptr);

    fx.ClearLines();
    Panel()->positiveButton->Click();
    EXPECT_EQ(agreed, 1);
    EXPECT_TRUE(terms->HasAgreedToTerms());
    EXPECT_EQ(PlayerPrefs::GetString("termsAgreementVersion"), "1.0.3");
    // Compared as a number, so the way the double is written as text does not matter.
    EXPECT_DOUBLE_EQ(std::stod(PlayerPrefs::GetString("termsAgreementTimestamp")), 1'718'000'000'123.0);
    EXPECT_FALSE(Panel()->IsShowing());
    auto messages = fx.Messages(LogType::Log);
    auto waiting = std::find(messages.begin(), messages.end(), "Waiting for terms to be completed");
    auto finished = std::find(messages.begin(), messages.end(), "Finished Terms agreement");
    ASSERT_NE(waiting, messages.end());
    ASSERT_NE(finished, messages.end());
    EXPECT_LT(waiting, finished);

    // Every acceptance records anew.
    engine::WallClock::SetUtcNow(std::chrono::system_clock::time_point(std::chrono::milliseconds(1'718'000'009'000)));
    // The splash screen's button leads to the same record: the count goes from 1 to 2 and the
    // timestamp is replaced by the new clock time.
    engine::GameObject::Create("Splash")->AddComponent<UI::SplashHandler>()->OnAgreeButtonPressed();
    EXPECT_EQ(agreed, 2);
    EXPECT_EQ(PlayerPrefs::GetString("termsAgreementTimestamp"), "1718000009000");
}

TEST_F(TermsAgreementTest, AThrowingListenerIsLoggedAfterTheAgreementWasSaved) {
    int later = 0;
    // Listeners run in the order they subscribed: the fixture's counter first, then the one that
    // throws, so the last is not reached.
    terms->OnTermsAgreed += rt::Delegate<>([] { throw std::runtime_error("listener broke"); });
    terms->OnTermsAgreed += rt::Delegate<>([&] { ++later; });
    fx.ClearLines();
    EXPECT_NO_THROW(terms->StartTermsAgreement());
    EXPECT_EQ(agreed, 1);
    EXPECT_EQ(later, 0); // the raise stopped at the failure
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Waiting for terms to be completed"));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "StartTermsAgreement: exception type"));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "listener broke"));
    EXPECT_FALSE(fx.HasLine(LogType::Log, "Finished Terms agreement"));
    // After the restart the singleton is asked for again, as terms was taken from the run before.
    fx.Restart();
    EXPECT_TRUE(TermsAgreement::Instance()->HasAgreedToTerms()); // saved before the failure
}

TEST_F(TermsAgreementTest, WebPageButtonsPlayTheClickSendTheirEventAndOpenOnlyWebAddresses) {
    auto* browser = engine::GameObject::Create("Browser")->AddComponent<WebpageBrowser>();
    auto* sounds = UI::SoundEffects::Instance();
    ASSERT_NE(sounds, nullptr);

    // Three button handlers, which play the click, then two direct calls, which open their page in
    // silence.
    browser->OnSupportButtonClicked();
    browser->OnDashboardTermsButtonClicked();
    browser->OnVantorTermsButtonClicked();
    browser->OpenCustomURL("Custom", "https://custom.example/page");
    browser->OpenPage("Quiet", "https://quiet.example/");
    const auto& pages = inAppBrowser->OpenedPages();
    ASSERT_EQ(pages.size(), 5u);
    EXPECT_EQ(pages[0].url, Data::GameConfig::SupportURL());
    EXPECT_EQ(pages[0].options.pageTitle, "Help Center");
    EXPECT_EQ(pages[1].url, Data::GameConfig::DashboardTermsURL());
    EXPECT_EQ(pages[2].url, ::Constants::URLs::VANTOR_TERMS());
    EXPECT_EQ(pages[3].options.pageTitle, "Custom");
    EXPECT_EQ(UI::testing::PlayedClips(sounds), (std::vector<std::string>{"click", "click", "click"}));
    EXPECT_EQ(EventCount("clicked_support"), 1);
    // The dashboard terms and the Vantor terms share one event name, hence 2.
    EXPECT_EQ(EventCount("clicked_termsprivacy"), 2);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "WebpageBrowser: Opening URL [MOBILE ONLY]: https://custom.example/page"));
    EXPECT_FALSE(fx.HasLine(LogType::Log, "https://quiet.example/"));
    EXPECT_EQ(engine::Application::openedURLs().size(), 5u);

    // Addresses that are not web ones must change neither record; both stay at the 5 openings from
    // above.
    for (const char* bad : {"javascript:alert(1)", "file:///data/secrets", "", "intent://x#Intent;end"})
        browser->OpenCustomURL("Bad", bad);
    EXPECT_EQ(inAppBrowser->OpenedPages().size(), 5u);
    EXPECT_EQ(engine::Application::openedURLs().size(), 5u);

    browser->OnClearCacheClicked();
    EXPECT_EQ(inAppBrowser->CacheClears(), 1);
}
