/*
 * Shows the next reward on an animated panel and decides when a quote deserves to appear.
 * Configurations, whether fetched by SetupUI, announced by an event or picked up after the points
 * animation, all pass through OnUserRewardConfigUpdated, which writes the amount and calls
 * ShowPanel if the text changed. Showing and hiding means setting an animator integer to 1 or 0;
 * when the appear animation ends, a timer starts and CheckToHide decides whether the panel stays.
 * ResetState clears the old quote, asks for a new one and subscribes to the game events, but does
 * so for a signed-in user alone.
 */
#include "sdk/Scripts/Game/LevelRewardQuote.h"

#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForSecondsUnscaled.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "platform/navigation/GameEventMessage.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Constants/Events.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Game/PointsAnimation.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <algorithm>

namespace VantorSDK::Scripts::Game {

using Data::UserDataManager;
using Loading::SceneChecker;
using Logging::ULog;
using platform::navigation::GameEventMessage;
using platform::navigation::GameEventMessages;
using SharedSDK::Scripts::Extensions::YieldInstructions::WaitForSecondsUnscaled;

namespace {
const char* BoolText(bool value) { return value ? "True" : "False"; }
using SceneLoadedHandler = rt::Delegate<engine::Scene, engine::LoadSceneMode>;
} // namespace

// The order matters: Instance() is reached once the manager is known to exist and not to be
// shutting down.
bool LevelRewardQuote::UserSignedIn() const {
    return UserDataManager::IsCreated() && !UserDataManager::IsShuttingDown() && UserDataManager::Instance()->IsSignedIn();
}

// An empty list allows the quote everywhere. Otherwise one loaded scene from the list is enough,
// even if other scenes are open beside it.
bool LevelRewardQuote::IsAllowed() const {
    if (restrictToScenes.empty()) return true;
    return std::any_of(restrictToScenes.begin(), restrictToScenes.end(),
                       [](const std::string& scene) { return SceneChecker::SceneLoaded(scene); });
}

// Judged by the container's scale, not by the animator parameter, so a panel that is still
// shrinking after HidePanel counts as visible until its x scale is down to kVisibleScale.
bool LevelRewardQuote::IsVisible() const {
    return _container && _container->gameObject()->activeInHierarchy() && _container->localScale().x > kVisibleScale;
}

bool LevelRewardQuote::IsPlaying() const { return PlatformGameManager::CurrentGameStatus() == PlatformGameState::Playing; }

// --- lifecycle ------------------------------------------------------------------------------------------

void LevelRewardQuote::Awake() {
    Singleton<LevelRewardQuote>::Awake();
    // A duplicate registers nothing; OnEnable makes the same check, so it never subscribes through
    // ResetState there either.
    if (IsDuplicate()) return;
    RegisterAnimationEvent("OnAppearAnimationDone", [this] { OnAppearAnimationDone(); });
    // This subscription is kept apart from the ones in Subscribe: it survives OnDisable and ends
    // in OnDestroy, so an inactive panel still hears a scene load and can switch itself on again.
    if (WasInitialized() && ShowOnSceneLoad) {
        engine::SceneManager::sceneLoaded() += SceneLoadedHandler::Member<&LevelRewardQuote::OnSceneLoaded>(this);
        _sceneLoadedSubscribed = true;
    }
}

void LevelRewardQuote::OnEnable() {
    if (IsDuplicate()) return;
    ResetState();
}

void LevelRewardQuote::OnDisable() { Unsubscribe(); }

void LevelRewardQuote::OnDestroy() {
    Unsubscribe();
    // The flag is set where the subscription is made, so an instance that never subscribed removes
    // nothing.
    if (_sceneLoadedSubscribed) {
        engine::SceneManager::sceneLoaded() -= SceneLoadedHandler::Member<&LevelRewardQuote::OnSceneLoaded>(this);
        _sceneLoadedSubscribed = false;
    }
    Singleton<LevelRewardQuote>::OnDestroy();
}

void LevelRewardQuote::Subscribe() {
    // ResetState comes here on each refresh; the flag keeps a listener from being added twice and
    // called twice per event.
    if (_subscribedEvents) return;
    _subscribedEvents = true;
    GameEventMessages::Received() += rt::Delegate<GameEventMessage>::Member<&LevelRewardQuote::OnGameEventMessage>(this);
    UserDataManager::UserRewardConfigUpdated +=
        UserDataManager::UserRewardConfigEvent::Member<&LevelRewardQuote::OnUserRewardConfigUpdated>(this);
    PlatformGameManager::OnGameLoaded += rt::Delegate<>::Member<&LevelRewardQuote::OnGameLoaded>(this);
    PointsAnimation::OnPointAnimationDone += rt::Delegate<>::Member<&LevelRewardQuote::OnPointAnimationDone>(this);
    UserDataManager::OnLevelFetchReward +=
        UserDataManager::LevelCompletedEvent::Member<&LevelRewardQuote::OnLevelFetchReward>(this);
    PlatformGameManager::OnGamePlaying += rt::Delegate<>::Member<&LevelRewardQuote::HidePanel>(this);
    PlatformGameManager::OnGameStart += rt::Delegate<>::Member<&LevelRewardQuote::HidePanel>(this);
}

// Has to mirror Subscribe entry by entry: a listener added there and not removed here would still
// be called after the panel is disabled.
void LevelRewardQuote::Unsubscribe() {
    if (!_subscribedEvents) return;
    _subscribedEvents = false;
    GameEventMessages::Received() -= rt::Delegate<GameEventMessage>::Member<&LevelRewardQuote::OnGameEventMessage>(this);
    UserDataManager::UserRewardConfigUpdated -=
        UserDataManager::UserRewardConfigEvent::Member<&LevelRewardQuote::OnUserRewardConfigUpdated>(this);
    PlatformGameManager::OnGameLoaded -= rt::Delegate<>::Member<&LevelRewardQuote::OnGameLoaded>(this);
    PointsAnimation::OnPointAnimationDone -= rt::Delegate<>::Member<&LevelRewardQuote::OnPointAnimationDone>(this);
    UserDataManager::OnLevelFetchReward -=
        UserDataManager::LevelCompletedEvent::Member<&LevelRewardQuote::OnLevelFetchReward>(this);
    PlatformGameManager::OnGamePlaying -= rt::Delegate<>::Member<&LevelRewardQuote::HidePanel>(this);
    PlatformGameManager::OnGameStart -= rt::Delegate<>::Member<&LevelRewardQuote::HidePanel>(this);
}

// --- showing and hiding ------------------------------------------------------------------------------------

void LevelRewardQuote::ShowPanel() {
    ULog::Log("LevelRewardQuote: ShowPanel()");
    if (!UserSignedIn()) {
        ULog::Log("LevelRewardQuote: user is not signed in, do not show");
        return;
    }
    if (!IsAllowed()) {
        engine::Console::Log("LevelRewardQuote: quote not allowed in this scene, do not show");
        return;
    }
    // Switching the object on can run OnEnable, and with it ResetState, before the animator is
    // told to appear.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (_Animator) _Animator->SetInteger(kAppearParameter, 1);
}

void LevelRewardQuote::HidePanel() {
    ULog::Log("LevelRewardQuote: HidePanel");
    if (_Animator) _Animator->SetInteger(kAppearParameter, 0);
}

void LevelRewardQuote::OnAppearAnimationDone() {
    ULog::Log("LevelRewardQuote: OnAppearAnimationDone()");
    // A check left from an earlier appearance is stopped, so the waiting time counts from the
    // latest one. The coroutine is started on an active object only.
    if (_checkToHideCor) StopCoroutine(_checkToHideCor);
    if (gameObject()->activeInHierarchy()) _checkToHideCor = StartCoroutine(CheckToHide(engine::Ref<LevelRewardQuote>(this)));
}

// Uses unscaled time, so a changed time scale does not stretch the wait. The state is read after
// the wait: a running game hides the panel even in an allowed scene, otherwise the panel stays as
// long as the scene still allows it.
engine::Routine LevelRewardQuote::CheckToHide(engine::Ref<LevelRewardQuote> self) {
    ULog::Log("LevelRewardQuote: CheckToHide() - Wait 3 seconds...");
    co_yield WaitForSecondsUnscaled(kHideAfterSeconds);
    ULog::Log("LevelRewardQuote: CheckToHide() - Done waiting!");
    if (self->IsPlaying()) {
        ULog::Log("LevelRewardQuote: CheckToHide() - Hide - User is playing");
        self->HidePanel();
    } else if (self->IsAllowed()) {
        ULog::Log("LevelRewardQuote: CheckToHide() - Do not hide - User is not playing");
    } else {
        ULog::Log("LevelRewardQuote: CheckToHide() - Hide - no longer allowed in scene");
        self->HidePanel();
    }
}

// --- refresh and configurations ------------------------------------------------------------------------------

void LevelRewardQuote::ResetState() {
    if (!UserSignedIn()) return;
    _levelCompleted = false;
    if (ShowOnSceneLoad && !UserDataManager::Instance()->IsFetchingLevelComplete()) {
        // Replaces the last amount, so the next configuration is compared with the placeholder. A
        // reward that is 50 again can then count as new and bring the panel up.
        if (_QuoteAmount) _QuoteAmount->SetText(kEmptyQuote);
        rt::Forget(SetupUI(engine::Ref<LevelRewardQuote>(this)), "LevelRewardQuote.SetupUI");
    }
    Subscribe();
}

rt::BoundTask<void> LevelRewardQuote::SetupUI(engine::Ref<LevelRewardQuote> self) {
    ULog::Log("LevelRewardQuote: SetupUI()");
    // Nothing is fetched outside play mode or while the manager is shutting down, and Instance()
    // is not called then.
    if (!engine::Application::isPlaying() || UserDataManager::IsShuttingDown()) co_return;
    auto fetch = UserDataManager::Instance()->GetUserRewardConfig(false, nullptr);
    UserRewardConfigPtr config = co_await fetch;
    self->OnUserRewardConfigUpdated(std::move(config));
}

// Works through its reasons to stay quiet before it touches the text, so each early return leaves
// the shown amount and a waiting reset as they were.
void LevelRewardQuote::OnUserRewardConfigUpdated(UserRewardConfigPtr config) {
    if (!config) {
        ULog::Log("LevelRewardQuote: OnUserRewardConfigUpdated() => NULL");
        return;
    }
    const bool signedIn = UserSignedIn();
    // A signed-out user is logged here but not turned away: the amount is still written, and
    // ShowPanel does the refusing.
    if (!signedIn) engine::Console::Log("not showing quote because user is not signed in");
    const bool fetching = signedIn && UserDataManager::Instance()->IsFetchingLevelComplete();
    // Put off, not dropped: PointAnimationDone comes back with the manager's configuration once
    // the fetch is over.
    if (fetching && ShowOnPointsEarned) {
        engine::Console::Log("not showing quote because it will be shown at end of points animation");
        return;
    }
    if (!IgnoreLevelComplete && (_levelCompleted || fetching)) {
        engine::Console::Log("not showing quote because level is complete");
        return;
    }
    if (!IsAllowed()) {
        engine::Console::Log("not showing quote because it is not allowed in the active scene(s)");
        return;
    }
    // Read before SetText, since the comparison needs the old text. With 50 on the panel, a
    // NextReward of 75 is written and shown; a second 75 is written again but just logged.
    const std::string current = _QuoteAmount ? _QuoteAmount->text() : std::string();
    engine::Console::Log(rt::Format("Current: {0}, New: {1}", current, config->NextReward));
    const std::string quote = std::to_string(config->NextReward);
    const bool same = quote == current;
    if (_QuoteAmount) _QuoteAmount->SetText(quote);
    // Cancels a DelayedReset that is still waiting, which would otherwise wipe the amount just
    // written.
    _waitingToReset = false;
    ULog::Log(rt::Format("LevelRewardQuote: OnUserRewardConfigUpdated() => NOT NULL - isSame: {0}, levelCompleted: {1}",
                         BoolText(same), BoolText(_levelCompleted)));
    if (!same)
        ShowPanel();
    else
        engine::Console::Log("not showing quote because it is same as the last quote");
}

// --- the level flow ---------------------------------------------------------------------------------------------

void LevelRewardQuote::OnPointAnimationDone() {
    rt::Forget(PointAnimationDone(engine::Ref<LevelRewardQuote>(this)), "LevelRewardQuote.PointAnimationDone");
}

rt::BoundTask<void> LevelRewardQuote::PointAnimationDone(engine::Ref<LevelRewardQuote> self) {
    ULog::Log("LevelRewardQuote: PointAnimationDone()");
    if (!self->ShowOnPointsEarned) co_return;
    ULog::Log("LevelRewardQuote: Show on points is enabled => Show Panel ()");
    // Waits frame by frame until the level result is in, because OnUserRewardConfigUpdated would
    // turn the quote away during the fetch. Leaving the allowed scenes ends the wait early, and
    // the check after the loop then gives up.
    while (engine::Application::isPlaying() && UserDataManager::IsCreated() &&
           UserDataManager::Instance()->IsFetchingLevelComplete() && self->IsAllowed())
        co_await rt::NextFrame();
    if (!self->IsAllowed()) co_return;
    const auto state = PlatformGameManager::CurrentGameStatus();
    // If the next game is already getting ready, running or paused, the completed level is a past
    // one, so its flag is cleared and no longer holds the quote back.
    if (self->_levelCompleted && (state == PlatformGameState::PrePlay || state == PlatformGameState::Playing ||
                                  state == PlatformGameState::Pause))
        self->_levelCompleted = false;
    // Without a manager this passes null, which the receiver logs and ignores.
    self->OnUserRewardConfigUpdated(UserDataManager::IsCreated() ? UserDataManager::Instance()->UserRewardConfig : nullptr);
}

void LevelRewardQuote::OnGameEventMessage(GameEventMessage message) {
    const std::string gameEvent = message.Name();
    if (gameEvent == ::Constants::Events::ON_GAME_UNLOADED) {
        gameObject()->SetActive(false);
    } else if (gameEvent == ::Constants::Events::ON_DASHBOARD_UNLOADED && UserSignedIn()) {
        gameObject()->SetActive(true);
        ShowPanel();
    }
}

void LevelRewardQuote::OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode) {
    if (!SceneChecker::IsInGameScene()) return;
    const std::string name = scene.name();
    if (name != "game" && name != "game1") return;
    // Read before the object is switched on, as afterwards it could not tell whether OnEnable has
    // just done the refresh.
    const bool wasActive = gameObject()->activeSelf();
    gameObject()->SetActive(true); // when it was inactive, its enable refreshes it
    // A panel that is set to appear is left alone as well, so a scene load does not replace a
    // quote the player is looking at.
    if (!wasActive || (_Animator && _Animator->GetInteger(kAppearParameter) == 1)) return;
    // A coroutine needs an object that is active in the hierarchy. Under an inactive parent
    // nothing is on view, so the reset can be done at once.
    if (gameObject()->activeInHierarchy()) {
        engine::Console::Log("LevelRewardQuote: OnSceneLoaded() - waiting to reset state");
        StartCoroutine(DelayedReset(engine::Ref<LevelRewardQuote>(this)));
    } else {
        engine::Console::Log("LevelRewardQuote: OnSceneLoaded() - resetting state");
        ResetState();
    }
}

// Holds the reset back until the old quote has gone from view, so the amount does not change
// before the player's eyes. If a new quote arrives meanwhile, it clears _waitingToReset and the
// reset is skipped.
engine::Routine LevelRewardQuote::DelayedReset(engine::Ref<LevelRewardQuote> self) {
    self->_waitingToReset = true;
    while (self->IsVisible()) co_yield nullptr;
    if (!self->_waitingToReset) co_return;
    self->ResetState();
    self->_waitingToReset = false;
}

} // namespace VantorSDK::Scripts::Game
