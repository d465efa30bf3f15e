#pragma once
// How the play entry's advert step ended, as its static events (PlayHandler derives from this, so
// readers write PlayHandler::PostAdWatch and so on). Declared beside the adverts, below the dashboard,
// so that the advert mediator and the skip handler listen without reaching the play entry itself.
// Each run's events start with one empty handler.
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "sdk/Scripts/General/EmptyHandler.h"

namespace VantorSDK::Scripts::Dashboard {

struct PlayEntryEvents {
    // The advert step ended so that play goes on (watched, timed out, not shown, failed).
    static inline engine::RunStatic<rt::Event<>> PostAdWatch{engine::kPrepared, &General::WithEmptyHandler};
    // The player left the advert unfinished; the game was paused first.
    static inline engine::RunStatic<rt::Event<>> OnAdDismissed{engine::kPrepared, &General::WithEmptyHandler};
    // No advert callback came in time.
    static inline engine::RunStatic<rt::Event<>> OnAdCallbacksTimedOut{engine::kPrepared,
                                                                       &General::WithEmptyHandler};
    // The play-choice popup was closed.
    static inline engine::RunStatic<rt::Event<>> OnDismissPopup{engine::kPrepared,
                                                                &General::WithEmptyHandler};
};

} // namespace VantorSDK::Scripts::Dashboard
