// The streak tiers' views on the shipped templates over a theme of three tiers: badges, bonus and
// consumption panels, the info window, the theme's fallbacks, and the badge and reward loaders.
#include "sdk/Streak/Scripts/Data/StreakTheme.h"

#include "engine/rendering/SpriteCatalog.h"
#include "engine/testing/EngineFixture.h"
#include "engine/ui/Button.h"
#include "platform/addressables/Addressables.h"
#include "sdk/Registration.h"
#include "sdk/Streak/Scripts/Loader/BadgeLoader.h"
#include "sdk/Streak/Scripts/Loader/RewardLoader.h"
#include "sdk/Streak/Scripts/Loader/StreakAddressables.h"
#include "sdk/Streak/Scripts/UI/BadgeDisplay.h"
#include "sdk/Streak/Scripts/UI/BonusPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/ConsumptionPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestRewardDisplay.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestRewardDisplayTemplate.h"
#include "sdk/Streak/Scripts/UI/StreakRewardReceptacle.h"
#include "sdk/Streak/Scripts/UI/StreakTierTemplates.h"
#include "sdk/Streak/Scripts/UI/TierInfoDisplay.h"
#include "sdk/Streak/Scripts/UI/Window/StreakInfoWindow.h"
#include "sdk/Streak/Scripts/UI/StreakViewsTestSupport.h"
#include "sdk/Streak/Scripts/UI/Window/StreakInfoWindowTemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace VantorSDK::Streak::Scripts {
namespace {

using platform::addressables::Addressables;
using VantorSDK::Scripts::Data::Model::Decimal;
using VantorSDK::Scripts::Data::Model::StreakConfig;
using VantorSDK::Scripts::Data::Model::StreakLevel;

// The three tiers differ in their bonus panel: tier 0 has colours, tier 1 an image and tier 2 no
// panel theme at all. The default tier has a title of its own, so a test can tell a fallback from
// a real tier. The texts with {0} show up in the info window with the configured number filled in.
constexpr const char* kTheme = R"({
  "$type": "VantorSDK.Streak.Scripts.Data.StreakTheme",
  "tiers": [{"badgeTemplate": "streak-badge", "title": "T0", "bonusPanelTheme": {"fillColor": "#FF0000", "textColor": "#00FF00"}},
            {"badgeTemplate": "streak-badge", "title": "T1", "bonusPanelTheme": {"useImage": true, "fillImage": "gold"}},
            {"badgeTemplate": "streak-badge", "title": "T2"}],
  "defaultTier": {"badgeTemplate": "streak-badge", "title": "Default"},
  "CollectionIntervalText": "every {0} days", "MissedDayInfoText": "loses {0} tokens",
  "questRewardStreakTokensRef": "streak-reward-streak-tokens", "questRewardStreakPointsRef": "streak-reward-streak-points",
  "questRewardVantorPointsRef": "streak-reward-vantor-points", "questRewardKeepStreak": "streak-reward-keep-streak",
  "DailyConsumptionItemRef": "streak-reward-streak-tokens"})";

// The percentage is a fraction, so 0.25 stands for 25%. The defaults give a tier that requires no
// tokens and has a consumption rate of 1, which lets a test name just the values it is about.
StreakLevel Level(int level, double percentage, int required = 0, int rate = 1) {
    StreakLevel tier;
    tier.Level = level;
    tier.RequiredTokens = required;
    tier.RewardPercentage = Decimal::FromDouble(percentage);
    tier.TokenConsumptionRate = rate;
    return tier;
}

// The base fixture supplies the running engine, the loaded theme, the log access and Await;
// overriding ThemeJson is what puts the theme above in place of the base's own.
class StreakTierViewsTest : public Testing::StreakViewsTest {
protected:
    const char* ThemeJson() const override { return kTheme; }

    template <class T>
    T* Make(const char* templateName) {
        // Searches the children as well, so T need not sit on the template's root.
        return engine::Object::Instantiate(engine::Prefab(templateName))->GetComponentInChildren<T>();
    }
    // A badge loader on its own object, its container beneath it.
    Loader::BadgeLoader* MakeBadgeLoader() {
        auto* object = engine::GameObject::CreateUI("Badge Loader");
        auto* loader = object->AddComponent<Loader::BadgeLoader>();
        loader->badgeContainer = engine::GameObject::CreateUI("Container", object->transform())->transform();
        loader->theme = theme;
        return loader;
    }
};

// 0.125 and 0.145 are the telling cases, because they become the halves 12.5 and 14.5. The badge
// shows 12 and 14 while the bonus panel shows 13 and 15, so the two views must not be moved to one
// shared rounding helper without changing what one of them displays.
TEST_F(StreakTierViewsTest, BadgesAndBonusPanelsRoundTheirPercentagesTheirOwnWay) {
    struct Case {
        double percentage;
        const char* badge;
        const char* bonus;
    };
    auto* badge = Make<UI::BadgeDisplay>(UI::kBadgeTemplate);
    auto* panel = theme ? engine::GameObject::CreateUI("Panel")->AddComponent<UI::BonusPanelDisplay>() : nullptr;
    // The panel is built by hand with nothing but its text, which also shows that Setup copes
    // without a fill image.
    panel->bonusText = engine::GameObject::CreateUI("Text", panel->transform())->AddComponent<engine::TextLabel>();
    for (const Case& c : {Case{0.25, "25", "+25% Vantor Points"}, Case{0.125, "12", "+13% Vantor Points"},
                          Case{0.145, "14", "+15% Vantor Points"}, Case{0, "0", "+0% Vantor Points"}}) {
        SCOPED_TRACE(c.percentage);
        badge->Setup(false, Decimal::FromDouble(c.percentage), true, 7);
        EXPECT_EQ(badge->rewardPercentageText->text(), c.badge);
        EXPECT_TRUE(badge->percentageText->gameObject()->activeSelf());
        EXPECT_EQ(badge->requiredTokensText->text(), "7");
        panel->Setup(Level(1, c.percentage));
        EXPECT_EQ(panel->bonusText->text(), c.bonus);
    }
    // A badge that does not show its bonus hides both texts.
    badge->showRewardPercentage = false;
    // The last two arguments switch the requirement off as well, so all three texts end up hidden,
    // where the loop above had them showing.
    badge->Setup(false, Decimal::FromDouble(0.25), false, 0);
    EXPECT_FALSE(badge->rewardPercentageText->gameObject()->activeSelf());
    EXPECT_FALSE(badge->percentageText->gameObject()->activeSelf());
    EXPECT_FALSE(badge->requiredTokensText->gameObject()->activeSelf());
}

// Runs two tiers through the same panel, in this order, to catch leftovers. Tier 0 paints the fill
// red without a sprite; tier 1 uses the image "gold", and the fill must go back to white, or the
// red of the earlier tier would tint the picture.
TEST_F(StreakTierViewsTest, ABonusPanelTakesItsTiersColoursOrImage) {
    auto* info = Make<UI::TierInfoDisplay>(UI::kTierInfoRowTemplate);
    auto* panel = info->bonusPanelDisplay.Get();
    panel->Setup(Level(0, 0.1));
    EXPECT_EQ(panel->fillImage->color(), engine::Color::red());
    EXPECT_EQ(panel->fillImage->sprite(), nullptr);
    EXPECT_EQ(panel->bonusText->color(), engine::Color::green());
    panel->Setup(Level(1, 0.1));
    EXPECT_EQ(panel->fillImage->color(), engine::Color::white());
    EXPECT_EQ(panel->fillImage->sprite(), engine::SpriteCatalog::Get("gold"));
}

// While the badge is inactive, SetHighlighted records the state but leaves the animator alone.
// Enabling the badge then has to pass it on: the Active bool for the lasting state and the
// InstantActive trigger to go with it.
TEST_F(StreakTierViewsTest, ABadgeHighlightedWhileSwitchedOffShowsItWhenEnabled) {
    auto* badge = Make<UI::BadgeDisplay>(UI::kBadgeTemplate);
    auto* animator = badge->animator.Get();
    badge->gameObject()->SetActive(false);
    badge->SetHighlighted(true, false);
    EXPECT_TRUE(badge->IsHighlighted());
    EXPECT_FALSE(animator->GetBool(UI::BadgeDisplay::kActive));
    badge->gameObject()->SetActive(true);
    EXPECT_TRUE(animator->GetBool(UI::BadgeDisplay::kActive));
    EXPECT_TRUE(animator->GetTrigger(UI::BadgeDisplay::kInstantActive));

    // Highlighting a highlighted badge changes nothing, a running flash included.
    animator->SetTrigger(UI::BadgeDisplay::kFlash);
    badge->SetHighlighted(true, false);
    EXPECT_TRUE(animator->GetTrigger(UI::BadgeDisplay::kFlash));
    int taps = 0;
    badge->onClicked += rt::Delegate<>([&] { ++taps; });
    // Clicks the real button, so this covers the link from the button to BadgeDisplay::OnClick
    // that the template sets up.
    badge->gameObject()->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(taps, 1);
}

// Tries 3, the first index past the theme's three tiers, and -1, below them. Both must give the
// default tier and a log line. The count reaching 2 after the second lookup shows that the message
// is written per lookup and not just the first time.
TEST_F(StreakTierViewsTest, TheThemeFallsBackToItsDefaultTierOutsideItsTiers) {
    for (int tier : {3, -1}) {
        SCOPED_TRACE(tier);
        // Clearing the log here lets the counts start from 0 in each pass.
        fx.ClearLines();
        EXPECT_EQ(theme->GetTierTitle(tier), "Default");
        EXPECT_EQ(Logged("Invalid tier '" + std::to_string(tier) + "'! Using default"), 1);
        theme->GetBonusPanelTheme(tier);
        EXPECT_EQ(Logged("Invalid tier '" + std::to_string(tier) + "'! Using default"), 2);
    }
    EXPECT_EQ(theme->GetTierTitle(2), "T2");
    // Unknown is a valid type that falls back to the tokens' template, whereas 9 is no enumerator
    // and throws. The comparisons are between pointers, so the theme has to return its own refs
    // and not copies.
    EXPECT_EQ(theme->GetQuestRewardTemplateRef(Data::RewardType::Unknown), theme->questRewardStreakTokensRef.get());
    EXPECT_EQ(theme->GetQuestRewardTemplateRef(Data::RewardType::PlayerPoints), theme->questRewardVantorPointsRef.get());
    EXPECT_EQ(theme->GetQuestRewardTemplateRef(Data::RewardType::KeepStreak), theme->questRewardKeepStreak.get());
    EXPECT_THROW(theme->GetQuestRewardTemplateRef(static_cast<Data::RewardType>(9)), rt::ArgumentOutOfRangeException);
}

// Five levels over a theme of three tiers: the first three rows take the theme's titles and the
// other two fall back to "Default". The required tokens are 0, 4, 8, 12 and 16, so 9 tokens reach
// tier 2 but not tier 3, and its rate of 2 appears in both the missed-day text and the consumption
// panel.
TEST_F(StreakTierViewsTest, TheInfoWindowListsEveryTierInOrderWithItsTexts) {
    StreakConfig config;
    for (int i = 0; i < 5; ++i) config.Levels.push_back(Level(i, 0.05 * i, 4 * i, i == 0 ? 1 : 2));
    config.Tokens = 9; // tier 2, which takes two tokens a day
    config.RedeemIntervalDays = 15;
    auto* window = Make<UI::StreakInfoWindow>(UI::kStreakInfoWindowTemplate);
    window->Setup(config);
    ASSERT_TRUE(Await(window->PendingSetup()));
    EXPECT_EQ(window->collectIntervalHeaderText->text(), "every 15 days");
    EXPECT_EQ(window->missedDayText->text(), "loses 2 tokens");
    EXPECT_EQ(window->consumptionPanelDisplay->consumptionText->text(), "-2");
    EXPECT_NE(window->consumptionPanelDisplay->rewardLoader->RewardItem(), nullptr);
    fx.Frame(); // the placeholder row goes at the frame's end
    std::vector<std::string> titles;
    for (auto* child : window->tierListContainer->children())
        if (auto* row = child->gameObject()->GetComponent<UI::TierInfoDisplay>()) titles.push_back(row->tierTitleText->text());
    EXPECT_EQ(titles, (std::vector<std::string>{"T0", "T1", "T2", "Default", "Default"}));
    // Counts all children, with or without a TierInfoDisplay, so a placeholder left behind would
    // make it 6.
    EXPECT_EQ(window->tierListContainer->childCount(), 5);
    window->DestroySelf();
    fx.Frame();
    EXPECT_EQ(engine::Object::FindObjectOfType<UI::StreakInfoWindow>(), nullptr);
}

// Follows one loader through three loads. Tier 0 still yields a badge, but an inactive one; tier 1
// replaces it and flashes; loading tier 1 again must hand back the same badge at once, without a
// second flash.
TEST_F(StreakTierViewsTest, ABadgeLoaderReusesItsTiersBadgeHidesTierZeroAndFlashesANewTier) {
    auto* loader = MakeBadgeLoader();
    auto zero = loader->LoadAsync(Level(0, 0));
    ASSERT_TRUE(Await(zero));
    // Held as a Ref because the badge is destroyed further down; the Ref then tests as empty,
    // where a raw pointer would dangle.
    engine::Ref<UI::BadgeDisplay> hidden(zero.GetResult());
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->gameObject()->activeSelf());

    auto first = loader->LoadAsync(Level(1, 0.1));
    ASSERT_TRUE(Await(first));
    UI::BadgeDisplay* badge = first.GetResult();
    EXPECT_TRUE(badge->animator->GetTrigger(UI::BadgeDisplay::kFlash));
    fx.Frame();
    EXPECT_FALSE(hidden); // the old tier's badge went
    // The trigger from the first load has to be cleared, or the check after the repeated load
    // could not tell an old flash from a new one.
    badge->animator->ResetTrigger(UI::BadgeDisplay::kFlash);
    auto again = loader->LoadAsync(Level(1, 0.1));
    ASSERT_TRUE(again.IsCompleted()); // nothing to load
    EXPECT_EQ(again.GetResult(), badge);
    EXPECT_FALSE(badge->animator->GetTrigger(UI::BadgeDisplay::kFlash));
    EXPECT_EQ(loader->CurrentLevel(), 1);
}

// The hold keeps the instantiation pending, so the loader can be destroyed in the middle of its
// load. When the hold is lifted, the late badge has no owner and must be released: no live
// operation and no badge, inactive ones included, may remain.
TEST_F(StreakTierViewsTest, ALoaderDestroyedWhileLoadingReleasesWhatArrives) {
    auto* loader = MakeBadgeLoader();
    Addressables::SetHoldForTesting(Addressables::OperationKind::Instantiate, true);
    loader->LoadFireAndForget(Level(1, 0.1), nullptr);
    fx.Frame();
    // Proves that the load really is in progress; otherwise the zero further down would show
    // nothing.
    const int before = Addressables::LiveOperationCountForTesting();
    EXPECT_GT(before, 0);
    engine::Object::Destroy(loader->gameObject());
    fx.Frame();
    Addressables::SetHoldForTesting(Addressables::OperationKind::Instantiate, false);
    fx.Frames(3);
    EXPECT_EQ(Addressables::LiveOperationCountForTesting(), 0);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<UI::BadgeDisplay>(true).empty());
    // Accepts either message, but the sum of 1 demands that exactly one line in total is logged.
    EXPECT_EQ(Logged("badge load was cancelled") + Logged("StreakDashboardDisplay:LoadFireAndForget"), 1);
}

// For the same type the loader answers at once with the icon it already has, and that icon takes
// on the new amount and context. Only a different type brings a new icon, and the old one is gone
// after the next frame.
TEST_F(StreakTierViewsTest, ARewardLoaderReusesItsIconForTheSameTypeWithTheNewAmount) {
    auto* object = engine::GameObject::CreateUI("Reward Loader");
    auto* loader = object->AddComponent<Loader::RewardLoader>();
    loader->questRewardContainer = object->transform();
    loader->theme = theme;
    auto first = loader->SetupAsync(Data::DisplayContext::Unclaimed, Data::RewardType::StreakPoints, 1500);
    ASSERT_TRUE(Await(first));
    engine::Ref<UI::QuestRewardDisplay> icon(first.GetResult());
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->rewardAmountText->text(), "1,500");
    EXPECT_EQ(icon->gameObject()->name(), "Streak Points Reward(Clone)");
    int claimedLooks = 0;
    // Subscribed after the first load, so the count of 1 comes from the reused icon's change to
    // Claimed.
    icon->onCreatedAsClaimedQuestReward += rt::Delegate<>([&] { ++claimedLooks; });
    auto again = loader->SetupAsync(Data::DisplayContext::Claimed, Data::RewardType::StreakPoints, 20);
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.GetResult(), icon.Get());
    EXPECT_EQ(icon->rewardAmountText->text(), "20");
    EXPECT_EQ(icon->Context(), Data::DisplayContext::Claimed);
    EXPECT_EQ(claimedLooks, 1);

    // Another type replaces the icon; an amount of 0 hides its text.
    auto other = loader->SetupAsync(Data::DisplayContext::Unclaimed, Data::RewardType::Unknown, 0);
    ASSERT_TRUE(Await(other));
    EXPECT_NE(other.GetResult(), icon.Get());
    EXPECT_FALSE(other.GetResult()->rewardAmountText->gameObject()->activeSelf());
    fx.Frame();
    EXPECT_FALSE(icon);
}

// Calls CloneAndPrepareToMove directly, as AcceptRewardIntoReceptacle does for each flyer, so the
// copy can be examined without any tween running. The jar needs no destination or canvas for this.
TEST_F(StreakTierViewsTest, AClaimedIconSendsAMovingCopyToTheJar) {
    auto* object = engine::GameObject::CreateUI("Reward Loader");
    auto* loader = object->AddComponent<Loader::RewardLoader>();
    loader->questRewardContainer = object->transform();
    loader->theme = theme;
    auto load = loader->SetupAsync(Data::DisplayContext::Claimed, Data::RewardType::StreakTokens, 3);
    ASSERT_TRUE(Await(load));
    auto* jarObject = engine::GameObject::CreateUI("Jar");
    // A layer other than the usual default, so that the copy's layer can be seen to come from the
    // jar.
    jarObject->SetLayer(5);
    auto* jar = jarObject->AddComponent<UI::StreakRewardReceptacle>();
    // The whole reward is 3 tokens, but the copy below carries 1 of them; the hidden amount text
    // depends on the copy's share.
    const Data::QuestCompleteResult result(3, 12, false, Data::RewardType::StreakTokens);
    UI::QuestRewardDisplay* copy = load.GetResult()->CloneAndPrepareToMove(jar, result, 1);
    ASSERT_NE(copy, nullptr); // made at once
    EXPECT_EQ(copy->transform()->parent(), jar->transform());
    EXPECT_EQ(copy->Context(), Data::DisplayContext::Moving);
    EXPECT_EQ(copy->gameObject()->layer(), 5);
    EXPECT_FALSE(copy->rewardAmountText->gameObject()->activeSelf()); // an amount of 1 is not written
    EXPECT_EQ(copy->gameObject()->name(), "Claimed Quest Reward");
    std::vector<UI::StreakRewardReceptacle*> ended;
    copy->onEndCollection += rt::Delegate<UI::StreakRewardReceptacle*>([&](UI::StreakRewardReceptacle* r) { ended.push_back(r); });
    // Stands in for the end of a flight: the event must name the jar that was given when the copy
    // was made.
    copy->SetMoveComplete();
    EXPECT_EQ(ended, std::vector<UI::StreakRewardReceptacle*>{jar});
    EXPECT_THROW(copy->Setup(nullptr, Data::DisplayContext::Unclaimed, 1), rt::ArgumentNullException);
}

} // namespace
} // namespace VantorSDK::Streak::Scripts
