/*
 * Tests the two reward windows on their own, without the actions that open them: each is
 * instantiated from its template, given its result and, in the animation tests, followed until it
 * destroys itself. The fixture scripts the reward configuration through urc and builds a small
 * dashboard whose points display and badge are reached through DashboardReferences. Where a test
 * needs them, the configuration, the sign-in and the references have to be in place before the
 * window is created, because the window's course depends on them.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/ActivateMultiplierWindow.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/ActivateMultiplierWindowTemplate.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/RedeemVantorPointGiftWindow.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/RedeemVantorPointGiftWindowTemplate.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/Dashboard/DashboardDisplays.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/Helper/Components/DashboardReferences.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace VantorSDK::Scripts::Popups {
namespace {

using Json = nlohmann::ordered_json;
using engine::testing::FramesFor;
using Helper::Components::DashboardReferences;

// The shipped windows over the scripted backend; the player signs in unless a test says otherwise, with
// the reward configuration the test sets.
class RewardWindowsTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        // The handler returns a copy of urc as it stands at the call. Editing urc therefore
        // affects the next fetch, not a configuration that was already fetched.
        backend->SetHandler("vantorsdk-userRewardConfig", [this](const Json&, const auto&) { return urc; });
        manager = BootReady();
    }
    // Set urc before calling this, since the fetch here is what brings its values to the player's
    // data.
    void SignInWithConfig() {
        SignIn(manager);
        auto fetch = Data::UserDataManager::Instance()->GetUserRewardConfig(true);
        ASSERT_TRUE(Settle(fetch));
        ASSERT_TRUE(Data::UserDataManager::Instance()->IsSignedIn());
    }
    // The dashboard's points display and multiplier badge, reachable through its references.
    void PlaceReferences(engine::Transform* parent = nullptr) {
        auto* root = engine::GameObject::CreateUI("Dashboard Canvas", parent);
        root->AddComponent<engine::Canvas>();
        realDisplay = engine::GameObject::CreateUI("Loyalty Points", root->transform());
        engine::GameObject::CreateUI("Before Badge", root->transform());
        // The badge is the third child, at index 2 between two named neighbours, so a test can
        // tell a return to its exact place from being added at the end.
        badge = engine::GameObject::CreateUI("Multiplier", root->transform())->rectTransform();
        badge->SetAnchoredPosition({300, 800});
        engine::GameObject::CreateUI("After Badge", root->transform());
        // The references sit under the same canvas, so destroying the canvas removes them together
        // with the display and the badge.
        auto* references = engine::GameObject::Create("Dashboard References", root->transform())->AddComponent<DashboardReferences>();
        references->VantorPointsDisplay = realDisplay;
        references->MultiplierBadge = badge;
    }
    template <class T>
    static T* Window(const char* path) {
        return engine::Object::Instantiate(path)->GetComponent<T>();
    }
    template <class T>
    static bool Gone() {
        return engine::Object::FindObjectOfType<T>() == nullptr;
    }

    FirebaseScripts::FirebaseManager* manager = nullptr;
    Json urc = Data::testing::UrcReply(1000);
    engine::GameObject* realDisplay = nullptr;
    engine::RectTransform* badge = nullptr;
};

TEST(GiftWindowCount, RoundsEachStepHalvesToEven) {
    struct Case {
        std::int32_t from, to;
        float progress;
        std::int32_t shown;
    };
    // A half goes to the even neighbour: 0.5 shows 0, 1.5 shows 2 and 2.5 shows 2. Rounding halves
    // up would give 1, 2 and 3, so the first and third rows tell the two apart. Progress 0 and 1
    // must give the exact end values.
    for (const Case& c : {Case{0, 1, 0.5f, 0}, Case{0, 3, 0.5f, 2}, Case{0, 5, 0.5f, 2}, Case{1000, 3500, 0.5f, 2250},
                          Case{1000, 3500, 0.0f, 1000}, Case{1000, 3500, 1.0f, 3500}, Case{10, 11, 0.25f, 10}}) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " at " << c.progress);
        EXPECT_EQ(RedeemVantorPointGiftWindow::CountedPoints(c.from, c.to, c.progress), c.shown);
    }
}

TEST_F(RewardWindowsTest, GiftStreamsIntoTheDisplayCopyAndCountsUpToTheExactNewBalance) {
    SignInWithConfig();
    PlaceReferences();
    auto* window = Window<RedeemVantorPointGiftWindow>(kRedeemVantorPointGiftWindowTemplate);
    std::vector<bool> closed;
    // The window destroys itself at the end, so whatever is checked afterwards has to be copied
    // out while it closes.
    window->onWindowClosed += rt::Delegate<bool>([&](bool played) { closed.push_back(played); });
    std::optional<std::int32_t> shownAtClose;
    window->onWindowClosed += rt::Delegate<bool>([&, window](bool) { shownAtClose = window->ShownPoints(); });

    window->SetComplete(1000, 3500, std::nullopt);
    // The gain is 3500 - 1000 = 2500, written with a space between the thousands.
    for (const auto& text : window->redeemedPointAmountText) EXPECT_EQ(text->text(), "+2 500");
    // No duration was given, so the window falls back to two seconds.
    EXPECT_EQ(window->Duration(), 2.0f);
    EXPECT_FALSE(realDisplay->activeSelf()); // the copy stands in for it

    ASSERT_TRUE(RunUntil([&] { return window->DisplayCopy() != nullptr; }, FramesFor(kGiftSetUpTime) + 2));
    auto* copy = window->DisplayCopy();
    EXPECT_EQ(copy->pointsText->text(), "1 000");
    // The copy's own coin is hidden because the window's target coin, now a child of the copy,
    // takes its place.
    EXPECT_FALSE(copy->CoinVisible());
    EXPECT_TRUE(window->targetCoin->gameObject()->activeSelf());
    EXPECT_EQ(window->targetCoin->parent(), copy->transform());
    for (const auto& emitter : window->coinStreamParticleSystems) {
        // An emitter's duration counts in its own simulated time, so it is scaled by the speed to
        // last two real seconds. At a speed of 1.5, for example, it would have to be 3.
        EXPECT_FLOAT_EQ(emitter->main.duration, 2.0f * emitter->main.simulationSpeed);
        EXPECT_FALSE(emitter->main.loop);
    }
    ASSERT_TRUE(window->CoinStreamSpraySequence());
    // The spray takes 1.9 of the stream's 2 seconds.
    EXPECT_FLOAT_EQ(window->CoinStreamSpraySequence()->Duration(), 0.95f * 2.0f);

    // The count starts with the first coin at the target and only ever climbs.
    std::vector<std::int32_t> shown;
    ASSERT_TRUE(RunUntil(
        [&] {
            // This check has to come first: once the window is destroyed, the raw pointer must not
            // be used.
            if (Gone<RedeemVantorPointGiftWindow>()) return true;
            // A value is stored only when it differs from the last one, so the list holds the
            // steps of the count and not one entry per frame.
            if (shown.empty() || shown.back() != window->ShownPoints()) shown.push_back(window->ShownPoints());
            return false;
        },
        FramesFor(kGiftFinishTime + 1)));
    // Neighbouring entries differ, so a sorted list means a count that strictly climbs. More than
    // ten entries rule out a jump straight to the end.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(shown.size(), 10u);
    // Polling can miss the last value if the window closes within the same frame, so the exact
    // balance is taken from the close callback.
    EXPECT_EQ(shownAtClose, 3500);
    EXPECT_EQ(closed, std::vector<bool>{true});
    EXPECT_TRUE(realDisplay->activeSelf());
}

TEST_F(RewardWindowsTest, GiftWithoutAPreviousBalanceAsksToLogInAndCountsNothing) {
    SignInWithConfig();
    PlaceReferences();
    auto* window = Window<RedeemVantorPointGiftWindow>(kRedeemVantorPointGiftWindowTemplate);
    // With no previous balance there is no gain to work out, even though the new balance is known.
    // The given 1.5 seconds replace the default of two.
    window->SetComplete(std::nullopt, 3500, 1.5f);
    for (const auto& text : window->redeemedPointAmountText) EXPECT_EQ(text->text(), "Log in to see!");
    EXPECT_EQ(window->Duration(), 1.5f);
    bool ended = RunUntil(
        [&] {
            if (Gone<RedeemVantorPointGiftWindow>()) return true;
            // Checked on each polled frame, so a count that started and was later reset would also
            // fail.
            EXPECT_EQ(window->ShownPoints(), 0);
            if (window->DisplayCopy()) { EXPECT_EQ(window->DisplayCopy()->pointsText->text(), "0"); }
            return false;
        },
        FramesFor(kGiftFinishTime + 1));
    EXPECT_TRUE(ended);
}

TEST_F(RewardWindowsTest, GiftForASignedOutPlayerClosesAtTheSetUpAndLeavesTheDisplayHidden) {
    PlaceReferences();
    auto* window = Window<RedeemVantorPointGiftWindow>(kRedeemVantorPointGiftWindowTemplate);
    std::vector<bool> closed;
    window->onWindowClosed += rt::Delegate<bool>([&](bool played) { closed.push_back(played); });
    // Nobody has signed in here. Both balances are passed all the same, so it is the missing
    // sign-in that stops the animation and not a missing number.
    window->SetComplete(1000, 3500, std::nullopt);
    fx.ClearLines();
    ASSERT_TRUE(RunUntil([&] { return Gone<RedeemVantorPointGiftWindow>(); }, FramesFor(kGiftSetUpTime) + 3));
    // One close, reported with false because the coin animation did not play.
    EXPECT_EQ(closed, std::vector<bool>{false});
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "user isn't signed in, so no fancy coin animation for them"));
    // Unlike the full run, this path ends with the real display still switched off.
    EXPECT_FALSE(realDisplay->activeSelf());
}

TEST(MultiplierWindowText, ShowsTheFormattedValueOrNothing) {
    // This test has no backend fixture, so it boots a bare engine and registers the template
    // itself before instantiating it.
    engine::testing::EngineFixture fx;
    fx.Boot();
    RegisterActivateMultiplierWindowTemplate();
    auto* window = engine::Object::Instantiate(kActivateMultiplierWindowTemplate)->GetComponent<ActivateMultiplierWindow>();
    struct Case {
        std::optional<float> value;
        bool visible;
        const char* text;
    };
    // At most three decimals are shown and trailing zeros are dropped, so 1.3333333 becomes 1.333x
    // and 2.0 becomes 2x. One window serves all rows, so the last one also shows that a visible
    // label is switched off again.
    for (const Case& c : {Case{1.25f, true, "1.25x"}, Case{2.0f, true, "2x"}, Case{1.3333333f, true, "1.333x"},
                          Case{std::nullopt, false, nullptr}}) {
        SCOPED_TRACE(c.text ? c.text : "none");
        window->SetMultiplier(c.value);
        EXPECT_EQ(window->multiplierText->gameObject()->activeSelf(), c.visible);
        if (c.text) { EXPECT_EQ(window->multiplierText->text(), c.text); }
    }
}

TEST_F(RewardWindowsTest, MultiplierOffTheDashboardDestroysItselfWithoutAFlight) {
    // A multiplier above 1 and the placed references leave the unloaded dashboard scene as the
    // reason for no flight.
    urc["multiplier"] = 1.25;
    SignInWithConfig();
    PlaceReferences();
    auto* window = Window<ActivateMultiplierWindow>(kActivateMultiplierWindowTemplate);
    window->SetMultiplier(1.25f);
    window->SetActivationComplete();
    fx.Frames(2);
    EXPECT_FALSE(window->AnimationSequence());
    // The player is signed in, so the hint to log in stays off.
    EXPECT_FALSE(window->logInToEarnText->activeSelf());
    EXPECT_EQ(badge->parent()->name(), "Dashboard Canvas");
    ASSERT_TRUE(RunUntil([] { return Gone<ActivateMultiplierWindow>(); },
                         FramesFor(kMultiplierShowSeconds + kMultiplierDismissSeconds) + 3));
}

// On the dashboard the window's badge flies into the dashboard's badge, which waits hidden behind a
// placeholder at its place; without a multiplier the window goes at the dismiss and gives it back.
TEST_F(RewardWindowsTest, MultiplierOnTheDashboardFliesItsBadgeInSixTenthsOfASecond) {
    struct Case {
        const char* name;
        double multiplier;
        bool flies;
    };
    // An empty scene under the dashboard's name is enough, since the badge and display come from
    // PlaceReferences. Additive loading keeps what the fixture has already set up.
    engine::SceneManager::RegisterScene(::Constants::Scenes::DASHBOARD_SCENE, [](engine::Scene) {});
    engine::SceneManager::LoadScene(::Constants::Scenes::DASHBOARD_SCENE, engine::LoadSceneMode::Additive);
    fx.Frames(2);
    // A configured multiplier of 1.0 counts as having none.
    for (const Case& c : {Case{"with a multiplier", 1.25, true}, Case{"without one", 1.0, false}}) {
        SCOPED_TRACE(c.name);
        urc["multiplier"] = c.multiplier;
        if (!Data::UserDataManager::Instance()->IsSignedIn()) SignInWithConfig();
        else {
            // In the second pass the player is already signed in, so a new fetch is what brings in
            // the edited multiplier.
            auto fetch = Data::UserDataManager::Instance()->GetUserRewardConfig(true);
            ASSERT_TRUE(Settle(fetch));
        }
        PlaceReferences();
        // Remembered now because the badge is about to be moved under another parent.
        engine::Transform* canvas = badge->parent();
        auto* window = Window<ActivateMultiplierWindow>(kActivateMultiplierWindowTemplate);
        // Both cases give the window the same 1.25, so it is the configured multiplier that
        // decides about the flight.
        window->SetMultiplier(1.25f);
        window->SetActivationComplete();
        fx.Frames(2);
        ASSERT_TRUE(window->AnimationSequence());
        // The flight is prepared early but must wait for the dismiss animation.
        EXPECT_FALSE(window->AnimationSequence()->IsPlaying());
        engine::Transform* placeholder = canvas->Find("badge placeholder");
        ASSERT_NE(placeholder, nullptr);
        // The placeholder takes over the badge's index, so the neighbours keep their places while
        // the badge is away.
        EXPECT_EQ(placeholder->GetSiblingIndex(), 2);
        EXPECT_EQ(badge->parent()->name(), "badge hider");
        EXPECT_FALSE(badge->gameObject()->activeInHierarchy());

        // The dismiss animation ends the clip; the flight follows it.
        engine::Ref<ActivateMultiplierWindow> held(window);
        // The reference turns false once the window is destroyed, which may happen before the
        // animator is seen switched off. Testing it first keeps the second check from reading a
        // dead window.
        ASSERT_TRUE(RunUntil([&] { return !held || !held->windowAnimator->enabled(); },
                             FramesFor(kMultiplierShowSeconds + kMultiplierDismissSeconds) + 3));
        if (c.flies) {
            // Halfway through the flight the window must still be there and the real badge still
            // hidden. The other half, with three frames to spare, must then finish it.
            fx.Frames(FramesFor(ActivateMultiplierWindow::kBADGE_MOVE_DURATION / 2));
            EXPECT_FALSE(Gone<ActivateMultiplierWindow>());
            EXPECT_EQ(badge->parent()->name(), "badge hider");
            ASSERT_TRUE(RunUntil([] { return Gone<ActivateMultiplierWindow>(); },
                                 FramesFor(ActivateMultiplierWindow::kBADGE_MOVE_DURATION / 2) + 3));
        } else {
            fx.Frame();
            EXPECT_TRUE(Gone<ActivateMultiplierWindow>());
        }
        fx.Frame();
        // Both cases must give the badge back: same parent, index 2, visible, and no placeholder
        // left over.
        EXPECT_EQ(badge->parent(), canvas);
        EXPECT_EQ(badge->GetSiblingIndex(), 2);
        EXPECT_EQ(canvas->Find("badge placeholder"), nullptr);
        EXPECT_TRUE(badge->gameObject()->activeInHierarchy());
        // Removes this pass's display, badge and references, so the next pass works with its own
        // set alone.
        engine::Object::Destroy(canvas->gameObject());
        fx.Frame();
    }
}

} // namespace
} // namespace VantorSDK::Scripts::Popups
