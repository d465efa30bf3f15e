#pragma once
// Follows the reward display of a won level and says in words what it shows, in the order it shows it:
// the party power before and after, the points panel's trigger, the points before and after the
// multiplier, the tier, the coins landing, the streak points the in-game panel slides in and out at, the quest panel, the balance from old to new, the next reward quoted and the
// slide-out. The development run prints these lines; it is done once the display has come to rest.
#include "engine/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace app {

class RewardDisplayReport : public engine::Component {
public:
    // Called with each line as it happens.
    std::function<void(const std::string&)> say;

    const std::vector<std::string>& Lines() const { return _lines; }
    // The counter has slid out again and neither the party-power panel, the quest panel nor the quote is up.
    bool Rested() const;
    // The in-game quest panel has gone after showing a completed quest (it opens the streak window then).
    bool QuestPanelCompleted() const { return _questPanelCompleted; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void Say(std::string line);
    void OnCoinProgress(float progress);
    void OnCoinsLanded();
    void ReportStreakPoints();
    void ReportQuestPanel();

    std::vector<std::string> _lines;
    std::string _partyPowerText;
    int _partyPowerLines = 0;
    std::string _panelState;
    std::string _oldBalance;
    bool _counting = false;
    bool _streakPanelShown = false;
    bool _questPanelShown = false;
    bool _questPanelCompleted = false;
    bool _slidIn = false;
    bool _slidOut = false;
    int _quoteAppear = 0;
    int _coinQuarter = 0;
};

} // namespace app
