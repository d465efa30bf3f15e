/*
 * Plays the coin animation for a redeemed gift on a copy of the dashboard's points display, while
 * the real display is hidden. SetComplete stores the values and triggers the animator, whose named
 * hooks then build the coin stream, start it and finish it. The first coin particle to die starts
 * the count-up. The finish fades things out and ends in CloseAndDestroy, which reports whether the
 * stream was played. The duration settled along the way is shared by emitters, sweep and count-up.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/RedeemVantorPointGiftWindow.h"

#include "engine/GameObject.h"
#include "engine/rendering/Shader.h"
#include "engine/tweening/Tweens.h"
#include "sdk/Scripts/Dashboard/DashboardDisplays.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/General/GameSdk.h"
#include "sdk/Scripts/Helper/Components/DashboardReferences.h"
#include "sdk/Scripts/Helper/Formatting.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/UI/ScaleOnEventEffect.h"
#include "sdk/Scripts/UI/SoundEffects.h"

#include <cmath>

namespace VantorSDK::Scripts::Popups {

namespace {

Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<RedeemVantorPointGiftWindow>(); }

// Applies the layer to the object and then to its descendants, depth first, since children do not
// take it over from their parent.
void SetLayerRecursively(engine::GameObject* go, int layer) {
    go->SetLayer(layer);
    for (auto* child : go->transform()->children()) SetLayerRecursively(child->gameObject(), layer);
}

// A user data manager that was never created counts as signed out.
bool SignedIn() {
    auto* users = Data::UserDataManager::IsCreated() ? Data::UserDataManager::Instance() : nullptr;
    return users && users->IsSignedIn();
}

// A missing clip or sound service just means silence.
void PlayThroughSoundService(engine::AudioClip* clip) {
    if (!clip) return;
    if (auto* sounds = UI::SoundEffects::Instance()) sounds->PlaySound(clip);
}

} // namespace

// These strings are the keys the animation reaches the methods by, so renaming one here means
// renaming it in the clip too.
void RedeemVantorPointGiftWindow::Awake() {
    _playedStreamFlag = false;
    RegisterAnimationEvent("SetUpCoinStreamAnimationEvent", [this] { SetUpCoinStreamAnimationEvent(); });
    RegisterAnimationEvent("PlayStreamAnimation", [this] { PlayStreamAnimation(); });
    RegisterAnimationEvent("CoinStreamFinishedCallback", [this] { CoinStreamFinishedCallback(); });
}

// Takes over the camera's whole position, z included. Without the SDK or its camera the window
// stays where it was placed.
void RedeemVantorPointGiftWindow::Start() {
    if (!matchSdkCameraPosition || !General::GameSdk::IsCreated()) return;
    if (auto* camera = General::GameSdk::Instance()->Camera()) transform()->SetPosition(camera->transform()->position());
}

Dashboard::VantorPointsDashboardDisplay* RedeemVantorPointGiftWindow::DisplayCopy() const { return _dashboardDisplay.Get(); }

void RedeemVantorPointGiftWindow::SetRealDisplayVisible(bool visible) {
    auto* references = Helper::Components::DashboardReferences::Instance();
    if (references && references->VantorPointsDisplay) references->VantorPointsDisplay->SetActive(visible);
}

// The value is remembered even when there is no display copy to draw it.
void RedeemVantorPointGiftWindow::ShowPoints(std::int32_t points) {
    _shownPoints = points;
    if (_dashboardDisplay) _dashboardDisplay->SetPoints(points);
}

void RedeemVantorPointGiftWindow::SetComplete(std::optional<std::int32_t> previousPoints,
                                              std::optional<std::int32_t> newPoints, std::optional<float> duration) {
    _previousPoints = previousPoints;
    _newPoints = newPoints;
    _shownPoints = previousPoints.value_or(0);
    // Both totals are needed for a difference: 100 and 350 show "+" and the formatted 250. With
    // either one missing the texts ask for a log-in instead.
    const bool known = previousPoints && newPoints;
    const std::string amount =
        known ? "+" + Helper::Formatting::FormatVantorPoints(*newPoints - *previousPoints)
              : kLOG_IN_TO_SEE;
    for (const auto& text : redeemedPointAmountText)
        if (text) text->SetText(amount);
    _duration = duration.value_or(defaultCoinStreamDuration);
    _complete = true;
    if (animator) {
        // The clip is made for the default stream; a longer or shorter stream paces the whole clip, so its
        // hooks keep their order and the count-up ends before the finish.
        const float streamSeconds = _duration > 0 ? _duration : defaultCoinStreamDuration;
        // If the default were 2 seconds, a 4-second stream would give 2 / 4 = 0.5, half speed. A
        // duration of zero or less is replaced by the default, which gives speed 1. The speed is
        // set before the trigger so the clip starts at the right pace.
        if (streamSeconds > 0) animator->SetSpeed(defaultCoinStreamDuration / streamSeconds);
        animator->SetTrigger(kActivated);
    }
    // Hidden so that only the copy is seen; it returns when the copy has faded out, or on
    // destruction after a played stream.
    SetRealDisplayVisible(false);
}

void RedeemVantorPointGiftWindow::SetUpCoinStreamAnimationEvent() {
    if (!SignedIn()) {
        Log().LogWarning("user isn't signed in, so no fancy coin animation for them");
        // The stream has not been played at this point, so listeners are told false.
        CloseAndDestroy();
        return;
    }
    // The display copy, faded in on the window's canvas layer.
    if (engine::GameObject* copy = engine::Object::Instantiate(dashboardDisplayTemplate, dashboardDisplayContainer.Get()))
        _dashboardDisplay = copy->GetComponent<Dashboard::VantorPointsDashboardDisplay>();
    if (_dashboardDisplay) {
        if (canvas) SetLayerRecursively(_dashboardDisplay->gameObject(), canvas->gameObject()->layer());
        // The copy's own coin is hidden because the target coin is laid over its place below.
        _dashboardDisplay->SetCoinVisible(false);
        engine::Ref<Effects::ScaleOnEventEffect> effect = scalingEffect;
        // The scaling effect may start only once the copy is fully visible; it is switched off
        // further down until then. The local reference lets the callback find out that the effect
        // is gone.
        _dashboardDisplay->Fade(0, 1, vantorPointsAppearSpeed, [effect] {
            if (effect) effect->SetEnabled(true);
        });
        ShowPoints(_previousPoints.value_or(0));
    }
    // The target coin takes the place of the copy's coin.
    if (targetCoin && _dashboardDisplay && _dashboardDisplay->VantorCoin) {
        engine::RectTransform* coin = _dashboardDisplay->VantorCoin.Get();
        targetCoin->SetPosition(coin->position());
        targetCoin->SetPivot({0.5f, 0.5f});
        // With both anchors at one point, the size delta is the actual size, so copying the coin's
        // width and height makes the two match.
        targetCoin->SetAnchorMin({0.5f, 0.5f});
        targetCoin->SetAnchorMax({0.5f, 0.5f});
        targetCoin->SetSizeDelta({coin->rect().width, coin->rect().height});
        // Passing true keeps the world position just set. Being the last sibling then draws the
        // coin above the rest of the copy.
        targetCoin->SetParent(_dashboardDisplay->transform(), true);
        targetCoin->SetAsLastSibling();
        if (targetMarker) {
            const engine::Vector3 at = coin->position();
            // Only x and y follow the coin; the marker keeps its own depth, as the stream does
            // below.
            targetMarker->SetPosition({at.x, at.y, targetMarker->position().z});
        }
    }
    if (scalingEffect) scalingEffect->SetEnabled(false);
    if (targetCoin) targetCoin->gameObject()->SetActive(true);
    // The stream's emitters run for the stream's length.
    if (_duration <= 0) _duration = defaultCoinStreamDuration;
    for (const auto& emitter : coinStreamParticleSystems) {
        if (!emitter) continue;
        // An emitter's duration runs in simulation time: at speed 2, a 3-second stream needs 6 to
        // last 3 real seconds.
        emitter->main.duration = _duration * emitter->main.simulationSpeed;
        emitter->main.loop = false;
    }
    // The sweep: from the start location across to the end location's x, turning a quarter about z.
    if (!coinStream || !coinStreamStartLocation || !coinStreamEndLocation) return;
    const engine::Vector3 start = coinStreamStartLocation->position();
    coinStream->SetPosition({start.x, start.y, coinStream->position().z});
    // Slightly shorter than the stream: 4 seconds give a 3.8-second sweep, so it arrives before
    // the emitters end.
    const float sweep = 0.95f * _duration;
    engine::Ref<engine::Transform> stream = coinStream;
    const engine::Quaternion from = coinStream->localRotation();
    const engine::Quaternion to = from * engine::Quaternion::AngleAxis(90, {0, 0, 1});
    _coinStreamSpraySequence = engine::Tweens::Sequence();
    _coinStreamSpraySequence->Append(
        engine::Tweens::MoveX(coinStream.Get(), coinStreamEndLocation->position().x, sweep).SetEase(engine::Ease::InQuad));
    // Joined, so the turn runs alongside the move with the same length and easing. It tweens a
    // plain 0 to 1 and interpolates between the two stored rotations.
    _coinStreamSpraySequence->Join(
        engine::Tweens::To(
            [] { return 0.0f; },
            [stream, from, to](float t) {
                if (stream) stream->SetLocalRotation(engine::Quaternion::Slerp(from, to, t));
            },
            1.0f, sweep)
            .SetEase(engine::Ease::InQuad));
    _coinStreamSpraySequence->SetUpdate(true);
}

void RedeemVantorPointGiftWindow::PlayStreamAnimation() {
    if (_coinStreamSpraySequence) _coinStreamSpraySequence->Play();
}

void RedeemVantorPointGiftWindow::OnParticleKilledCallback() {
    // Called for particle after particle, but only the first starts the count. The flag is set
    // before the totals are checked, so unknown totals are not looked at again either.
    if (_startedCountingFlag) return;
    _startedCountingFlag = true;
    if (!_previousPoints || !_newPoints) return;
    const std::int32_t first = *_previousPoints;
    const std::int32_t last = *_newPoints;
    engine::Ref<RedeemVantorPointGiftWindow> self(this);
    // OnDestroy does not kill this tween, so its callbacks check that the window still exists.
    // Under the quadratic easing, half the time means a quarter of the way: from 100 to 500 it
    // shows 200.
    engine::Tweens::To(
        [] { return 0.0f; },
        [self, first, last](float progress) {
            if (self) self->ShowPoints(CountedPoints(first, last, progress));
        },
        1.0f, _duration)
        .SetEase(engine::Ease::InQuad)
        .SetUpdate(true)
        .OnComplete([self, last] {
            // Sets the exact total at the end, whatever the last step was rounded to.
            if (self) self->ShowPoints(last);
        });
}

std::int32_t RedeemVantorPointGiftWindow::CountedPoints(std::int32_t previous, std::int32_t next, float progress) {
    // Worked out in double, so the difference cannot overflow and large totals keep their units.
    // From 100 to 105 at 0.5 the value is 102.5, which rounds to 102.
    const double value = previous + (static_cast<double>(next) - previous) * progress;
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<std::int32_t>(std::nearbyint(value));
}

void RedeemVantorPointGiftWindow::CoinStreamFinishedCallback() {
    // Set first, because both the report to listeners and the restoring of the real display in
    // OnDestroy depend on it.
    _playedStreamFlag = true;
    if (blurGraphic && blurMaterial) {
        // The tweens below change the material, so they work on a private copy and leave the
        // shared one as it is. The window owns the copy and destroys it in OnDestroy.
        _blurCopy = engine::Material::Create(blurMaterial.Get());
        blurGraphic->SetMaterial(_blurCopy.Get());
    }
    if (scalingEffect) scalingEffect->SetEnabled(false);
    if (_dashboardDisplay) _dashboardDisplay->Fade(1, 0, vantorPointsAppearSpeed, [] { SetRealDisplayVisible(true); });
    engine::Ref<RedeemVantorPointGiftWindow> self(this);
    _closingSequence = engine::Tweens::Sequence();
    if (_blurCopy) {
        // Each inserted tween starts at fadeInDuration and lasts as long again: with 0.5 seconds,
        // from 0.5 to 1.0.
        _closingSequence->Insert(fadeInDuration, engine::Tweens::Color(_blurCopy.Get(), engine::Color::white(),
                                                                       engine::Shader::PropertyToID(kColor), fadeInDuration));
        _closingSequence->Insert(fadeInDuration,
                                 engine::Tweens::To(
                                     [self] { return self && self->_blurCopy ? static_cast<float>(self->_blurCopy->GetInt(kSize)) : 0.0f; },
                                     [self](float size) {
                                         // The size is a whole number on the material, so the
                                         // tweened value is cut off on each step: 3.7 is stored as
                                         // 3.
                                         if (self && self->_blurCopy) self->_blurCopy->SetInt(kSize, static_cast<int>(size));
                                     },
                                     0.0f, fadeInDuration));
    }
    if (targetCoin) _closingSequence->Insert(fadeInDuration, engine::Tweens::Scale(targetCoin.Get(), 0.0f, fadeInDuration));
    else _closingSequence->AppendInterval(2 * fadeInDuration);
    _closingSequence->SetUpdate(true);
    _closingSequence->OnComplete([self] {
        if (self) self->CloseAndDestroy();
    });
    _closingSequence->Play();
    for (const auto& sparkle : targetCoinParticleSystems)
        if (sparkle) sparkle->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
    PlayThroughSoundService(finishedClip.Get());
}

void RedeemVantorPointGiftWindow::PlayClipAnimationEvent(engine::AudioClip* clip) { PlayThroughSoundService(clip); }

void RedeemVantorPointGiftWindow::CloseAndDestroy() {
    if (_closed) return;
    // Set before the event is raised, so a listener that closes the window again returns at once
    // and the event is raised a single time.
    _closed = true;
    onWindowClosed.Raise(_playedStreamFlag);
    engine::Object::Destroy(gameObject());
}

void RedeemVantorPointGiftWindow::OnDestroy() {
    // Killed so that no step or completion of either sequence runs against a destroyed window.
    if (_coinStreamSpraySequence) _coinStreamSpraySequence->Kill();
    if (_closingSequence) _closingSequence->Kill();
    // The copy goes with the window, its fade too: a played stream gives the real display back here.
    if (_playedStreamFlag) SetRealDisplayVisible(true);
    if (_blurCopy) engine::Object::Destroy(_blurCopy.Get());
}

} // namespace VantorSDK::Scripts::Popups
