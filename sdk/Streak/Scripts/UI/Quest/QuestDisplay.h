#pragma once
// One quest card of the streak window: the quest's description, progress "{0}/{1}" with the gain since the
// player last looked, its reward icon and one button: "Claim" when complete, "Play" while not, "Claimed"
// afterwards. A claim asks "vantorsdk-questComplete" and marks the shared quest claimed in place; the
// server decides. Main thread only; one claim per card in flight.
#include "SharedSDK/Scripts/Framework/ICommand.h"
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Enum.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/FirebaseScripts/ServerResponse.h"
#include "sdk/Streak/Scripts/Data/StreakTypes.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestClaimButton.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestRewardDisplay.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace VantorSDK::Scripts::UI {
class DeltaProgressBar;
}
namespace VantorSDK::Streak::Scripts::Loader {
class RewardLoader;
}

namespace VantorSDK::Streak::Scripts::UI {

class QuestDisplay : public engine::Component {
public:
    using IndividualQuestConfig = Data::IndividualQuestConfig;
    using QuestType = IndividualQuestConfig::QuestType;
    using QuestCompleteResult = Data::QuestCompleteResult;
    using QuestClaimAttemptEventHandler = Data::QuestClaimAttemptEventHandler;
    using QuestClaimedEventHandler = Data::QuestClaimedEventHandler;
    using CommandPtr = std::shared_ptr<SharedSDK::Scripts::Framework::ICommand>;

    // The look of an open or a claimed card.
    struct QuestColorScheme {
        engine::Color bgColor = engine::Color::white();
        engine::Color finishedQuestProgressBarColor = engine::Color::white();
        float elementAlphaColor = 1; // 0..1
    };

    enum class ResultCode : std::int32_t { Claim = 0, InvalidQuestId = 1, AlreadyClaimed = 2, NotEnoughPlays = 3 };

    // The typed reply of "vantorsdk-questComplete".
    class QuestCompletionResponse
        : public VantorSDK::Scripts::Data::Model::ServerResponse<QuestCompleteResult, ResultCode> {
    public:
        QuestCompletionResponse();
        bool Success() const override { return ResponseCode() == ResultCode::Claim; }

    protected:
        std::string ResultCodeKeyName() const override { return "status"; }
        QuestCompleteResult ParseResultFrom(const Json& data) const override;
    };

    static constexpr const char* QUEST_PROGRESS_FORMAT = "{0}/{1}";
    static constexpr const char* kCLAIMED_TEXT = "Claimed";
    static constexpr const char* kNOT_CLAIMABLE_TEXT = "Play";
    static constexpr const char* kCLAIMABLE_TEXT = "Claim";
    static constexpr const char* kQUEST_ALREADY_CLAIMED_TEXT = "You've already claimed this quest!";
    static constexpr const char* kQUEST_COMPLETE_FUNC_NAME = "vantorsdk-questComplete";

    // Editor-set.
    rt::Event<QuestCompleteResult> questSuccessfullyClaimed;
    engine::Ref<QuestClaimButton> questClaimButton;
    engine::Ref<Loader::RewardLoader> rewardLoader;
    engine::Ref<engine::TextLabel> descriptionText, progressText;
    engine::Ref<VantorSDK::Scripts::UI::DeltaProgressBar> progressBar;
    engine::Ref<engine::Image> backgroundImage, darkenRewardFrameImage, progressOverlayFill; // the overlay is optional
    std::vector<engine::Ref<engine::Image>> alphaImages;
    std::vector<engine::Ref<engine::TextLabel>> alphaText;
    QuestColorScheme unclaimedColorScheme, claimedColorScheme;

    // Shows the quest; a quest equal to the one shown changes nothing. previousProgress (clamped into
    // 0..RequiredProgress) is where the bar's gain starts.
    rt::Task<> SetupAsync(std::shared_ptr<IndividualQuestConfig> config, QuestClaimAttemptEventHandler onAttemptEventHandlerClaim,
                          QuestClaimedEventHandler onQuestClaimed, CommandPtr onNotClaimableClick, int previousProgress);

    void OnClaimButtonClicked() { Claim(); }
    // Claims when the quest can be claimed and no claim is in flight.
    void AttemptClaim();
    bool Claimable() const;
    void SetClaimed(bool claimed);
    void SetAllowedToEnterGame(bool allowed);
    bool DefaultInteractableState() const;
    // The shown quest's type; LaunchGame when none is shown.
    QuestType ShownQuestType() const;
    static void ShowAlreadyClaimed();

    // Developer actions.
    void SetClaimed() { SetClaimed(true); }
    void TestClaimAnimation();

    const std::shared_ptr<IndividualQuestConfig>& Quest() const { return _questConfig; }
    QuestRewardDisplay* RewardItem() const { return _rewardItem.Get(); }
    bool IsClaiming() const { return _isClaiming; }
    // The claim last started, for callers that wait for its end.
    const rt::Task<>& PendingClaim() const { return _pendingClaim; }

private:
    static rt::BoundTask<> SetupCardAsync(engine::Ref<QuestDisplay> self, std::shared_ptr<IndividualQuestConfig> config,
                                          QuestClaimAttemptEventHandler onAttempt, QuestClaimedEventHandler onClaimed,
                                          CommandPtr onNotClaimableClick, int previousProgress);
    // A plain task: a claim answered after the card went still refreshes the reward configuration.
    static rt::Task<> ClaimAsync(engine::Ref<QuestDisplay> self, std::shared_ptr<IndividualQuestConfig> quest);
    void Claim();

    engine::Ref<QuestRewardDisplay> _rewardItem;
    QuestClaimAttemptEventHandler _onAttemptClaim;
    QuestClaimedEventHandler _onQuestClaimed;
    CommandPtr _onNotClaimableClick;
    std::shared_ptr<IndividualQuestConfig> _questConfig;
    bool _allowedToEnterGame = true;
    bool _isClaiming = false;
    rt::Task<> _pendingClaim = rt::CompletedTask();
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_ENUM_NAMES(VantorSDK::Streak::Scripts::UI::QuestDisplay::ResultCode,
              {VantorSDK::Streak::Scripts::UI::QuestDisplay::ResultCode::Claim, "Claim"},
              {VantorSDK::Streak::Scripts::UI::QuestDisplay::ResultCode::InvalidQuestId, "InvalidQuestId"},
              {VantorSDK::Streak::Scripts::UI::QuestDisplay::ResultCode::AlreadyClaimed, "AlreadyClaimed"},
              {VantorSDK::Streak::Scripts::UI::QuestDisplay::ResultCode::NotEnoughPlays, "NotEnoughPlays"})
RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::QuestDisplay, "VantorSDK.Streak.Scripts.UI.QuestDisplay")
