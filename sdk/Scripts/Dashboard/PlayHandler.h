#pragma once
// The play entry, as far as the scene flow needs it so far: before a game it asks the advert service
// for an advert and tells the rest of the system through its static events how the advert step ended.
// A per-scene single instance; the dashboard's one starts the scene change through its loader.
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "platform/navigation/SceneLoader.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/General/SingleInstance.h"

namespace VantorSDK::Scripts::Dashboard {

class PlayHandler : public General::SingleInstance<PlayHandler> {
public:
    // Editor fields.
    engine::Ref<platform::navigation::SceneLoader> Loader;
    bool PostAdWatchFromDashboard = false;

    // Each run's events start with one empty handler.
    // The advert step ended so that play goes on (watched, not shown).
    static inline engine::RunStatic<rt::Event<>> PostAdWatch{engine::kPrepared, &General::WithEmptyHandler};
    // The player left the advert unfinished; the game was paused first.
    static inline engine::RunStatic<rt::Event<>> OnAdDismissed{engine::kPrepared, &General::WithEmptyHandler};
    // No advert callback came in time.
    static inline engine::RunStatic<rt::Event<>> OnAdCallbacksTimedOut{engine::kPrepared,
                                                                       &General::WithEmptyHandler};
    // The play-choice popup was closed.
    static inline engine::RunStatic<rt::Event<>> OnDismissPopup{engine::kPrepared,
                                                                &General::WithEmptyHandler};

    // An advert was shown and neither of its outcomes has arrived yet.
    static bool WaitingForAdCallback() { return _waitingForAdCallback; }

    void ShowAd();
    void PostAd();
    void OnAdWatchComplete();
    void OnAdNotWatched();
    // The popup's way to play: in a game scene the advert, on the dashboard the loader.
    void PrePlay();

    void Awake() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    static inline engine::RunStatic<bool> _waitingForAdCallback;
};

} // namespace VantorSDK::Scripts::Dashboard

RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::PlayHandler, "VantorSDK.Scripts.Dashboard.PlayHandler")
