/*
 * Shows one reward icon in a container, reusing it while the reward type stays the same and
 * replacing it otherwise. Both SetupAsync overloads lead to LoadAsync; the one without a template
 * looks it up in the theme first. LoadAsync stores the handle and type before it awaits the icon,
 * and OnDestroy releases whatever handle is stored.
 */
#include "sdk/Streak/Scripts/Loader/RewardLoader.h"

#include "SharedSDK/Scripts/Extensions/GameObjectExtensions.h"
#include "SharedSDK/Scripts/Extensions/TransformExtensions.h"
#include "engine/GameObject.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/AssetLoading/AddressableHelper.h"
#include "sdk/Scripts/Extensions/AsyncOperationExtensions.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"

namespace VantorSDK::Streak::Scripts::Loader {

using VantorSDK::Scripts::Extensions::AsyncOperationExtensions;

void RewardLoader::OnDestroy() {
    AsyncOperationExtensions::ReleaseInstantiatedAsset(_rewardItem);
    _rewardItem = {};
}

rt::Task<UI::QuestRewardDisplay*> RewardLoader::SetupAsync(DisplayContext context, RewardType rewardType, int rewardAmount) {
    // A missing theme comes back as a failed task, so callers meet it where they await, like the
    // other load failures.
    if (!theme) return rt::FromException<UI::QuestRewardDisplay*>(
        std::make_exception_ptr(rt::InvalidOperationException("the reward loader has no theme")));
    return SetupAsync(theme->GetQuestRewardTemplateRef(rewardType), context, rewardType, rewardAmount);
}

// The template reference is passed on as a raw pointer and used again after the load, so it must
// stay alive until the task ends.
rt::Task<UI::QuestRewardDisplay*> RewardLoader::SetupAsync(const UI::QuestRewardDisplay::TemplateRef* assetRef,
                                                           DisplayContext context, RewardType rewardType, int rewardAmount) {
    return LoadAsync(engine::Ref<RewardLoader>(this), assetRef, context, rewardType, rewardAmount);
}

// A plain task: a loader that went while loading must still release what arrives.
rt::Task<UI::QuestRewardDisplay*> RewardLoader::LoadAsync(engine::Ref<RewardLoader> self,
                                                         const UI::QuestRewardDisplay::TemplateRef* assetRef,
                                                         DisplayContext context, RewardType rewardType, int rewardAmount) {
    // Reuse depends on the reward type alone: changing the amount from 5 to 10 for the same type
    // only runs Setup again on the existing icon.
    if (UI::QuestRewardDisplay* loaded = self->RewardItem(); loaded && self->_loadedRewardType == rewardType) {
        loaded->Setup(assetRef, context, rewardAmount);
        co_return loaded;
    }
    AsyncOperationExtensions::ReleaseInstantiatedAsset(self->_rewardItem);
    rt::CancellationToken token = self->destroyCancellationToken();
    auto handle = VantorSDK::Scripts::AssetLoading::AddressableHelper::InstantiateAsyncT<UI::QuestRewardDisplay>(
        assetRef, self->questRewardContainer.Get(), false);
    self->_rewardItem = handle;
    self->_loadedRewardType = rewardType;
    auto arrival = handle.Task();
    // A failed load throws from here with its handle still in _rewardItem, where OnDestroy or a
    // later replacing load releases it.
    UI::QuestRewardDisplay* icon = co_await arrival;
    // Checked before self is used again, since the loader may have been destroyed during the
    // await.
    if (token.IsCancellationRequested()) {
        AsyncOperationExtensions::ReleaseInstantiatedAsset(handle);
        throw rt::TaskCanceledException();
    }
    if (!icon) throw rt::InvalidOperationException("the reward icon's template made no icon");
    if (self->disableSortingLayerOverride) icon->SetOverrideSortingOrder(false);
    icon->Setup(assetRef, context, rewardAmount);
    // Placeholders go only after the icon is set up, so a load that fails earlier leaves them in
    // place. The icon then takes the container's layer, whatever layer its template had.
    if (self->questRewardContainer) {
        SharedSDK::Scripts::Extensions::TransformExtensions::DestroyPlaceholderChildren(self->questRewardContainer.Get());
        SharedSDK::Scripts::Extensions::GameObjectExtensions::SetLayerRecursively(icon->gameObject(),
                                                                                 self->questRewardContainer->gameObject()->layer());
    }
    co_return icon;
}

} // namespace VantorSDK::Streak::Scripts::Loader
