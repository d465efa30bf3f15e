/*
 * Drives the streak window from set-up to closing. Setup stores the camera and close command and
 * starts the first build, which reads the signed-in user's reward configuration, sets up the
 * progression and quest displays in parallel, waits a frame and then settles the locks. While the
 * window is enabled, configuration updates are compared with the configurations it holds, and a
 * difference starts a rebuild. Two lock flags decide whether the close button or a forced claim
 * button is shown; claims, timers and builds change them. Close runs the stored command and keeps
 * the seen quest progress in a static cache that the next window reads.
 */
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

#include "SharedSDK/Scripts/Framework/Command.h"
#include "SharedSDK/Scripts/Timing/SimpleProfile.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/YieldInstruction.h"
#include "engine/ui/LayoutRebuilder.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Game/LevelRewardQuote.h"
#include "sdk/Scripts/Game/PointsAnimation.h"
#include "sdk/Scripts/General/RootSingleton.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Streak/Scripts/UI/ClaimButton.h"
#include "sdk/Streak/Scripts/UI/ProgressionDisplay.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestListDisplay.h"
#include "sdk/Streak/Scripts/UI/StreakPointClaimButton.h"
#include "sdk/Streak/Scripts/UI/Window/StreakInfoWindow.h"

#include <optional>

namespace VantorSDK::Streak::Scripts::UI {

namespace {

using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::Integrations::Ad::AdMediator;
using VantorSDK::Scripts::Integrations::Ad::AdType;

VantorSDK::Scripts::Logging::LogPrefixer& Log() { return VantorSDK::Scripts::Logging::LogPrefixer::Get<StreakWindow>(); }

// A validation that ends a build with the window's alert.
struct BuildRefused {
    // Goes to the log; the player sees the same general alert whatever the reason.
    std::string reason;
};

// Lets the end of a build tell a cancelled wait, which gets a console warning, from a real
// failure, which also shows the alert and closes the window.
bool IsCancellation(const std::exception_ptr& failure) {
    return rt::ExceptionAs<rt::OperationCanceledException>(failure) != nullptr;
}

// A lock set by a first build (or a timer) while its condition holds, and kept by later builds only
// while it still does; a lock that is set makes its forced button pressable.
void UpdateLock(bool& lock, bool canLock, bool condition, engine::Button* forcedButton) {
    if (canLock) {
        lock = condition;
        if (condition && forcedButton) forcedButton->SetInteractable(true);
    } else {
        // Can release a lock but not set one. A lock set while the condition was true drops to
        // false once the condition is false, and stays false here even if the condition turns true
        // again.
        lock = lock && condition;
    }
}

} // namespace

// --- the seen-progress cache ---------------------------------------------------------------------------

void StreakWindow::QuestProgressCache::RememberSeenProgress(const QuestConfigPtr& config) {
    if (!config) throw rt::ArgumentNullException("config");
    // Replaces the earlier snapshot as a whole, so quests that have left the configuration do not
    // linger. Quests without an id share the empty key, where the last one wins.
    _questProgress.clear();
    _expiration = config->NextResetTimeUtc;
    for (const auto& quest : config->Quests)
        if (quest) _questProgress[quest->QuestId().value_or("")] = quest->Progress();
}

int StreakWindow::QuestProgressCache::GetPreviouslySeenProgress(const Data::IndividualQuestConfig* quest) const {
    if (!quest) throw rt::ArgumentNullException("quest");
    // A cache that was never filled has the clock's epoch as its expiration, so it counts as
    // expired too. A quest remembered at 3 gives 3 until the reset time and 0 from then on,
    // because progress starts over with the reset.
    if (IsExpired()) return 0;
    auto found = _questProgress.find(quest->QuestId().value_or(""));
    return found == _questProgress.end() ? 0 : found->second;
}

// --- enable, disable and the events it hears -----------------------------------------------------------

void StreakWindow::OnEnable() {
    // The three subscriptions here must match the three removals in OnDisable; one left behind
    // would call into a window that is switched off or gone.
    UserDataManager::UserRewardConfigUpdated +=
        rt::Delegate<UserRewardConfigPtr>::Member<&StreakWindow::OnUserRewardConfigUpdated>(this);
    UserDataManager::UserSignout +=
        rt::Delegate<std::shared_ptr<const UserEventArgs>>::Member<&StreakWindow::OnUserSignedOut>(this);
    VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager::BecameVisible +=
        rt::Delegate<>::Member<&StreakWindow::OnNotificationCenterVisible>(this);
    // Loading until the first build ends; a build that ended before the window was switched on (the
    // loader sets the window up while it is still off) has already let go of the close button.
    if (!_pendingBuild.IsCompleted() || !_closeWindowCommand) {
        if (ownAnimator) ownAnimator->SetBool(kLoading, true);
        if (closeButton && closeButton->button) closeButton->button->SetInteractable(false);
    }
    AdMediator::IGameConfiguration* policy = nullptr;
    VantorSDK::Scripts::General::RootSingleton::LocateService(policy);
    // Kept as a component reference instead of the bare interface pointer, and turned back into
    // the interface in BlockBanners. If no policy is found, or it is not a component, this is null
    // and banners are left alone.
    _adConfiguration = dynamic_cast<engine::Component*>(policy);
    BlockBanners(true);
}

void StreakWindow::OnDisable() {
    // Uses the policy that OnEnable found, so the block is lifted on the same object it was set
    // on.
    BlockBanners(false);
    UserDataManager::UserRewardConfigUpdated -=
        rt::Delegate<UserRewardConfigPtr>::Member<&StreakWindow::OnUserRewardConfigUpdated>(this);
    UserDataManager::UserSignout -=
        rt::Delegate<std::shared_ptr<const UserEventArgs>>::Member<&StreakWindow::OnUserSignedOut>(this);
    VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager::BecameVisible -=
        rt::Delegate<>::Member<&StreakWindow::OnNotificationCenterVisible>(this);
}

void StreakWindow::BlockBanners(bool blocked) {
    auto* policy = dynamic_cast<AdMediator::IGameConfiguration*>(_adConfiguration.Get());
    if (policy) policy->BlockAdType(AdType::Banner, blocked);
}

void StreakWindow::OnUserSignedOut(std::shared_ptr<const UserEventArgs>) { Close(); }

void StreakWindow::OnNotificationCenterVisible() {
    engine::Console::LogError("NC visible; closing streak window");
    Close();
}

// --- set-up and builds -------------------------------------------------------------------------------------

void StreakWindow::Setup(engine::Camera* canvasCamera, CommandPtr closeCommand) {
    gameObject()->SetName(kWindowName);
    if (!canvasCamera) throw rt::ArgumentNullException("canvasCamera");
    if (ownCanvas) ownCanvas->SetWorldCamera(canvasCamera);
    if (!closeCommand) throw rt::ArgumentNullException("closeCommand");
    // Must be stored before the build starts: a build can end in Close, which needs the command to
    // take the window away.
    _closeWindowCommand = std::move(closeCommand);
    CreateInterface(true);
}

void StreakWindow::CreateInterface(bool isCreatingWindow) {
    _pendingBuild = CreateInterfaceAsync(engine::Ref<StreakWindow>(this), isCreatingWindow);
    rt::Forget(_pendingBuild, "StreakWindow.CreateInterface");
}

// A plain task holding the window by Ref: the permit and the close button are given back whatever
// happens to the window meanwhile.
rt::Task<> StreakWindow::CreateInterfaceAsync(engine::Ref<StreakWindow> self, bool isCreatingWindow) {
    // The local shared pointer keeps this semaphore alive across the waits below, so the slot goes
    // back to the one it was taken from.
    std::shared_ptr<VantorSDK::Scripts::General::AsyncSemaphore> semaphore = *UiSetupSemaphore;
    // Looking at the count first is what turns waiting into dropping; without it a second build
    // would queue up and run after the first.
    if (semaphore->CurrentCount() == 0) co_return; // a build runs: this one is dropped
    rt::CancellationToken token = self->destroyCancellationToken();
    auto slot = rt::Until(semaphore->WaitAsync(), token);
    rt::Settled<void> waited = co_await rt::Settle(slot);
    if (!waited) {
        engine::Console::LogWarning("Task canceled: " + rt::ExceptionMessage(waited.Failure()));
        co_return;
    }
    VantorSDK::Scripts::General::HeldSlot held(semaphore);
    // Copied out of the window so that the last line of the build can reach the button without
    // going through a window that may be destroyed by then.
    engine::Ref<ClaimButton> close = self->closeButton;
    std::optional<SharedSDK::Scripts::Timing::SimpleProfile> profile;
    // The outcome is carried in variables and handled once at the end. This also keeps the waits
    // out of the catch handlers, where C++ does not allow co_await.
    std::exception_ptr failure;
    std::optional<BuildRefused> refused;
    rt::Task<> parts = rt::CompletedTask();
    try {
        auto* users = UserDataManager::Instance();
        // The order of these checks matters: each one guards the pointer that the next one
        // follows. A missing quest configuration is not refused; the code below handles it as
        // null.
        if (!users || !users->IsSignedIn()) throw BuildRefused{"not signed in"};
        UserRewardConfigPtr urc = users->UserRewardConfig;
        if (!urc) throw BuildRefused{"user reward config is null"};
        if (!urc->StreakConfig) throw BuildRefused{"StreakConfig is null"};
        if (urc->StreakConfig->IsEmpty()) throw BuildRefused{"StreakConfig is empty"};
        profile.emplace(SharedSDK::Scripts::Timing::SimpleProfile::Create("StreakWindow.CreateInterface", true));
        if (self->ownCanvas)
            if (auto* rect = self->ownCanvas->gameObject()->GetComponent<engine::RectTransform>())
                engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        // The window holds the new configurations from here on, before its parts are ready.
        // OnUserRewardConfigUpdated compares against these, so the same data arriving again during
        // the build does not count as a change.
        self->_streakConfig = urc->StreakConfig;
        self->_questConfig = urc->QuestConfig;
        if (self->collectionDayTimer) self->collectionDayTimer->SetEndTime(self->_streakConfig->NextRedeemableTimeUtc);
        if (self->questResetTimer && self->_questConfig) self->questResetTimer->SetEndTime(self->_questConfig->NextResetTimeUtc);
        self->SetStreakPoints(self->_streakConfig->Points);
        if (self->claimButton) self->claimButton->SetClaimable(self->_streakConfig->CanRedeem());
        std::vector<rt::Task<>> started;
        if (self->progressionDisplay) started.push_back(self->progressionDisplay->SetupAsync(self->_streakConfig));
        if (self->questListDisplay) {
            // The quest list may call back after the window is gone, so the callbacks hold a
            // reference and test it before use. The progress lookup reads the static cache and
            // needs no window.
            engine::Ref<StreakWindow> window = self;
            auto closeCommand = std::make_shared<SharedSDK::Scripts::Framework::Command>([window] {
                if (window) window->Close();
            });
            started.push_back(self->questListDisplay->SetupAsync(
                self->_questConfig, closeCommand, isCreatingWindow,
                [window](std::shared_ptr<Data::IndividualQuestConfig> quest) {
                    if (window) window->OnQuestClaimAttempt(std::move(quest));
                },
                [window](QuestRewardDisplay* reward, const Data::QuestCompleteResult& result) {
                    if (window) window->OnQuestClaimed(reward, result);
                },
                [](const Data::IndividualQuestConfig& quest) { return CachedProgressFromLastVisit->GetPreviouslySeenProgress(&quest); }));
        }
        // Both displays are already being set up side by side; this joins them into one task,
        // which is awaited outside the try block.
        parts = rt::WhenAll(std::move(started));
    } catch (const BuildRefused& refusal) {
        refused = refusal;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!refused && !failure) {
        // Ends when the parts are done or when the window is destroyed, whichever comes first.
        auto waitForParts = rt::Until(parts, token);
        rt::Settled<void> done = co_await rt::Settle(waitForParts);
        // Tested before anything else, even if the parts finished: a cancelled token means the
        // window is gone, and the branches below use it without a null check.
        if (token.IsCancellationRequested()) {
            failure = std::make_exception_ptr(rt::TaskCanceledException("the streak window was destroyed while it was built"));
        } else if (!done) {
            failure = done.Failure();
        } else {
            try {
                // A provisional value for the frame until BuildInterface runs.
                // UpdateWindowLockedState then sets it from the locks, so a rebuild with
                // collectable points but no lock goes from not allowed to allowed.
                if (self->questListDisplay) self->questListDisplay->SetAllowedToEnterGame(!self->_streakConfig->CanRedeem());
                if (self->ownAnimator) self->ownAnimator->SetBool(kLoading, false);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        if (!failure) {
            // The rest runs after this frame's work.
            auto nextFrame = rt::Until(rt::NextFrame(), token);
            rt::Settled<void> yielded = co_await rt::Settle(nextFrame);
            if (!yielded) {
                failure = yielded.Failure();
            } else {
                try {
                    self->BuildInterface(isCreatingWindow);
                } catch (...) {
                    failure = std::current_exception();
                }
            }
        }
    }
    // Empty if the build was refused before the profile was started.
    if (profile) profile->Dispose();
    if (refused) {
        Log().LogError(refused->reason);
        // The window may have been destroyed during the waits, so it is tested again before the
        // alert is tied to it.
        if (self) self->SomethingWentWrongCloseWindow();
    } else if (failure && IsCancellation(failure)) {
        engine::Console::LogWarning("Task canceled: " + rt::ExceptionMessage(failure));
    } else if (failure) {
        Log().Log(failure, "Initialize");
        if (self) self->SomethingWentWrongCloseWindow();
    }
    // Finished, refused, failed and cancelled builds all come through here, so a player is not
    // left with a dead close button. This makes the button pressable; whether it is shown is
    // decided in UpdateWindowLockedState.
    if (close && close->button) close->button->SetInteractable(true);
}

// Steps of a build after its parts are in place and a frame has passed.
void StreakWindow::BuildInterface(bool isCreatingWindow) {
    if (VantorSDK::Scripts::Loading::SceneChecker::IsInGameScene()) StartCoroutine(HideLingeringPanels());
    UpdateStreakPointLock(isCreatingWindow);
    UpdateQuestLock(isCreatingWindow);
    // Rebuilds raise this as well, so a listener can hear true several times before it hears
    // false.
    VisibilityChanged->Raise(true);
    using VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager;
    // The BecameVisible event covers a center that opens later; this check covers one that was
    // already open while the window was being built. Listeners then hear true followed by false.
    if (NotificationCenterManager::IsCreated() && NotificationCenterManager::Instance()->IsNotificationCenterVisible()) {
        engine::Console::LogWarning("NC visible; closing streak window immediately");
        Close();
    }
}

engine::Routine StreakWindow::HideLingeringPanels() {
    // Gives the reward quote and points animation two seconds to finish by themselves. The routine
    // is static and touches no window state after the wait.
    co_yield engine::WaitForSecondsRealtime(static_cast<float>(kLINGERING_QUOTE_AND_POINT_ANIMATION_TIME));
    using VantorSDK::Scripts::Game::LevelRewardQuote;
    using VantorSDK::Scripts::Game::PointsAnimation;
    if (LevelRewardQuote::IsCreated() && LevelRewardQuote::Instance()->IsVisible()) {
        engine::Console::Log("Hiding quote because it's lingering");
        LevelRewardQuote::Instance()->HidePanel();
    }
    if (PointsAnimation::IsCreated()) {
        engine::Console::Log("Hiding points because they're lingering");
        PointsAnimation::Instance()->HidePoints();
    }
}

void StreakWindow::OnUserRewardConfigUpdated(UserRewardConfigPtr urc) {
    if (!urc || !urc->IsSignedIn) return;
    // Before a build has stored a streak configuration, any update from a signed-in user counts as
    // a change.
    const bool streakChanged = !_streakConfig || !VantorSDK::Scripts::Data::Model::StreakConfig::Equals(_streakConfig, urc->StreakConfig);
    // Quests count as unchanged only if the lists are equal and no reset lies between them. The
    // same quests after a reset still give true, so the window is rebuilt with the new reset time.
    bool questsChanged = true;
    if (_questConfig && VantorSDK::Scripts::Data::Model::QuestConfig::AreQuestsEqual(_questConfig, urc->QuestConfig))
        questsChanged = VantorSDK::Scripts::Data::Model::QuestConfig::HaveQuestsReset(urc->QuestConfig, _questConfig);
    if (!streakChanged && !questsChanged) {
        engine::Console::Log("URC updated, but do not need to update streak window ui");
        return;
    }
    engine::Console::Log(rt::Format("URC changes detected; streak/quest {0}/{1}", streakChanged ? "True" : "False",
                                    questsChanged ? "True" : "False"));
    // Passing false keeps an update from locking a player into a window that is already open; it
    // can still release a lock whose condition has ended.
    CreateInterface(false);
}

// --- closing ---------------------------------------------------------------------------------------------

void StreakWindow::Close() {
    if (!UserDataManager::IsShuttingDown()) {
        auto* users = UserDataManager::Instance();
        if (users && users->IsSignedIn()) users->UpdateUserRewardConfigFireAndForget(false);
    }
    // The command is moved out before it runs, so a second or nested Close cannot run it twice.
    // Such a call still asks for a refresh when signed in, stores the progress and raises the
    // event again.
    if (CommandPtr command = std::move(_closeWindowCommand)) {
        _closeWindowCommand = nullptr;
        command->Execute();
    }
    // This is what the next window compares against to show progress made since this visit.
    // Without a quest configuration the older snapshot stays in place.
    if (_questConfig) CachedProgressFromLastVisit->RememberSeenProgress(_questConfig);
    VisibilityChanged->Raise(false);
}

void StreakWindow::SomethingWentWrongCloseWindow() {
    // The alert can outlive the window, so its dismiss handler holds a reference and tests it. The
    // window stays open until the alert is dismissed.
    engine::Ref<StreakWindow> self(this);
    auto alert = VantorSDK::Scripts::Popups::Alert::SomethingWentWrong(
        "Oops!", "Something went wrong. Please try again later.", "Okay", nullptr);
    alert->SetOnDismiss([self] {
        if (self) self->Close();
    });
    alert->Show();
}

// --- locks ---------------------------------------------------------------------------------------------

bool StreakWindow::AnyQuestClaimable(const std::optional<std::string>& exceptQuestId, bool except) const {
    if (!_questConfig) return false;
    for (const auto& quest : _questConfig->Quests) {
        if (!quest || !quest->CanBeClaimed()) continue;
        // The separate flag is needed because an empty id is a value of its own here: with except
        // set, an empty exceptQuestId skips the quests that have no id.
        if (except && quest->QuestId() == exceptQuestId) continue;
        return true;
    }
    return false;
}

void StreakWindow::UpdateStreakPointLock(bool canLock) {
    UpdateLock(_lockedUntilStreakPointsClaimed, canLock, _streakConfig && _streakConfig->CanRedeem(), forcedCollectButton.Get());
    UpdateWindowLockedState();
}

void StreakWindow::UpdateQuestLock(bool canLock) {
    UpdateLock(_lockedUntilQuestsClaimed, canLock, AnyQuestClaimable(), forcedQuestClaimButton.Get());
    UpdateWindowLockedState();
}

void StreakWindow::OnQuestClaimAttempt(std::shared_ptr<Data::IndividualQuestConfig> quest) {
    const std::optional<std::string> id = quest ? quest->QuestId() : std::nullopt;
    // The quest being claimed may still read as claimable, so it is left out of the count. If
    // quest A alone is claimable, an attempt on A releases the lock; if B is claimable too, the
    // lock stays. The attempt is enough, whether or not the claim succeeds.
    _lockedUntilQuestsClaimed = _lockedUntilQuestsClaimed && AnyQuestClaimable(id, true);
    UpdateWindowLockedState();
}

void StreakWindow::UpdateWindowLockedState() {
    // Either lock alone is enough to hide the close button and keep the player from entering a
    // game through the quest list.
    const bool unlocked = !_lockedUntilStreakPointsClaimed && !_lockedUntilQuestsClaimed;
    if (closeButton) closeButton->gameObject()->SetActive(unlocked);
    if (questListDisplay) questListDisplay->SetAllowedToEnterGame(unlocked);
    if (unlocked) {
        if (forcedCollectButton) forcedCollectButton->gameObject()->SetActive(false);
        if (forcedQuestClaimButton) forcedQuestClaimButton->gameObject()->SetActive(false);
        return;
    }
    // One forced button is shown at a time, points first. With both locks set the collect button
    // shows; once the points lock is released, the quest button takes its place. In the second
    // line the quest lock must be set, since the unlocked case has already returned.
    if (forcedCollectButton) forcedCollectButton->gameObject()->SetActive(_lockedUntilStreakPointsClaimed);
    if (forcedQuestClaimButton) forcedQuestClaimButton->gameObject()->SetActive(!_lockedUntilStreakPointsClaimed);
    if (_lockedUntilStreakPointsClaimed && claimButton) claimButton->SetClaimable(_streakConfig && _streakConfig->CanRedeem());
}

void StreakWindow::OnAttemptedToCollectStreakPoints() {
    // Released by the attempt itself, so a claim that fails does not keep the player locked in.
    // OnCollectionTimerExpired can set the lock again later.
    _lockedUntilStreakPointsClaimed = false;
    UpdateWindowLockedState();
}

void StreakWindow::OnCollectAllQuestsPressed() {
    // Cleared before ClaimAll, so that claim attempts reported back during it find the lock
    // already released and cannot bring it back.
    _lockedUntilQuestsClaimed = false;
    UpdateWindowLockedState();
    if (questListDisplay) questListDisplay->ClaimAll();
}

// --- timers and claims -----------------------------------------------------------------------------------

void StreakWindow::OnCollectionTimerExpired() {
    // The countdown is only a trigger; the configuration decides whether points can be collected.
    if (!_streakConfig || !_streakConfig->CanRedeem()) {
        engine::Console::LogWarning("Collection timer expired, but player can't collect their streak points yet");
        return;
    }
    engine::Console::LogWarning("Collection timer expired; player can now collect their streak points");
    // Passing true lets this set the lock on a window that is already open, which a rebuild does
    // not do.
    UpdateStreakPointLock(true);
}

void StreakWindow::OnQuestTimerExpired() {
    rt::Forget(QuestTimerExpiredAsync(engine::Ref<StreakWindow>(this)), "StreakWindow.OnQuestTimerExpired");
}

rt::Task<> StreakWindow::QuestTimerExpiredAsync(engine::Ref<StreakWindow> self) {
    auto* users = UserDataManager::Instance();
    if (!users || !users->IsSignedIn()) co_return;
    engine::Console::LogWarning("Quest timer expired; updating URC");
    // Nothing here rebuilds the list; a changed configuration reaches the window through
    // OnUserRewardConfigUpdated. The window is not touched after the wait, so it may be destroyed
    // meanwhile.
    if (self && self->questListDisplay) self->questListDisplay->SetLoadingIndicatorsShown(true);
    rt::Task<> update = users->UpdateUserRewardConfig(false);
    rt::Settled<void> done = co_await rt::Settle(update);
    if (done.Failure()) Log().Log(done.Failure(), "OnQuestTimerExpired");
}

void StreakWindow::OnQuestClaimed(QuestRewardDisplay* reward, const Data::QuestCompleteResult& result) {
    // Passing false means a finished claim can release the quest lock but not set it.
    UpdateQuestLock(false);
    // Keeps the larger token total, so results that arrive out of order cannot lower it: with 12
    // held, a result of 10 leaves 12 and one of 15 gives 15. The configuration is shared and
    // const, so a changed copy replaces it.
    if (_streakConfig)
        _streakConfig = _streakConfig->Mutate(_streakConfig->Points, std::max(_streakConfig->Tokens, result.TotalTokens()));
    // For these two rewards the progression display takes over with the reward and its result, and
    // no refresh is started here. Other rewards update the display at once and then ask for a new
    // configuration.
    if (result.Reward() == Data::RewardType::StreakTokens || result.Reward() == Data::RewardType::KeepStreak) {
        if (progressionDisplay) progressionDisplay->CollectReward(reward, result);
        return;
    }
    if (progressionDisplay && _streakConfig) progressionDisplay->UpdateProgress(_streakConfig);
    rt::Forget(RefreshAfterClaimAsync(engine::Ref<StreakWindow>(this)), "StreakWindow.OnQuestClaimed");
}

rt::Task<> StreakWindow::RefreshAfterClaimAsync(engine::Ref<StreakWindow>) {
    auto* users = UserDataManager::Instance();
    if (!users) co_return;
    rt::Task<> update = users->UpdateUserRewardConfig(false);
    rt::Settled<void> done = co_await rt::Settle(update);
    // A failed refresh is only logged; the claim has already been applied to the held
    // configuration.
    if (done.Failure()) Log().Log(done.Failure(), "OnQuestClaimed");
}

void StreakWindow::OnInfoButtonPressed() {
    engine::GameObject* made = engine::Object::Instantiate(infoWindowTemplate);
    auto* info = made ? made->GetComponentInChildren<StreakInfoWindow>() : nullptr;
    if (info && _streakConfig) info->Setup(*_streakConfig);
}

void StreakWindow::SetStreakPoints(int points) {
    if (streakPointsText) streakPointsText->SetText(std::to_string(points));
}

void StreakWindow::ForceUpdateUrc() {
    // Passes true, where the window's own refreshes pass false.
    if (auto* users = UserDataManager::Instance()) users->UpdateUserRewardConfigFireAndForget(true);
}

// Imitates the points lock on screen without setting the lock flag. The next
// UpdateWindowLockedState restores the close button, the forced button and game entry from the
// real locks, and the next build resets the claim button.
void StreakWindow::TestCollectionCounter() {
    if (closeButton) closeButton->gameObject()->SetActive(false);
    if (forcedCollectButton) forcedCollectButton->gameObject()->SetActive(true);
    if (claimButton) claimButton->SetClaimable(true);
    if (questListDisplay) questListDisplay->SetAllowedToEnterGame(false);
}

} // namespace VantorSDK::Streak::Scripts::UI
