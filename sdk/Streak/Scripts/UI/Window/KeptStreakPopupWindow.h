#pragma once
// The short pop-up over the streak window for a kept-streak reward. The spawner remembers the claimed
// quest's result (an editor event hands it over) and, once that reward reached the jar, opens the pop-up
// stretched over the window above the jar; the pop-up's own animation dissolves it and, at the end of
// its fade-out, plays the jar's "Maxed" for a maxed kept streak and destroys the pop-up. Main thread only.
#include "SharedSDK/Scripts/MaterialEffects/Kind/FloatTweenForImage.h"
#include "SharedSDK/Scripts/UI/SortingModifier.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Streak/Scripts/Data/StreakTypes.h"

#include <optional>
#include <string>

namespace VantorSDK::Streak::Scripts::UI {

class StreakRewardReceptacle;
class StreakWindow;

class KeptStreakPopupWindow : public engine::Component {
public:
    // Editor-set.
    engine::Ref<SharedSDK::Scripts::UI::SortingModifier> sortingModifier;
    engine::Ref<SharedSDK::Scripts::MaterialEffects::Kind::FloatTweenForImage> dissolveEffect;
    rt::Event<StreakRewardReceptacle*> onWindowAppeared, onWindowDisappeared;

    void Setup(StreakWindow* window, StreakRewardReceptacle* receptacle, const Data::QuestCompleteResult& rewardContext);
    // Animation events.
    void BeginDissolve();
    void FadeOutFinished();

private:
    engine::Ref<StreakRewardReceptacle> _owningReceptacle;
    Data::QuestCompleteResult _rewardContext;
};

class KeptStreakWindowSpawner : public engine::Component {
public:
    // Editor-set: the pop-up's template.
    std::string keptStreakWindowTemplate;

    void SetRewardContext(const Data::QuestCompleteResult& result) { _keptStreakRewardContext = result; }
    // Opens the pop-up over the streak window above the jar; without a remembered result, a window or a
    // canvas it only logs its error.
    KeptStreakPopupWindow* Spawn(StreakRewardReceptacle* rewardReceptacle);

private:
    std::optional<Data::QuestCompleteResult> _keptStreakRewardContext;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::KeptStreakPopupWindow, "VantorSDK.Streak.Scripts.UI.KeptStreakPopupWindow")
RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::KeptStreakWindowSpawner, "VantorSDK.Streak.Scripts.UI.KeptStreakWindowSpawner")
