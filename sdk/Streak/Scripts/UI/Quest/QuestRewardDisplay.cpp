/*
 * Keeps a reward icon's amount, context and tier effect, and makes the copies that travel to a
 * receptacle. Setup has to run before CloneAndPrepareToMove, because it stores the template
 * reference that copies are instantiated from. A change of context is announced by raising the one
 * event that belongs to it. Copies are not passed through Setup: the cloning method fills their
 * fields itself, then raises their events. The handle of the latest copy stays with the icon that
 * made it.
 */
#include "sdk/Streak/Scripts/UI/Quest/QuestRewardDisplay.h"

#include "SharedSDK/Scripts/Extensions/GameObjectExtensions.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/AssetLoading/AddressableHelper.h"
#include "sdk/Scripts/Extensions/AsyncOperationExtensions.h"
#include "sdk/Scripts/Helper/Formatting.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Streak/Scripts/UI/StreakRewardReceptacle.h"

#include <algorithm>

namespace VantorSDK::Streak::Scripts::UI {

using VantorSDK::Scripts::AssetLoading::AddressableHelper;
using VantorSDK::Scripts::Extensions::AsyncOperationExtensions;

void QuestRewardDisplay::Setup(const TemplateRef* ourTemplateRef, DisplayContext context, int rewardAmount) {
    if (!ourTemplateRef) throw rt::ArgumentNullException("ourTemplateRef");
    // Only the pointer is kept, so the reference must outlive this icon and the copies that
    // inherit it.
    _ourTemplateRef = ourTemplateRef;
    _context = context;
    SetRewardAmount(rewardAmount);
    // SetRewardAmount changes the text but not whether it is visible; that is decided here and,
    // for copies, in CloneAndPrepareToMove.
    if (rewardAmountText) rewardAmountText->gameObject()->SetActive(rewardAmount > 0);
    RaiseContextEvent();
}

void QuestRewardDisplay::SetRewardAmount(int amount) {
    if (rewardAmountText) rewardAmountText->SetText(VantorSDK::Scripts::Helper::Formatting::TruncateWithSuffix(amount));
}

void QuestRewardDisplay::SetContext(DisplayContext context) {
    _context = context;
    // Raised even if the context is the same as before, so listeners must cope with repeats.
    RaiseContextEvent();
}

void QuestRewardDisplay::RaiseContextEvent() {
    switch (_context) {
    case DisplayContext::Unclaimed: onCreatedAsUnclaimedQuestReward.Raise(); return;
    case DisplayContext::Claimed: onCreatedAsClaimedQuestReward.Raise(); return;
    case DisplayContext::Moving: onCreatedAsMovingReward.Raise(); return;
    }
    // Reached only with a value outside the enumeration, since each case returns.
    throw rt::ArgumentOutOfRangeException("Context", "not a display context");
}

QuestRewardDisplay* QuestRewardDisplay::CloneAndPrepareToMove(StreakRewardReceptacle* receptacle,
                                                              const Data::QuestCompleteResult& rewardContext,
                                                              int individualRewardAmount) {
    if (!receptacle) throw rt::ArgumentNullException("receptacle");
    // There is one handle, so the previous copy is released before the next is made. The pointer
    // returned here should not be used after another call or after this icon is destroyed.
    AsyncOperationExtensions::ReleaseInstantiatedAsset(_cloneHandle);
    _cloneHandle = AddressableHelper::InstantiateAsyncT<QuestRewardDisplay>(
        _ourTemplateRef, transform()->position(), transform()->rotation(), receptacle->transform());
    // Blocks until the instantiation is done; without it Result could be read before the copy
    // exists.
    _cloneHandle.WaitForCompletion();
    QuestRewardDisplay* copy = _cloneHandle.Result();
    if (!copy) throw rt::InvalidOperationException("the reward icon could not be copied");
    if (copy->sortingModifier) {
        // Searches upwards from the receptacle. If no canvas is found, the copy keeps the sorting
        // of its template.
        engine::Canvas* canvas = receptacle->gameObject()->GetComponentInParent<engine::Canvas>();
        if (canvas) copy->sortingModifier->OverrideSourceCanvas(canvas, true, 1, true);
    }
    // Puts the copy and its children on the receptacle's layer, so cameras that draw the
    // receptacle draw them too.
    SharedSDK::Scripts::Extensions::GameObjectExtensions::SetLayerRecursively(copy->gameObject(),
                                                                             receptacle->gameObject()->layer());
    copy->SetRewardAmount(individualRewardAmount);
    // Stricter than Setup: an amount of 1 is shown on a resting icon but hidden on a copy.
    if (copy->rewardAmountText) copy->rewardAmountText->gameObject()->SetActive(individualRewardAmount > 1);
    copy->_owningReceptacle = receptacle;
    copy->_ourTemplateRef = _ourTemplateRef;
    copy->_context = DisplayContext::Moving;
    if (copy->ownCanvas) copy->ownCanvas->gameObject()->SetName("Claimed Quest Reward");
    // The events come after the fields are set, so listeners see a finished copy: first the
    // context, then the claim, then the start of the collection.
    copy->RaiseContextEvent();
    copy->onClaimed.Raise(rewardContext);
    copy->onBeginCollection.Raise(receptacle);
    return copy;
}

void QuestRewardDisplay::EnableTierEffect(int tier) {
    // Without this return, last would be -1 and the clamp below would get an upper bound under its
    // lower one.
    if (activeTierEffects.empty()) return;
    const int last = static_cast<int>(activeTierEffects.size()) - 1;
    if (tier < 0 || tier > last) {
        VantorSDK::Scripts::Logging::ULog::LogError(rt::Format("Invalid tier {0} for {1}", tier, gameObject()->name()));
        // With three effects last is 2, so tier 5 becomes 2 and tier -1 becomes 0.
        tier = std::clamp(tier, 0, last);
    }
    for (int i = 0; i <= last; ++i)
        if (auto& effect = activeTierEffects[static_cast<std::size_t>(i)]) effect->SetActive(i == tier);
}

void QuestRewardDisplay::Kill() { engine::Object::Destroy(gameObject()); }

void QuestRewardDisplay::SetOverrideSortingOrder(bool value) {
    if (ownCanvas) ownCanvas->SetOverrideSorting(value);
}

void QuestRewardDisplay::OnDestroy() { AsyncOperationExtensions::ReleaseInstantiatedAsset(_cloneHandle); }

} // namespace VantorSDK::Streak::Scripts::UI
