#pragma once
// The badge of one streak tier: its token requirement and, when the badge shows it, the tier's bonus as a
// whole percentage. Its animation reads the boolean "Active" (highlighted) and the triggers
// "InstantActive" and "Flash"; a badge switched off keeps its highlight and shows it again when enabled.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/Decimal.h"

namespace VantorSDK::Streak::Scripts::UI {

class BadgeDisplay : public engine::Component {
public:
    static constexpr const char* kActive = "Active";
    static constexpr const char* kInstantActive = "InstantActive";
    static constexpr const char* kFlash = "Flash";

    // Editor-set.
    rt::Event<> onClicked;
    bool showRewardPercentage = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::TextLabel> requiredTokensText;
    engine::Ref<engine::TextLabel> rewardPercentageText; // optional
    engine::Ref<engine::TextLabel> percentageText;       // optional

    void Setup(bool isHighlighted, const VantorSDK::Scripts::Data::Model::Decimal& rewardPercentage,
               bool showRequiredTokens, int requiredTokens);
    void SetHighlighted(bool isActive, bool transitionInstantly);
    void Flash();
    void SetRequiredTokens(int requiredTokens);
    void SetShowRequiredTokens(bool show);
    bool IsHighlighted() const { return _isHighlighted; }
    void SetIsHighlighted(bool value) { _isHighlighted = value; }
    // A tap on the badge.
    void OnClick() { onClicked.Raise(); }

    // The bonus as the badge shows it: the percentage in single precision, halves to even (0.125 is 12).
    static int WholePercentage(const VantorSDK::Scripts::Data::Model::Decimal& rewardPercentage);

    void OnEnable() override;

private:
    bool _isHighlighted = false;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::BadgeDisplay, "VantorSDK.Streak.Scripts.UI.BadgeDisplay")
