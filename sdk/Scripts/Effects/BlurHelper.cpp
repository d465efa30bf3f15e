/*
 * Drives a blur material from three plain properties. A tween or a setter changes a property, and
 * Update copies it to the private material when it differs from the last value written. OnEnable
 * fills those last values from the material, so they have to mirror it for the comparison to work.
 * The tween is registered under the component itself, which is how a new blur or disabling the
 * component ends a running one.
 */
#include "sdk/Scripts/Effects/BlurHelper.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/tweening/Tweens.h"
#include "runtime/Exceptions.h"

#include <algorithm>

namespace VantorSDK::Scripts::Effects {

namespace {
// The engine's colour inequality: a squared RGBA distance of at least 9.99999944e-11.
bool Differs(engine::Color a, engine::Color b) {
    // Alpha counts like the other channels. A gap of 0.00002 in one channel squares to 4e-10 and
    // differs; a gap of 0.000005 squares to 2.5e-11 and does not.
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da >= 9.99999944e-11f;
}
} // namespace

engine::Material* BlurHelper::RuntimeMaterial() {
    if (!_runtimeMaterial && blurMaterial) {
        _runtimeMaterial = engine::Material::Create(blurMaterial.Get());
        if (targetRenderer)
            targetRenderer->SetMaterial(_runtimeMaterial.Get());
        else
            engine::Console::LogError("BlurHelper: targetRenderer is null! couldn't set material", this);
    }
    return _runtimeMaterial.Get();
}

void BlurHelper::OnEnable() {
    auto* material = RuntimeMaterial();
    if (!material) return;
    _lastDistortion = material->GetFloat(kDistortionProperty);
    _lastSize = material->GetFloat(kSizeProperty);
    _lastColor = material->GetColor(kColorProperty);
}

void BlurHelper::Update() {
    auto* material = RuntimeMaterial();
    if (!material) return;
    if (_distortionAmount != _lastDistortion) {
        material->SetFloat(kDistortionProperty, _distortionAmount);
        _lastDistortion = _distortionAmount;
    }
    if (_distortionSize != _lastSize) {
        material->SetFloat(kSizeProperty, _distortionSize);
        _lastSize = _distortionSize;
    }
    if (Differs(_distortionColor, _lastColor)) {
        material->SetColor(kColorProperty, _distortionColor);
        _lastColor = _distortionColor;
    }
}

void BlurHelper::Blur(float distortionAmount, float duration, engine::Ease ease, std::function<void()> onComplete) {
    // Goes before the checks below, so an earlier tween cannot keep moving the amount after this
    // call sets a new goal.
    engine::Tweens::Kill(this);
    auto* material = RuntimeMaterial();
    if (!material) throw rt::InvalidOperationException("RuntimeMaterial is null!");
    if (!gameObject()->activeInHierarchy()) {
        _distortionAmount = distortionAmount;
        if (onComplete) onComplete();
        return;
    }
    // The tween's callbacks hold this reference and test it, since they run in later frames when
    // the component may be gone.
    engine::Ref<BlurHelper> self(this);
    engine::Tweens::To([self] { return self ? self->_distortionAmount : 0.0f; },
                       [self](float v) {
                           if (self) self->_distortionAmount = v;
                       },
                       distortionAmount, std::max(duration, 0.0f))
        .SetEase(ease)
        .SetId(this)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) onComplete();
        });
    // The last-written value stays: the next frame writes the tweened value over it anyway.
    if (engine::Mathf::Approximately(duration, 0.0f)) material->SetFloat(kDistortionProperty, distortionAmount);
}

void BlurHelper::OnDisable() { engine::Tweens::Kill(this); }

void BlurHelper::OnDestroy() {
    // The copy belongs to this component and goes with it; blurMaterial is shared and left alone.
    if (_runtimeMaterial) engine::Object::Destroy(_runtimeMaterial.Get());
}

} // namespace VantorSDK::Scripts::Effects
