/*
 * Turns the state of the reward display into lines of text. Coin progress and the end of the coin
 * effect arrive through static RewardAnimation events, subscribed to while the component is
 * enabled. The rest is polled in LateUpdate and compared with what the previous frame left in the
 * members, so a line is said when something changes and not on every frame. Each line goes through
 * Say, and Rested combines these remembered flags with the live state of the panels.
 */
#include "app/RewardDisplayReport.h"

#include "engine/Animator.h"
#include "engine/Console.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Game/LevelRewardQuote.h"
#include "sdk/Scripts/Game/PartyPower.h"
#include "sdk/Scripts/Game/PointsAnimation.h"
#include "sdk/Scripts/UI/Effects/RewardAnimation.h"
#include "sdk/Scripts/Data/Model/IndividualQuestConfig.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestProgressAnimation.h"
#include "sdk/Streak/Scripts/UI/StreakPointAnimation.h"
#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"

#include <algorithm>

namespace app {

using VantorSDK::Scripts::Game::LevelRewardQuote;
using VantorSDK::Scripts::Game::PartyPower;
using VantorSDK::Scripts::Game::PointsAnimation;
using VantorSDK::Scripts::UI::Effects::RewardAnimation;

namespace {
std::string TextOf(const engine::Ref<engine::TextLabel>& label) { return label ? label->text() : std::string(); }

// A missing quote or animator counts as 0, the same as hidden. A result of 1 therefore also means
// that the quote pointer is not null.
int QuoteAppear(LevelRewardQuote* quote) {
    return quote && quote->_Animator ? quote->_Animator->GetInteger(LevelRewardQuote::kAppearParameter) : 0;
}
} // namespace

// The events are static and outlive this component, so OnDisable has to remove the same member and
// object pairs that are added here.
void RewardDisplayReport::OnEnable() {
    RewardAnimation::VantorPointAnimationProgress += rt::Delegate<float>::Member<&RewardDisplayReport::OnCoinProgress>(this);
    RewardAnimation::AnimationFinished += rt::Delegate<>::Member<&RewardDisplayReport::OnCoinsLanded>(this);
}

void RewardDisplayReport::OnDisable() {
    RewardAnimation::VantorPointAnimationProgress -= rt::Delegate<float>::Member<&RewardDisplayReport::OnCoinProgress>(this);
    RewardAnimation::AnimationFinished -= rt::Delegate<>::Member<&RewardDisplayReport::OnCoinsLanded>(this);
}

// The line is moved into the list last, after the log and the callback have used it. During the
// callback, Lines() does not hold it yet.
void RewardDisplayReport::Say(std::string line) {
    engine::Console::Log("RewardDisplayReport: " + line);
    if (say) say(line);
    _lines.push_back(std::move(line));
}

// The small addend keeps rounding from losing a quarter: 0.74999 gives 2.99996, which becomes
// 3.00006 and counts as 3, or 75%. The clamp holds values outside 0 to 1 within 0 to 4 quarters.
void RewardDisplayReport::OnCoinProgress(float progress) {
    // One line per quarter of the points coins that has landed.
    const int quarter = std::clamp(static_cast<int>(progress * 4 + 1e-4f), 0, 4);
    // Equal or lower progress says nothing. A jump from 0.2 to 0.8 gives the single line for 75%,
    // skipping 25% and 50%.
    if (quarter > _coinQuarter) {
        _coinQuarter = quarter;
        Say("coins: " + std::to_string(quarter * 25) + "% landed");
    }
}

// The in-game streak-point panel: the count it slides in at and the count it slides out at.
void RewardDisplayReport::ReportStreakPoints() {
    using VantorSDK::Streak::Scripts::UI::StreakPointAnimation;
    using VantorSDK::Streak::Scripts::UI::StreakPointPanelDisplay;
    auto* animation = StreakPointAnimation::IsCreated() ? StreakPointAnimation::Instance() : nullptr;
    auto* panel = animation ? animation->streakPointPanelDisplay.Get() : nullptr;
    // Leaves the remembered flag as it was, so a panel that is missing is not reported as having
    // slid out.
    if (!panel || !panel->panelAnimator) return;
    const bool visible = panel->gameObject()->activeInHierarchy() && panel->panelAnimator->GetBool(StreakPointPanelDisplay::kVisible);
    const std::string shown = TextOf(panel->streakPointsText);
    if (visible && !_streakPanelShown) Say("streak points: slid in at " + shown);
    if (!visible && _streakPanelShown) Say("streak points: slid out at " + shown);
    _streakPanelShown = visible;
}

// The in-game quest panel: the quest the level advanced and its progress when it shows, and whether it
// was completed when it goes.
void RewardDisplayReport::ReportQuestPanel() {
    using VantorSDK::Streak::Scripts::UI::QuestProgressAnimation;
    auto* quest = engine::Object::FindObjectOfType<QuestProgressAnimation>(true);
    const bool shown = quest && quest->gameObject()->activeInHierarchy() && quest->ownAnimator &&
                       quest->ownAnimator->GetCurrentAnimatorStateInfo(0).name != "Gone";
    if (shown && !_questPanelShown) {
        // The panel can show without valid data or a quest id; the line then has "?" for the id
        // and 0 for the previous progress.
        const auto& data = quest->Shown();
        const std::string id = data.IsValid() && data.NewState->QuestId() ? *data.NewState->QuestId() : std::string("?");
        Say("quest panel: " + id + " " + std::to_string(data.IsValid() ? data.PreviousProgress() : 0) + " -> " +
            TextOf(quest->progressText));
    }
    if (!shown && _questPanelShown) {
        // Read at the moment the panel goes, and kept until the next one goes. If the component
        // itself has vanished, it counts as not completed.
        _questPanelCompleted = quest && quest->QuestCompleted();
        Say(_questPanelCompleted ? "quest panel: completed" : "quest panel: gone");
    }
    _questPanelShown = shown;
}

// Going back to zero lets the next coin effect report its quarters from the start.
void RewardDisplayReport::OnCoinsLanded() {
    Say("coins: the effect has finished");
    _coinQuarter = 0;
}

void RewardDisplayReport::LateUpdate() {
    ReportStreakPoints();
    ReportQuestPanel();
    auto* party = PartyPower::IsCreated() ? PartyPower::Instance() : nullptr;
    if (party && party->PartyPowerAnimator && party->PartyPowerAnimator->GetBool(PartyPower::kShowParameter)) {
        const std::string shown = TextOf(party->PartyPowerText);
        // A change of text is what counts, so an unchanged value is said once. Lines alternate by
        // the counter: the first is "before", the second "after", the third "before" again.
        if (shown != _partyPowerText) {
            _partyPowerText = shown;
            Say(std::string("party power: ") + shown + (_partyPowerLines++ % 2 == 0 ? " before the level" : " after it"));
        }
    }

    auto* points = PointsAnimation::IsCreated() ? PointsAnimation::Instance() : nullptr;
    // Without the points panel, the balance, slide and quote checks below are skipped too.
    if (!points) return;
    if (points->ownAnimator) {
        const std::string state = points->ownAnimator->GetCurrentAnimatorStateInfo(0).name;
        // "Idle" is remembered but not announced, so the same trigger is reported again after a
        // return to idle.
        if (state != _panelState) {
            _panelState = state;
            if (state != "Idle") {
                Say("points panel: trigger \"" + state + "\"");
                // Taken when the panel's state changes, so that the lines about counting can still
                // name the old balance once the label has moved on.
                _oldBalance = TextOf(points->NumPoints);
                if (state != PointsAnimation::kPointsPanelAppear) {
                    Say("points: " + TextOf(points->PreMultiplierPointsEarned) + " before the multiplier, " +
                        TextOf(points->PostMultiplierPointsEarned) + " after it (" + TextOf(points->MultiplierText) + ")");
                    Say("tier " + std::to_string(points->Tier()));
                }
            }
        }
    }
    // The flag still holds last frame's value here, so the start and the end of the count each
    // give one line. It must be updated after both tests.
    if (points->PointsChanging() && !_counting) Say("balance: counting up from " + _oldBalance);
    if (!points->PointsChanging() && _counting) Say("balance: " + _oldBalance + " -> " + TextOf(points->NumPoints));
    _counting = points->PointsChanging();

    if (points->TotalPointsAnim) {
        const bool slide = points->TotalPointsAnim->GetBool(PointsAnimation::kSlide);
        if (slide && !_slidIn) {
            _slidOut = false;
            Say("points: slid in");
        }
        // _slidOut is set only after a slide-in has been seen, and stays set until the next one.
        // Rested is thus false before the first display.
        if (!slide && _slidIn) {
            _slidOut = true;
            Say("points: slid out");
        }
        _slidIn = slide;
    }

    auto* quote = LevelRewardQuote::IsCreated() ? LevelRewardQuote::Instance() : nullptr;
    const int appear = QuoteAppear(quote);
    if (appear != _quoteAppear) {
        _quoteAppear = appear;
        Say(appear == 1 ? "next reward quoted: " + TextOf(quote->_QuoteAmount) : std::string("quote hidden"));
    }
}

// A points panel must exist, while a missing party power or quote counts as at rest.
bool RewardDisplayReport::Rested() const {
    auto* party = PartyPower::IsCreated() ? PartyPower::Instance() : nullptr;
    auto* points = PointsAnimation::IsCreated() ? PointsAnimation::Instance() : nullptr;
    auto* quote = LevelRewardQuote::IsCreated() ? LevelRewardQuote::Instance() : nullptr;
    return _slidOut && !_questPanelShown && points && !points->IsBusyPlayingAnimation() && (!party || !party->IsVisible()) &&
           (!quote || !quote->IsVisible()) && QuoteAppear(quote) == 0;
}

} // namespace app
