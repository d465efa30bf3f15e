/*
 * Shows the slot through a coroutine that looks at the service frame by frame, and hides it by
 * stopping that coroutine first, so a late wait cannot reopen it.
 */
#include "sdk/Scripts/CrossPromotion/CrossPromotionContainer.h"

#include "sdk/Scripts/CrossPromotion/CrossPromotionCheck.h"

namespace VantorSDK::Scripts::CrossPromotion {

void CrossPromotionContainer::Awake() {
    _crossPromotionCheck = CrossPromotionCheck::Instance();
    if (container) container->SetActive(false);
}

void CrossPromotionContainer::Show(bool active) {
    if (!active) {
        _waitingToShow = false;
        if (_wait) StopCoroutine(*_wait);
        _wait.reset();
        if (container) container->SetActive(false);
        return;
    }
    // The flag stays true after the wait has ended, so repeated Show(true) calls start nothing
    // until Show(false) clears it.
    if (_waitingToShow) return;
    _waitingToShow = true;
    _wait = StartCoroutine(WaitForVideos(engine::Ref<CrossPromotionContainer>(this)));
}

engine::Routine CrossPromotionContainer::WaitForVideos(engine::Ref<CrossPromotionContainer> self) {
    engine::Ref<CrossPromotionCheck> list = self->_crossPromotionCheck;
    while (!list || !list->VideosReady() || list->VideoList().empty()) co_yield nullptr;
    if (self->container) self->container->SetActive(true);
}

} // namespace VantorSDK::Scripts::CrossPromotion
