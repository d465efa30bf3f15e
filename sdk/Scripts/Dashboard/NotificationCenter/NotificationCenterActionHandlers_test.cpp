/*
 * Tests the message-center actions through the whole processor chain, so that parsing, choice of
 * handler and effect are checked together. The fixture installs one foreign app, adds sounds,
 * writes the handler assets and loads the processor from them; each test then offers a page
 * message or a link and looks at the answer, the log lines and the recorded effects. Opened
 * addresses, started packages and played clips accumulate in shared records, so tests compare
 * against the state before the call. Log lines are cleared before a step whose lines are searched
 * or counted.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterActionHandlers.h"

#include "engine/Application.h"
#include "platform/android/AndroidNative.h"
#include "platform/android/HostAndroidNative.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterEventProcessorConfig.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterTestSupport.h"
#include "sdk/Scripts/UI/SoundEffects.h"
#include "sdk/Scripts/UI/SoundEffectsTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {
namespace {

using Config::NotificationCenterEventProcessorConfig;
using engine::LogType;

// The shipped chain over the message center as the dashboard places it, with the dashboard's sound
// clips and one other installed app.
class ActionHandlersTest : public testing::NotificationCenterFixture {
protected:
    // The order counts: the base fixture supplies the manager and backend used below, the assets
    // must be written before the processor is retrieved, and the backend calls are cleared last so
    // that setup traffic does not show up in a test.
    void SetUp() override {
        NotificationCenterFixture::SetUp();
        // Only "com.other.game" is listed, so "com.absent" in the cases takes the path for an app
        // that is not installed.
        platform::android::AndroidNative::SetInstalledPackages({"com.other.game"});
        sounds = UI::testing::AddSoundEffects();
        WriteActionHandlerAssets();
        auto retrieve = NotificationCenterEventProcessorConfig::RetrieveAsync();
        ASSERT_TRUE(Settle(retrieve));
        processor = retrieve.GetResult();
        ASSERT_NE(processor, nullptr);
        // One for each type that RegisterNotificationCenterHandlerTypes registers; a handler added
        // to the chain changes this number and the count of nine in the test for text that is no
        // JSON.
        ASSERT_EQ(processor->handlers.size(), 9u);
        args = std::make_shared<NotificationCenterManager::NotificationCenterArgs>(manager);
        backend->ClearCalls();
    }
    // The package list is static state that would outlive the fixture, so it is reset before the
    // base fixture goes down.
    void TearDown() override {
        platform::android::AndroidNative::ResetForTesting();
        NotificationCenterFixture::TearDown();
    }
    // The chain's answer to a page message or a "msgcenter" link.
    bool Offer(bool asLink, const std::string& text) {
        // Links are parsed here, before the chain sees them, while a page message goes in as raw
        // text and is parsed by the chain.
        rt::Task<bool> walk = asLink ? processor->Handle(DeepLinking::DeepLinkInfo::Create(text), args)
                                     : processor->HandleJsMessage(text, args);
        EXPECT_TRUE(Settle(walk));
        // The success check comes first, so a walk that failed or never finished gives false
        // instead of having its result read.
        return walk.IsCompletedSuccessfully() && walk.GetResult();
    }
    // Matches any part of a line, so a case may give just the telling piece of a message.
    bool Logged(const std::string& text) const {
        for (const auto& line : fx.Lines())
            if (line.message.find(text) != std::string::npos) return true;
        return false;
    }
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    int Count(const std::string& text) const {
        int count = 0;
        for (const auto& line : fx.Lines()) count += line.message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    NotificationCenterEventProcessorConfig* processor = nullptr;
    // Offer reads this at each call, so a test can swap in other arguments, as the close and
    // reload test does with a null center.
    std::shared_ptr<NotificationCenterManager::NotificationCenterArgs> args;
    UI::SoundEffects* sounds = nullptr;
};

// Runs a table of inputs through one chain. The last three fields of a case default to empty, so a
// case that leaves them out also asserts that nothing was opened, started or played.
TEST_F(ActionHandlersTest, EachActionTakesItsArgumentsOrSaysWhatWasWrong) {
    struct Case {
        const char* name;
        bool asLink;
        std::string text;
        bool handled;
        std::string line;                     // a line the action must log
        std::vector<std::string> opened = {}; // addresses handed to the system
        std::vector<std::string> started = {};
        std::vector<std::string> played = {};
    };
    const std::vector<Case> cases = {
        {"the multiplier in capitals", false, R"({"action":"ACTIVATEMULTIPLIER"})", true, "ActivateMultiplierHandler: missing valid multiplierId key"},
        {"the multiplier link in capitals", true, "msgcenter://ACTIVATEMULTIPLIER", true,
         "ActivateMultiplierHandler: deep link 'msgcenter://ACTIVATEMULTIPLIER' is not valid for this command"},
        {"a numeric multiplier id", false, R"({"action":"activateMultiplier","multiplierId":5})", true, "missing valid multiplierId key"},
        {"no gift id", false, R"({"action":"redeemVantorPointsGift"})", true, "RedeemVantorPointGiftHandler: missing valid giftId key"},
        {"a numeric gift id", false, R"({"action":"redeemVantorPointsGift","giftId":7})", true, "missing valid giftId key"},
        {"visible as a text", false, R"({"action":"setBackButton","visible":"true","redirectToDashboard":true})", true,
         "BackButtonHandler: have visible key, but it is the wrong type"},
        {"the back button as a link", true, "msgcenter://setBackButton?visible=true", false,
         "NotificationCenterEventProcessor: did not handle"},
        {"an installed app before its fallback", false,
         R"({"action":"launchApp","bundleId":"com.other.game","fallbackUrl":"https://store.example/other"})", true,
         "LaunchAppHandler: Launching app: 'com.other.game'", {}, {"com.other.game"}},
        {"a missing app's fallback", false, R"({"action":"launchApp","bundleId":"com.absent","fallbackUrl":"https://store.example/absent"})",
         true, "Launching fallback url: 'https://store.example/absent'", {"https://store.example/absent"}},
        {"a fallback that is no web address", false, R"j({"action":"launchApp","bundleId":"com.absent","fallbackUrl":"javascript:alert(1)"})j",
         true, "refusing fallback url 'javascript:alert(1)': only web addresses are opened"},
        {"neither app nor fallback", false, R"({"action":"launchApp","bundleId":"com.absent"})", true,
         "App 'com.absent' not installed and no fallback url provided"},
        {"a launch link without a bundle id", true, "msgcenter://launchApp", false, "missing bundle id in launch app deep link"},
        {"a self link to open", false, R"({"action":"openExternal","link":"msgcenter://close"})", true,
         "OpenExternalLinkHandler: ignoring 'msgcenter://close' because it targets self"},
        {"a self link inside a link", true, "msgcenter://openExternal?link=msgcenter%3A%2F%2Fclose", true,
         "ignoring 'msgcenter://close' because it targets self"},
        {"a web link", false, R"({"action":"openExternal","link":"https://example.com/page"})", true,
         "opening 'https://example.com/page'", {"https://example.com/page"}},
        {"a link that is no web address", false, R"({"action":"openExternal","link":"ftp://example.com/file"})", true,
         "refusing 'ftp://example.com/file': only web addresses are opened"},
        {"no link", false, R"({"action":"openExternal","link":3})", true, "expected 'link' argument"},
        {"a sound in other letters", false, R"({"action":"playSound","sound":"CLICK"})", true, "PlaySoundHandler: playing CLICK", {},
         {}, {"uiButton1"}},
        {"a sound the list lacks", false, R"({"action":"playSound","sound":"fanfare"})", true,
         "could not play fanfare because it was not found"},
        {"a numeric sound", false, R"({"action":"playSound","sound":1})", true,
         "couldn't play sound because no sound name was provided or the format was wrong"},
        {"a sound link without a name", true, "msgcenter://playSound", true, "couldn't play sound because no sound name was provided"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a line logged by an earlier case could satisfy the check for this one.
        fx.ClearLines();
        // The records keep growing over the cases. If two addresses were opened before, only those
        // from index 2 on are compared with this case's list.
        const size_t openedBefore = engine::Application::openedURLs().size();
        const size_t startedBefore = platform::android::AndroidNative::Host()->StartedPackages().size();
        const size_t playedBefore = UI::testing::PlayedClips(sounds).size();
        EXPECT_EQ(Offer(c.asLink, c.text), c.handled);
        EXPECT_TRUE(Logged(c.line)) << c.line;
        const auto& opened = engine::Application::openedURLs();
        EXPECT_EQ(std::vector<std::string>(opened.begin() + static_cast<long>(openedBefore), opened.end()), c.opened);
        const auto& started = platform::android::AndroidNative::Host()->StartedPackages();
        EXPECT_EQ(std::vector<std::string>(started.begin() + static_cast<long>(startedBefore), started.end()), c.started);
        // Held in one local so that begin and end below belong to the same vector.
        const auto played = UI::testing::PlayedClips(sounds);
        EXPECT_EQ(std::vector<std::string>(played.begin() + static_cast<long>(playedBefore), played.end()), c.played);
    }
    // Every reward case above lacks a valid id, so the handlers must stop before they call the
    // backend.
    EXPECT_TRUE(backend->CallsTo("applyUniqueMultiplier").empty());
    EXPECT_TRUE(backend->CallsTo("redeemVantorPointsGift").empty());
    // The two back-button cases give a text for "visible" and a link, and neither may show the
    // button.
    EXPECT_FALSE(manager->goBackButton->gameObject()->activeSelf());
}

// The second message depends on the state left by the first: both settings start out true, then a
// valid "visible" comes with a text for "redirectToDashboard".
TEST_F(ActionHandlersTest, TheBackButtonFollowsTheBooleansOnly) {
    EXPECT_TRUE(Offer(false, R"({"action":"setBackButton","visible":true,"redirectToDashboard":true})"));
    EXPECT_TRUE(manager->goBackButton->gameObject()->activeSelf());
    EXPECT_TRUE(manager->redirectToDashboard);
    fx.ClearLines();
    EXPECT_TRUE(Offer(false, R"({"action":"setBackButton","visible":false,"redirectToDashboard":"no"})"));
    EXPECT_FALSE(manager->goBackButton->gameObject()->activeSelf());
    // Still true from the first message, since "no" is reported and not applied, although the
    // button was hidden just before.
    EXPECT_TRUE(manager->redirectToDashboard);
    EXPECT_TRUE(Logged("have redirectToDashboard key, but it is the wrong type"));
}

// The text begins with the name of a real action, which must not be enough to trigger it. Each of
// the nine handlers logs its own complaint, and then the chain logs once that none took the text.
TEST_F(ActionHandlersTest, TextThatIsNoJsonIsReportedByEveryHandlerAndTakenByNone) {
    fx.ClearLines();
    EXPECT_FALSE(Offer(false, "close please"));
    EXPECT_EQ(Count("'close please' is not formatted correctly"), 9);
    EXPECT_TRUE(Logged("did not handle 'close please'"));
}

// The requested name has to be in the list, since an unknown one would log the not-found error
// even while muted. The action still counts as handled.
TEST_F(ActionHandlersTest, WhileMutedASoundPlaysNothingAndSaysNothing) {
    UI::SoundEffects::Mute();
    fx.ClearLines();
    const size_t playedBefore = UI::testing::PlayedClips(sounds).size();
    EXPECT_TRUE(Offer(false, R"({"action":"playSound","sound":"click"})"));
    EXPECT_EQ(UI::testing::PlayedClips(sounds).size(), playedBefore);
    // Looks for the handler's name, so any line from it would fail the test, including the verbose
    // one that precedes a normal play.
    EXPECT_FALSE(Logged("PlaySoundHandler"));
}

TEST_F(ActionHandlersTest, CloseAndReloadReachTheMessageCenter) {
    SignInPlayer();
    // The center has to be open with its first page load answered, otherwise the close further
    // down would prove nothing.
    manager->OnNotificationCenterButtonPressed();
    ASSERT_TRUE(AnswerNextLoad(0));
    ASSERT_TRUE(RunUntil([&] { return manager->IsNotificationCenterVisible(); }));
    // Taken before the reload starts, so that the answer below goes to the load that the reload
    // causes and not to the first one.
    const size_t loads = Loads();
    // Not sent through Offer, which would try to settle the task at once; the reload finishes only
    // after its page load has been answered. The message is a bare JSON text, quotes included, not
    // an object with an "action" key.
    rt::Task<bool> reload = processor->HandleJsMessage(R"("reload")", args);
    ASSERT_TRUE(AnswerNextLoad(loads));
    ASSERT_TRUE(Settle(reload));
    EXPECT_TRUE(reload.GetResult());
    EXPECT_TRUE(Offer(true, "msgcenter://close"));
    EXPECT_FALSE(manager->IsNotificationCenterVisible());
    // Without a message center both still count as handled.
    args = std::make_shared<NotificationCenterManager::NotificationCenterArgs>(nullptr);
    // With a null center the handlers skip the await and answer true, so no page load has to be
    // answered here.
    EXPECT_TRUE(Offer(false, R"("close")"));
    EXPECT_TRUE(Offer(false, R"("reload")"));
}

} // namespace
} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter
