#include "sdk/Streak/Scripts/UI/Quest/QuestListDisplay.h"

namespace VantorSDK::Streak::Scripts::UI {

rt::Task<> QuestListDisplay::SetupAsync(QuestConfigPtr questConfig,
                                        std::shared_ptr<SharedSDK::Scripts::Framework::ICommand> closeCommand, bool,
                                        Data::QuestClaimAttemptEventHandler onQuestClaimAttempt,
                                        Data::QuestClaimedEventHandler onQuestClaimed, PreviousProgressGetter previousProgress) {
    _questConfig = std::move(questConfig);
    _closeCommand = std::move(closeCommand);
    _onQuestClaimAttempt = std::move(onQuestClaimAttempt);
    _onQuestClaimed = std::move(onQuestClaimed);
    _previousProgress = std::move(previousProgress);
    _loadingIndicatorsShown = false;
    return rt::CompletedTask();
}

} // namespace VantorSDK::Streak::Scripts::UI
