#pragma once
// The streak window's quest cards. Its least form: it keeps what the window hands it (the quests, the
// close command, the claim callbacks, the seen-progress reader) and the two switches the window sets
// (whether a card may start a game, whether the cards show their loading state); its set-up is done at
// once, and ClaimAll claims nothing yet. The cards themselves come with the quest list.
#include "SharedSDK/Scripts/Framework/ICommand.h"
#include "engine/Component.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/QuestConfig.h"
#include "sdk/Streak/Scripts/Data/StreakTypes.h"

#include <functional>
#include <memory>

namespace VantorSDK::Streak::Scripts::UI {

class QuestListDisplay : public engine::Component {
public:
    using QuestConfigPtr = std::shared_ptr<const VantorSDK::Scripts::Data::Model::QuestConfig>;
    // The progress of a quest when the window was last closed.
    using PreviousProgressGetter = std::function<int(const Data::IndividualQuestConfig& quest)>;

    rt::Task<> SetupAsync(QuestConfigPtr questConfig, std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> closeCommand,
                          bool isCreatingWindow, Data::QuestClaimAttemptEventHandler onQuestClaimAttempt,
                          Data::QuestClaimedEventHandler onQuestClaimed, PreviousProgressGetter previousProgress);
    bool AllowedToEnterGame() const { return _allowedToEnterGame; }
    void SetAllowedToEnterGame(bool allowed) { _allowedToEnterGame = allowed; }
    bool LoadingIndicatorsShown() const { return _loadingIndicatorsShown; }
    void SetLoadingIndicatorsShown(bool shown) { _loadingIndicatorsShown = shown; }
    void ClaimAll() { ++_claimAllRequests; }

    const QuestConfigPtr& Quests() const { return _questConfig; }
    int ClaimAllRequests() const { return _claimAllRequests; }
    const Data::QuestClaimAttemptEventHandler& OnQuestClaimAttempt() const { return _onQuestClaimAttempt; }
    const Data::QuestClaimedEventHandler& OnQuestClaimed() const { return _onQuestClaimed; }
    const PreviousProgressGetter& PreviousProgress() const { return _previousProgress; }
    const std::shared_ptr<SharedSDK::Scripts::Framework::ICommand>& CloseCommand() const { return _closeCommand; }

private:
    QuestConfigPtr _questConfig;
    std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> _closeCommand;
    Data::QuestClaimAttemptEventHandler _onQuestClaimAttempt;
    Data::QuestClaimedEventHandler _onQuestClaimed;
    PreviousProgressGetter _previousProgress;
    bool _allowedToEnterGame = true;
    bool _loadingIndicatorsShown = false;
    int _claimAllRequests = 0;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::QuestListDisplay, "VantorSDK.Streak.Scripts.UI.QuestListDisplay")
