/*
 * Registers two animation events at wake and passes them on to the loading view and the canvas
 * group, skipping a reference that is not set.
 */
#include "sdk/Scripts/Loading/AnimationUnload.h"

#include "engine/AnimationEvent.h"

namespace VantorSDK::Scripts::Loading {

void AnimationUnload::UnloadLoadingScreen() {
    if (Loading) Loading->Hide(false);
}

void AnimationUnload::SetRaycastBlocking(bool blockRaycasts) {
    if (_canvasGroup) _canvasGroup->blocksRaycasts = blockRaycasts;
}

void AnimationUnload::Awake() {
    RegisterAnimationEvent("UnloadLoadingScreen", [this] { UnloadLoadingScreen(); });
    // The flag travels as the event's integer: 0 stops the blocking, any other value turns it on.
    RegisterAnimationEvent("SetRaycastBlocking",
                           [this](const engine::AnimationEvent& e) { SetRaycastBlocking(e.intParameter != 0); });
}

} // namespace VantorSDK::Scripts::Loading
