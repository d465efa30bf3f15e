#pragma once
// The play entry: before a game it asks the advert service for an advert and tells the rest of the
// system through its static events how the advert step ended, guarding against a service that never
// calls back with a 5-second time-out (game time). It also carries the play-choice popup and reports
// "game_scene_start" when a scene with a play entry starts. A per-scene single instance; the dashboard's
// one starts the scene change through its loader.
//
// An advert step runs from ShowAd to PostAd (watched, timed out, not shown, failed: PostAdWatch where
// play goes on) or to OnAdNotWatched (left unfinished: the game is paused, then OnAdDismissed).
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "engine/ui/Button.h"
#include "platform/navigation/SceneLoader.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/SingleInstance.h"
#include "sdk/Scripts/Integrations/Ad/PlayEntryEvents.h"

#include <vector>

namespace VantorSDK::Scripts::FirebaseScripts {
class FirebaseManager;
}
namespace VantorSDK::Scripts::Integrations::Ad {
class AdMediator;
}

namespace VantorSDK::Scripts::Dashboard {

// What a game may change about the play entry; a game registers one as a service, else DefaultConfig.
class IPlayHandlerConfiguration {
public:
    virtual ~IPlayHandlerConfiguration() = default;
    virtual bool UseAdTimeout() const = 0;
};

class PlayHandler : public General::SingleInstance<PlayHandler>, public PlayEntryEvents {
public:
    class DefaultConfig : public IPlayHandlerConfiguration {
    public:
        bool UseAdTimeout() const override { return true; }
    };

    static constexpr float kAdTimeoutDuration = 5.0f;

    // Editor fields.
    engine::Ref<engine::GameObject> PlayPopup;
    // The game scene stays loaded between games: interactiveButtons are made interactive again when a
    // level starts.
    bool gameSceneIsReused = false;
    std::vector<engine::Ref<engine::Button>> interactiveButtons;
    engine::Ref<platform::navigation::SceneLoader> Loader;
    std::vector<engine::Ref<engine::Button>> buttons = std::vector<engine::Ref<engine::Button>>(3);
    bool PostAdWatchFromDashboard = false;

    // The advert step's events (PostAdWatch, OnAdDismissed, ...) are PlayEntryEvents'.
    // The play-choice popup was closed.
    static inline engine::RunStatic<rt::Event<>> OnDismissPopup{engine::kPrepared,
                                                                &General::WithEmptyHandler};

    // An advert was shown and neither of its outcomes has arrived yet (shared by every play entry).
    static bool WaitingForAdCallback() { return _waitingForAdCallback; }

    void ShowAd();
    void PostAd();
    void OnAdWatchComplete();
    void OnAdNotWatched();
    void OnAdWatchTimedOut();
    // The popup's way to play: in a game scene the advert, on the dashboard the loader.
    void PrePlay();
    void OnWatchAdButtonPressed();
    void OnClosePopupButtonPressed();
    void ToggleButtons(bool active);
    void RestoreInteractiveButtons();

    // Whether the time-out routine runs (tests).
    bool IsTimingOutAd() const { return _adTimeoutCor.IsRunning(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    static engine::Routine StartRoutine(engine::Ref<PlayHandler> self);
    static engine::Routine AdNotWatchedTimer(engine::Ref<PlayHandler> self);

    engine::Ref<Integrations::Ad::AdMediator> _adMediator;
    engine::Ref<FirebaseScripts::FirebaseManager> _firebaseManager;
    IPlayHandlerConfiguration* _handlerConfig = nullptr;
    DefaultConfig _defaultConfig;
    engine::Coroutine _adTimeoutCor;
    static inline engine::RunStatic<bool> _waitingForAdCallback;
};

} // namespace VantorSDK::Scripts::Dashboard

RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::PlayHandler, "VantorSDK.Scripts.Dashboard.PlayHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::IPlayHandlerConfiguration, "VantorSDK.Scripts.Dashboard.IPlayHandlerConfiguration")
