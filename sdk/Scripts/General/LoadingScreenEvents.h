#pragma once
// The loading scene's static events (LoadingHandler derives from this, so readers write
// LoadingHandler::OnLoadingScreenTransitionOut). Declared here, below the loading scene's folder, so that
// the message center's popups, which wait for the clouds to move out, listen without reaching the
// loading scene itself.
//
// Each run's events start with one empty handler.
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "sdk/Scripts/General/EmptyHandler.h"

namespace VantorSDK::Scripts::Loading {

struct LoadingScreenEvents {
    // Raised with "first load" when the clouds start to move out.
    static inline engine::RunStatic<rt::Event<bool>> OnLoadingScreenTransitionOut{engine::kPrepared,
                                                                                  &General::WithEmptyHandler};
};

} // namespace VantorSDK::Scripts::Loading
