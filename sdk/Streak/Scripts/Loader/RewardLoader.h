#pragma once
// Loads the icon of one quest reward type into its container from the theme, and reuses it while the
// type stays the same (only its amount and what it shows change). The loader releases its icon when it
// goes, and a load it outlived releases what arrives. Main thread only.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "platform/addressables/AsyncOperationHandle.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Streak/Scripts/Data/StreakTypes.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestRewardDisplay.h"

namespace VantorSDK::Streak::Scripts::Data {
class StreakTheme;
}

namespace VantorSDK::Streak::Scripts::Loader {

class RewardLoader : public engine::Component {
public:
    using DisplayContext = Data::DisplayContext;
    using RewardType = Data::RewardType;

    // Editor-set.
    bool disableSortingLayerOverride = false;
    engine::Ref<engine::Transform> questRewardContainer;
    engine::Ref<Data::StreakTheme> theme;

    // The icon of the theme's template for the reward type.
    rt::Task<UI::QuestRewardDisplay*> SetupAsync(DisplayContext context, RewardType rewardType, int rewardAmount);
    // The same with an explicit template. Fails with a cancellation once the loader is gone.
    rt::Task<UI::QuestRewardDisplay*> SetupAsync(const UI::QuestRewardDisplay::TemplateRef* assetRef, DisplayContext context,
                                                 RewardType rewardType, int rewardAmount);
    UI::QuestRewardDisplay* RewardItem() const { return _rewardItem.IsValid() ? _rewardItem.Result() : nullptr; }

    void OnDestroy() override;

private:
    static rt::Task<UI::QuestRewardDisplay*> LoadAsync(engine::Ref<RewardLoader> self,
                                                      const UI::QuestRewardDisplay::TemplateRef* assetRef,
                                                      DisplayContext context, RewardType rewardType, int rewardAmount);

    platform::addressables::AsyncOperationHandle<UI::QuestRewardDisplay*> _rewardItem;
    RewardType _loadedRewardType = RewardType::PlayerPoints;
};

} // namespace VantorSDK::Streak::Scripts::Loader

RT_TYPE_NAME(VantorSDK::Streak::Scripts::Loader::RewardLoader, "VantorSDK.Streak.Scripts.Loader.RewardLoader")
