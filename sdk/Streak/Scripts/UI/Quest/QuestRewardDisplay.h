#pragma once
// A quest reward's icon: its amount, what it shows (an open quest's reward, a claimed one's, a copy in
// flight) and, once claimed, the copies of itself that fly into the token jar. One template per reward
// type (the streak theme's); the loader that made an icon releases it, and an icon releases the last
// copy it made when it goes.
#include "SharedSDK/Scripts/UI/SortingModifier.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "platform/addressables/AsyncOperationHandle.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/AssetLoading/ComponentReference.h"
#include "sdk/Streak/Scripts/Data/StreakTypes.h"
#include "sdk/Streak/Scripts/UI/StreakRewardReceptacle.h"

#include <vector>

namespace VantorSDK::Streak::Scripts::UI {

class QuestRewardDisplay : public engine::Component {
public:
    using DisplayContext = Data::DisplayContext;
    using TemplateRef = VantorSDK::Scripts::AssetLoading::ComponentReference<QuestRewardDisplay>;

    // Editor-set.
    rt::Event<StreakRewardReceptacle*> onBeginCollection, onEndCollection, onRewardSequenceComplete;
    rt::Event<Data::QuestCompleteResult> onClaimed;
    rt::Event<> onCreatedAsUnclaimedQuestReward, onCreatedAsClaimedQuestReward, onCreatedAsMovingReward;
    engine::Ref<engine::Canvas> ownCanvas;
    engine::Ref<engine::TextLabel> rewardAmountText;
    engine::Ref<SharedSDK::Scripts::UI::SortingModifier> sortingModifier;
    std::vector<engine::Ref<engine::GameObject>> activeTierEffects;

    // The template the icon came from (ArgumentNullException "ourTemplateRef" without one), what it shows
    // and its amount (the text only above 0); raises the context's event.
    void Setup(const TemplateRef* ourTemplateRef, DisplayContext context, int rewardAmount);
    void SetRewardAmount(int amount);
    void SetContext(DisplayContext context);
    DisplayContext Context() const { return _context; }

    // A copy of this icon under the jar, at this icon's place, above the interface, that carries the
    // claim to the jar: made at once (a synchronous instantiation), its amount text only above 1.
    QuestRewardDisplay* CloneAndPrepareToMove(StreakRewardReceptacle* receptacle, const Data::QuestCompleteResult& rewardContext,
                                              int individualRewardAmount);
    void SetMoveComplete() { onEndCollection.Raise(_owningReceptacle.Get()); }
    void SetRewardSequenceComplete() { onRewardSequenceComplete.Raise(_owningReceptacle.Get()); }
    // Only the effect of the tier is active; a tier outside the list is clamped into it with an error.
    void EnableTierEffect(int tier);
    void Kill();
    void SetOverrideSortingOrder(bool value);

    void OnDestroy() override;

private:
    void RaiseContextEvent();

    DisplayContext _context = DisplayContext::Unclaimed;
    const TemplateRef* _ourTemplateRef = nullptr;
    platform::addressables::AsyncOperationHandle<QuestRewardDisplay*> _cloneHandle;
    engine::Ref<StreakRewardReceptacle> _owningReceptacle;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::QuestRewardDisplay, "VantorSDK.Streak.Scripts.UI.QuestRewardDisplay")
