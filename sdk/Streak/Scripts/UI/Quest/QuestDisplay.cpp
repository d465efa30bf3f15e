/*
 * Runs a quest card from setup to claimed reward. Setup stores the quest and its callbacks, loads
 * the reward icon, then fills in texts, bar and button. A claim goes through Claim, which reports
 * the attempt and either runs the not-claimable command or starts ClaimAsync, which calls the
 * server and updates the card from the answer. SetClaimed is the shared painter for both looks.
 * The _isClaiming flag blocks a second AttemptClaim and keeps SetAllowedToEnterGame from enabling
 * the button in mid-claim.
 */
#include "sdk/Streak/Scripts/UI/Quest/QuestDisplay.h"

#include "engine/GameObject.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/Model/WireConvert.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/UI/DeltaProgressBar.h"
#include "sdk/Streak/Scripts/Loader/RewardLoader.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestClaimButton.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestRewardDisplay.h"

#include <algorithm>

namespace VantorSDK::Streak::Scripts::UI {

namespace {

using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::Data::Model::WireConvert;
using VantorSDK::Scripts::FirebaseScripts::FirebaseManager;
using VantorSDK::Scripts::Popups::Alert;
using Code = QuestDisplay::ResultCode;

VantorSDK::Scripts::Logging::LogPrefixer& Log() { return VantorSDK::Scripts::Logging::LogPrefixer::Get<QuestDisplay>(); }

void ShowSomethingWentWrong() {
    Alert::SomethingWentWrong(Alert::kDEFAULT_TITLE, Alert::kDEFAULT_MESSAGE, Alert::kDEFAULT_OKAY_BUTTON, nullptr)->Show();
}

std::string IdOf(const Data::IndividualQuestConfig& quest) { return quest.QuestId().value_or(""); }

} // namespace

// The strings are the server's spelling and must match it exactly. ClaimAsync singles out
// AlreadyClaimed among the refusals and treats the others alike.
QuestDisplay::QuestCompletionResponse::QuestCompletionResponse() {
    AddResponseMapping("CLAIM", Code::Claim);
    AddResponseMapping("INVALID_QUEST_ID", Code::InvalidQuestId);
    AddResponseMapping("ALREADY_CLAIMED", Code::AlreadyClaimed);
    AddResponseMapping("NOT_ENOUGH_PLAYS", Code::NotEnoughPlays);
}

// Reward amount and token total are neighbouring integers, so swapping them would still compile.
// TestClaimAnimation builds its result in the same order.
Data::QuestCompleteResult QuestDisplay::QuestCompletionResponse::ParseResultFrom(const Json& data) const {
    return QuestCompleteResult(WireConvert::Int(data, "rewardAmount"), WireConvert::Int(data, "totalTokens"),
                               WireConvert::Flag(data, "maxed"), IndividualQuestConfig::ParseRewardType(data));
}

// Passes a Ref to the card and the arguments by value to the coroutine, whose frame then owns the
// config and callbacks while the reward loads.
rt::Task<> QuestDisplay::SetupAsync(std::shared_ptr<IndividualQuestConfig> config, QuestClaimAttemptEventHandler onAttemptEventHandlerClaim,
                                    QuestClaimedEventHandler onQuestClaimed, CommandPtr onNotClaimableClick, int previousProgress) {
    return SetupCardAsync(engine::Ref<QuestDisplay>(this), std::move(config), std::move(onAttemptEventHandlerClaim),
                          std::move(onQuestClaimed), std::move(onNotClaimableClick), previousProgress);
}

rt::BoundTask<> QuestDisplay::SetupCardAsync(engine::Ref<QuestDisplay> self, std::shared_ptr<IndividualQuestConfig> config,
                                             QuestClaimAttemptEventHandler onAttempt, QuestClaimedEventHandler onClaimed,
                                             CommandPtr onNotClaimableClick, int previousProgress) {
    // A null config is refused before any field of the card changes.
    if (!config) throw rt::ArgumentNullException("config");
    const int required = config->RequiredProgress();
    // Progress from before is held between 0 and the requirement: 7 of 4 becomes 4. The inner max
    // keeps the upper bound from falling below the lower one, which std::clamp does not allow.
    previousProgress = std::clamp(previousProgress, 0, std::max(required, 0));
    self->_isClaiming = false;
    // Compares contents, not pointers. An equal quest leaves the card as it is, including the
    // callbacks from the earlier setup; the claiming flag has been reset by then.
    if (self->_questConfig && *self->_questConfig == *config) co_return;
    self->_questConfig = config;
    self->_onAttemptClaim = std::move(onAttempt);
    self->_onQuestClaimed = std::move(onClaimed);
    self->_onNotClaimableClick = std::move(onNotClaimableClick);
    if (self->rewardLoader) {
        auto load = self->rewardLoader->SetupAsync(config->Claimed() ? Data::DisplayContext::Claimed : Data::DisplayContext::Unclaimed,
                                                   config->Reward(), config->RewardAmount());
        // Text, bar and claim state are filled in after the reward has loaded. The item is kept
        // because a claim later changes its context and passes it to the callback.
        QuestRewardDisplay* icon = co_await load;
        self->_rewardItem = icon;
    }
    if (self->progressBar) self->progressBar->SetProgress(0, 0, false, false);
    if (self->descriptionText) self->descriptionText->SetText(config->Description().value_or(""));
    if (self->progressText) self->progressText->SetText(rt::Format(QUEST_PROGRESS_FORMAT, config->Progress(), required));
    // Claimed quests are left out because SetClaimed fills their bar. With 4 required, 1 earlier
    // and 3 now, the bar goes from 0.25 to 0.75; without the casts, integer division would turn
    // both into 0.
    if (!config->Claimed() && self->progressBar) {
        // A requirement of nothing is a full bar's gain.
        const float previous = required > 0 ? static_cast<float>(previousProgress) / static_cast<float>(required) : 0.0f;
        const float updated = required > 0 ? static_cast<float>(config->Progress()) / static_cast<float>(required) : 1.0f;
        self->progressBar->SetProgress(previous, updated, false, true);
    }
    self->SetClaimed(config->Claimed());
    if (self->questClaimButton) self->questClaimButton->SetInteractable(self->DefaultInteractableState());
}

bool QuestDisplay::Claimable() const { return _questConfig && _questConfig->CanBeClaimed(); }

// Entry point that does nothing for an unclaimable quest or during a running claim, so it doesn't
// trigger the not-claimable command that Claim would.
void QuestDisplay::AttemptClaim() {
    if (Claimable() && !_isClaiming) Claim();
}

// The value is stored even while a claim runs, but the button is left alone then; the claim's end
// reads it through DefaultInteractableState.
void QuestDisplay::SetAllowedToEnterGame(bool allowed) {
    _allowedToEnterGame = allowed;
    if (!_questConfig || _isClaiming) return;
    if (questClaimButton) questClaimButton->SetInteractable(DefaultInteractableState());
}

// A claimed quest is always off, whatever the permission. Otherwise the permission matters just
// for quests that would enter a game; the rest stay clickable without it.
bool QuestDisplay::DefaultInteractableState() const {
    if (_questConfig && _questConfig->Claimed()) return false;
    if (_allowedToEnterGame) return true;
    return !_questConfig || !_questConfig->WillEnterGame();
}

// Without a config the type falls back to LaunchGame, which does not qualify for the advert marker
// in QuestClaimButton.
QuestDisplay::QuestType QuestDisplay::ShownQuestType() const {
    return _questConfig ? _questConfig->Type() : QuestType::LaunchGame;
}

// Paints the card for the given look without changing the quest itself. Callers mark the quest
// first, since the button's interactable state is read from the config and not from this argument.
void QuestDisplay::SetClaimed(bool claimed) {
    const QuestColorScheme& scheme = claimed ? claimedColorScheme : unclaimedColorScheme;
    if (backgroundImage) backgroundImage->SetColor(scheme.bgColor);
    ClaimButton::State state = ClaimButton::State::Claimed;
    const char* text = kCLAIMED_TEXT;
    if (claimed) {
        if (progressBar) {
            progressBar->SetProgress(1, 1, true, false);
            progressBar->OverrideFillColors(scheme.finishedQuestProgressBarColor, scheme.finishedQuestProgressBarColor);
        }
        if (progressOverlayFill) progressOverlayFill->SetColor(scheme.finishedQuestProgressBarColor);
        if (darkenRewardFrameImage) darkenRewardFrameImage->gameObject()->SetActive(true);
    } else {
        if (darkenRewardFrameImage) darkenRewardFrameImage->gameObject()->SetActive(false);
        // Progress 2 of 3 gives the not-claimable state, 3 of 3 the claimable one. A card without
        // a config counts as complete here.
        const bool incomplete = _questConfig && _questConfig->Progress() < _questConfig->RequiredProgress();
        state = incomplete ? ClaimButton::State::NotClaimable : ClaimButton::State::Claimable;
        text = incomplete ? kNOT_CLAIMABLE_TEXT : kCLAIMABLE_TEXT;
    }
    if (questClaimButton) {
        questClaimButton->SetState(state, text, ShownQuestType());
        questClaimButton->SetInteractable(DefaultInteractableState());
    }
    // Replaces the alpha alone, so images and labels keep their own colours when the card switches
    // between the two looks.
    auto withAlpha = [&](engine::Color color) {
        color.a = scheme.elementAlphaColor;
        return color;
    };
    for (const auto& image : alphaImages)
        if (image) image->SetColor(withAlpha(image->color()));
    for (const auto& label : alphaText)
        if (label) label->SetColor(withAlpha(label->color()));
}

void QuestDisplay::ShowAlreadyClaimed() {
    auto alert = std::make_shared<Alert>("Error", kQUEST_ALREADY_CLAIMED_TEXT, true);
    alert->SetPositiveButton("Okay", nullptr, true);
    alert->Show();
}

// Plays the claimed callback with a locally made result, without calling the server or marking the
// quest. If the reward is streak tokens it is added to the stored total, so 50 tokens and a reward
// of 10 report 60; other rewards leave the total as stored.
void QuestDisplay::TestClaimAnimation() {
    if (!_questConfig || !_onQuestClaimed) return;
    int tokens = 0;
    if (auto* users = UserDataManager::Instance(); users && users->UserRewardConfig && users->UserRewardConfig->StreakConfig)
        tokens = users->UserRewardConfig->StreakConfig->Tokens;
    if (_questConfig->Reward() == IndividualQuestConfig::RewardType::StreakTokens) tokens += _questConfig->RewardAmount();
    _onQuestClaimed(_rewardItem.Get(), QuestCompleteResult(_questConfig->RewardAmount(), tokens, true, _questConfig->Reward()));
}

// The attempt callback runs before the check, so it also hears of clicks on a quest that cannot be
// claimed yet. Unlike AttemptClaim, this method does not test _isClaiming.
void QuestDisplay::Claim() {
    if (_onAttemptClaim) _onAttemptClaim(_questConfig);
    if (!Claimable()) {
        // Stays so until the card is set up again or AllowedToEnterGame is written.
        if (questClaimButton) questClaimButton->SetInteractable(false);
        if (_onNotClaimableClick) _onNotClaimableClick->Execute();
        return;
    }
    _pendingClaim = ClaimAsync(engine::Ref<QuestDisplay>(this), _questConfig);
    rt::Forget(_pendingClaim, "QuestDisplay.Claim");
}

// The card may be destroyed while the server works. The quest is held by shared pointer, and the
// id, token and button reference are taken before the first await, so the claim can be finished
// without reading them from the card.
rt::Task<> QuestDisplay::ClaimAsync(engine::Ref<QuestDisplay> self, std::shared_ptr<IndividualQuestConfig> quest) {
    const std::string id = IdOf(*quest);
    rt::CancellationToken token = self->destroyCancellationToken();
    engine::Ref<QuestClaimButton> button = self->questClaimButton;
    self->_isClaiming = true;
    if (button) {
        button->SetInteractable(false);
        button->SetLoading(true);
    }
    Log().Log("Claiming quest '" + id + "'...");
    std::exception_ptr failure;
    try {
        auto ready = FirebaseManager::WaitForReadyAsync(false);
        FirebaseManager* manager = co_await ready;
        if (!manager) throw rt::InvalidOperationException("the backend connection is gone");
        auto call = manager->CallHttpsFunctionAsync<QuestCompletionResponse, QuestCompleteResult, ResultCode>(
            kQUEST_COMPLETE_FUNC_NAME, nlohmann::ordered_json{{"questId", id}});
        auto response = co_await call;
        // Checked after the last await; from here on the function runs without suspending, so one
        // test covers the card accesses that follow.
        const bool gone = token.IsCancellationRequested() || !self;
        if (!gone) {
            // Cleared before the callbacks run, so a callback that calls SetAllowedToEnterGame
            // gets the button updated instead of being turned away by the claiming check.
            self->_isClaiming = false;
            if (button) button->SetLoading(false);
        }
        if (response->Success()) {
            Log().Log("Quest '" + id + "' claimed successfully");
            VantorSDK::Scripts::Logging::ULog::LogEvent("claimed_quest", "quest_id", id);
            // Marks the quest even if the card is gone, and ahead of SetClaimed, which looks at
            // the config to decide whether the button stays clickable.
            quest->MarkClaimed();
            if (gone) {
                // With no card left to pass the result on, the user's reward config is refreshed
                // instead. The shutdown test comes first so that Instance is not called during
                // shutdown.
                if (!UserDataManager::IsShuttingDown() && UserDataManager::Instance())
                    UserDataManager::Instance()->UpdateUserRewardConfigFireAndForget(false, nullptr);
                co_return;
            }
            const QuestCompleteResult& result = response->Result();
            self->SetClaimed(true);
            if (button) {
                button->SetLoading(false);
                button->SetState(ClaimButton::State::Claimed, kCLAIMED_TEXT, quest->Type());
            }
            if (self->_rewardItem) self->_rewardItem->SetContext(Data::DisplayContext::Claimed);
            if (self->_onQuestClaimed) self->_onQuestClaimed(self->_rewardItem.Get(), result);
            // Raised last, when the card already shows the claimed look and the setup callback has
            // run.
            self->questSuccessfullyClaimed.Raise(result);
            co_return;
        }
        const ResultCode code = response->ResponseCode();
        Log().LogError(rt::Format("failed to claim question '{0}': {1}", id, rt::EnumToString(code)));
        // The server's word wins over the local state: the quest is marked and painted as claimed,
        // but no reward callback or event follows, as nothing was granted by this call.
        if (code == ResultCode::AlreadyClaimed) {
            quest->MarkClaimed();
            if (!gone) self->SetClaimed(true);
            ShowAlreadyClaimed();
        } else {
            // The button stays as it is: the server refused this quest.
            ShowSomethingWentWrong();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Needed for the exception path, where the reset after the response may not have been reached.
    // A refusal also passes here and ends at the next line.
    if (self) self->_isClaiming = false;
    if (!failure) co_return;
    Log().Log(failure, "ClaimQuest");
    // After an exception the button goes back to its normal state, so the player can try again, in
    // contrast to a refusal by the server.
    if (button && self) {
        button->SetInteractable(self->DefaultInteractableState());
        button->SetLoading(false);
    }
    ShowSomethingWentWrong();
}

} // namespace VantorSDK::Streak::Scripts::UI
