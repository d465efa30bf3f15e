#pragma once
// The streak window's quest cards: one card per quest of the configuration, open quests nearest to their
// start first (unclaimed before claimed, then progress, then requirement, keeping the configuration's
// order), each with its action for "Play" (enter a game, launch another app, open a web page). The very
// same configuration object before its reset keeps the cards; any other rebuilds them. Main thread only.
#include "SharedSDK/Scripts/Framework/ICommand.h"
#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/QuestConfig.h"
#include "sdk/Streak/Scripts/Data/StreakTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace VantorSDK::Streak::Scripts::UI {

class QuestDisplay;

class QuestListDisplay : public engine::Component {
public:
    using QuestConfigPtr = std::shared_ptr<const VantorSDK::Scripts::Data::Model::QuestConfig>;
    using CommandPtr = std::shared_ptr<SharedSDK::Scripts::Framework::ICommand>;
    using QuestType = Data::IndividualQuestConfig::QuestType;
    // The progress of a quest when the window was last closed.
    using PreviousProgressGetter = std::function<int(const Data::IndividualQuestConfig& quest)>;

    static constexpr const char* kNO_MORE_PARTY_POWER =
        "You're out of Party Power. Come back when it\u2019s refilled, explore other Vantor games in the meantime!";

    // Editor-set.
    engine::Prefab questTemplate;
    engine::Ref<engine::Transform> questContainerContent;
    engine::Ref<engine::Transform> questContainerLoading;

    rt::Task<> SetupAsync(QuestConfigPtr questConfig, CommandPtr closeStreakWindow, bool isCreatingWindow,
                          Data::QuestClaimAttemptEventHandler onQuestClaimAttempt, Data::QuestClaimedEventHandler onQuestClaimed,
                          PreviousProgressGetter previousProgressGetter);
    bool AllowedToEnterGame() const { return _allowedToEnterGame; }
    void SetAllowedToEnterGame(bool allowed);
    bool LoadingIndicatorsShown() const { return _loadingIndicatorsShown; }
    void SetLoadingIndicatorsShown(bool shown);
    // Claims every claimable card in display order; cards with a claim in flight are skipped.
    void ClaimAll();

    // Quest id to display index: unclaimed before claimed, then progress (claimed ones tie), then
    // requirement, the configuration's order kept among equals.
    static std::map<std::string, int> SortingOrder(const VantorSDK::Scripts::Data::Model::QuestConfig& config);
    // What "Play" does for the quest; ArgumentOutOfRangeException for a type with no action.
    static CommandPtr CreateCommandForQuest(std::shared_ptr<Data::IndividualQuestConfig> quest, CommandPtr closeStreakWindow);
    static CommandPtr CreateEnterGameCommand(QuestType questType, CommandPtr closeStreakWindow);

    const std::vector<engine::Ref<QuestDisplay>>& QuestDisplays() const { return _questDisplays; }
    const QuestConfigPtr& CurrentQuestConfig() const { return _currentQuestConfig; }

private:
    static rt::BoundTask<> BuildAsync(engine::Ref<QuestListDisplay> self, QuestConfigPtr questConfig, CommandPtr closeStreakWindow,
                                      Data::QuestClaimAttemptEventHandler onQuestClaimAttempt,
                                      Data::QuestClaimedEventHandler onQuestClaimed, PreviousProgressGetter previousProgressGetter);

    std::vector<engine::Ref<QuestDisplay>> _questDisplays;
    std::map<std::string, int> _questSortingOrder;
    QuestConfigPtr _currentQuestConfig;
    bool _allowedToEnterGame = false;
    bool _loadingIndicatorsShown = false;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::QuestListDisplay, "VantorSDK.Streak.Scripts.UI.QuestListDisplay")
