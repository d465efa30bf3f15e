#pragma once
// The window that celebrates points a gift or a streak-points claim added: it shows the amount, sends a
// stream of coins into a copy of the dashboard's points display and counts that copy up to the new
// balance, then fades out and destroys itself. Its clip (trigger "Activated", fired by SetComplete)
// calls the hooks in the order set-up, sweep, first coin at the target, finish; the clip's pace follows
// the stream's duration (see SetComplete). Main thread only.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/audio/AudioClip.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/rendering/Material.h"
#include "engine/tweening/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace VantorSDK::Scripts::Effects {
class ScaleOnEventEffect;
}
namespace VantorSDK::Scripts::Dashboard {
class VantorPointsDashboardDisplay;
}

namespace VantorSDK::Scripts::Popups {

class RedeemVantorPointGiftWindow : public engine::Component {
public:
    static constexpr const char* kLOG_IN_TO_SEE = "Log in to see!";
    static constexpr const char* kActivated = "Activated";
    static constexpr const char* kSize = "_Size";
    static constexpr const char* kColor = "_Color";

    // --- editor fields ---
    // Raised on close with whether the coin stream played to its end.
    rt::Event<bool> onWindowClosed;
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::TextLabel>> redeemedPointAmountText;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Transform> targetMarker;
    engine::Ref<engine::RectTransform> targetCoin;
    engine::Ref<engine::RectTransform> dashboardDisplayContainer;
    engine::Ref<Effects::ScaleOnEventEffect> scalingEffect;
    engine::Ref<engine::Graphic> blurGraphic;
    engine::Ref<engine::Transform> coinStream;
    engine::Ref<engine::RectTransform> coinStreamStartLocation, coinStreamEndLocation;
    std::vector<engine::Ref<engine::ParticleSystem>> targetCoinParticleSystems, coinStreamParticleSystems;
    float defaultCoinStreamDuration = 2.0f;
    float fadeInDuration = 0.25f;
    float vantorPointsAppearSpeed = 0.45f;
    bool matchSdkCameraPosition = false;
    engine::Ref<engine::AudioClip> finishedClip;
    engine::Ref<engine::Material> blurMaterial;
    engine::Prefab dashboardDisplayTemplate;

    // The balances before and after and the stream's length (the default when none is given). The amount
    // texts show "+" and the difference, or "Log in to see!" when either balance is unknown; the clip
    // starts, paced so that its stream part lasts the duration, and the real points display is hidden.
    void SetComplete(std::optional<std::int32_t> previousPoints, std::optional<std::int32_t> newPoints,
                     std::optional<float> duration);
    // Raises onWindowClosed with whether the stream played, then destroys the window (once).
    void CloseAndDestroy();

    // --- hooks of the clip and the scene ---
    void SetUpCoinStreamAnimationEvent();
    void PlayStreamAnimation();
    void CoinStreamFinishedCallback();
    void PlayClipAnimationEvent(engine::AudioClip* clip);
    void OnParticleKilledCallback();

    // --- what the window shows ---
    bool IsComplete() const { return _complete; }
    std::optional<std::int32_t> PreviousPoints() const { return _previousPoints; }
    std::optional<std::int32_t> NewPoints() const { return _newPoints; }
    float Duration() const { return _duration; }
    bool PlayedStream() const { return _playedStreamFlag; }
    // The display copy; null before the set-up.
    Dashboard::VantorPointsDashboardDisplay* DisplayCopy() const;
    // The balance the display copy shows now (the previous one before the count starts).
    std::int32_t ShownPoints() const { return _shownPoints; }
    const std::shared_ptr<engine::Sequence>& CoinStreamSpraySequence() const { return _coinStreamSpraySequence; }
    // One step of the count: previous + (new - previous) x progress, rounded to the nearest, halves to even.
    static std::int32_t CountedPoints(std::int32_t previous, std::int32_t next, float progress);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowPoints(std::int32_t points);
    static void SetRealDisplayVisible(bool visible);

    std::shared_ptr<engine::Sequence> _coinStreamSpraySequence;
    std::shared_ptr<engine::Sequence> _closingSequence;
    bool _startedCountingFlag = false;
    engine::Ref<Dashboard::VantorPointsDashboardDisplay> _dashboardDisplay;
    std::optional<std::int32_t> _previousPoints, _newPoints;
    float _duration = 0;
    bool _playedStreamFlag = false;
    bool _complete = false;
    bool _closed = false;
    std::int32_t _shownPoints = 0;
    engine::Ref<engine::Material> _blurCopy;
};

} // namespace VantorSDK::Scripts::Popups

RT_TYPE_NAME(VantorSDK::Scripts::Popups::RedeemVantorPointGiftWindow, "VantorSDK.Scripts.Popups.RedeemVantorPointGiftWindow")
