/*
 * Animates a material property through a sequence that is built at the first switch-on and
 * restarted at later ones. Awake resolves the property name, TurnEffectOn builds or restarts the
 * sequence, and with an initial delay a coroutine leads to AfterDelay, which starts the playback.
 * Subclasses supply the tween and the access to the property, while the base class supplies
 * RenderMaterial. _tweenSequence, _initialValue and _delayCor carry the state from one switch to
 * the next.
 */
#pragma once
// The tween of one shader property (a colour or a float) of the shared material: a looping sequence of
// the property tween, a hold and a callback that announces the end of a cycle. Switching the effect off
// rewinds the sequence, puts the property back, and cancels a start that is still waiting out its
// initial delay.
#include "SharedSDK/Scripts/MaterialEffects/MaterialEffect.h"
#include "engine/Console.h"
#include "engine/Coroutine.h"
#include "engine/Routine.h"
#include "engine/YieldInstruction.h"
#include "engine/rendering/Shader.h"
#include "engine/tweening/Tweens.h"
#include "runtime/Event.h"

#include <cstdint>
#include <memory>
#include <string>

namespace SharedSDK::Scripts::MaterialEffects {

// TProperty must be default constructible and copyable, since the fields are value-initialised and
// values are passed by value.
template <class TTarget, class TProperty>
class MaterialPropertyTween : public MaterialEffect<TTarget> {
public:
    // Editor-set, with their defaults.
    std::string propertyName;
    std::string description;
    bool setFromValue = false;
    TProperty fromValue{};
    TProperty toValue{};
    float initialDelay = 0;
    float endDelay = 0;
    float effectDuration = 1;
    engine::Ease easeType = engine::Ease::Linear;
    bool timeIndependent = false;
    // Negative: endless; 0 and 1: one cycle; n > 1: n cycles.
    int32_t loopCount = -1;
    bool restoreInitialValueWhenTurnedOff = true;
    // Raised when the sequence is built, even if the initial delay is still to be waited out, and
    // not on later restarts.
    rt::Event<> onEffectStarted;
    rt::Event<> onEffectStartedAfterInitialDelay;
    rt::Event<> onEffectEnded;
    rt::Event<> onEffectAboutToLoop;

    std::shared_ptr<engine::Sequence> _tweenSequence;
    // The property as it was before fromValue was written; TurnEffectOff puts it back.
    TProperty _initialValue{};
    // The pending delayed start; empty when none is waiting.
    engine::Coroutine _delayCor;
    int ShaderPropertyId = 0;

    // Switches the effect on.
    void Play() { this->SetEnabled(true); }

    void Awake() override {
        if (propertyName.empty()) {
            engine::Console::LogError("SimplePropertyEase: propertyName is not set", this);
            this->SetEnabled(false);
        }
        ShaderPropertyId = engine::Shader::PropertyToID(propertyName);
    }

    void OnDestroy() override {
        // The sequence goes before the base class cleans up the material, so no tween is left
        // writing to it.
        if (_tweenSequence) _tweenSequence->Kill(false);
        _tweenSequence.reset();
        MaterialEffect<TTarget>::OnDestroy();
    }

    // Implementations need not set ease or update mode: TurnEffectOn does so on the returned tween
    // before appending it.
    virtual engine::Tween& CreateTween(engine::Material* material, TProperty finalValue, float duration) = 0;
    virtual TProperty MaterialPropertyGetter(engine::Material* material) = 0;
    virtual void MaterialPropertySetter(engine::Material* material, TProperty value) = 0;

    void TurnEffectOn(bool justCreatedMaterial) override {
        if (!justCreatedMaterial && _tweenSequence) {
            if (initialDelay > 0) {
                // An older wait is dropped first, so two waits never compete. With a 0.5 s delay,
                // switching on at 0 s and again at 0.25 s starts the playback at 0.75 s.
                StopDelay();
                _tweenSequence->Restart();
                _tweenSequence->Pause();
                StartDelay();
            } else {
                _tweenSequence->Restart();
                _tweenSequence->Play();
                onEffectStartedAfterInitialDelay.Raise();
            }
            return;
        }
        engine::Material* material = this->RenderMaterial.Get();
        // Must be read before fromValue overwrites the property, or the original value would be
        // lost.
        _initialValue = MaterialPropertyGetter(material);
        if (setFromValue) MaterialPropertySetter(material, fromValue);
        auto& tween = CreateTween(material, toValue, effectDuration);
        tween.SetEase(easeType).SetUpdate(timeIndependent);
        _tweenSequence = engine::Tweens::Sequence();
        // Any negative loopCount becomes -1, so -5 is endless too.
        _tweenSequence->SetLoops(loopCount < 0 ? -1 : loopCount, engine::LoopType::Restart)
            .SetUpdate(timeIndependent)
            .SetId(material)
            .SetLink(this->gameObject());
        // The sequence keeps this callback, so it holds a Ref that can be tested instead of a bare
        // this.
        engine::Ref<MaterialPropertyTween> self(this);
        _tweenSequence->Append(tween).AppendInterval(endDelay).AppendCallback([self] {
            if (!self) return;
            if (self->loopCount == 0) self->onEffectEnded.Raise();
            else self->onEffectAboutToLoop.Raise();
        });
        if (initialDelay > 0) {
            _tweenSequence->Pause();
            StartDelay();
        } else {
            _tweenSequence->Play();
        }
        onEffectStarted.Raise();
    }

    void TurnEffectOff() override {
        // A start still waiting out its delay would otherwise play the sequence of an effect that is off.
        StopDelay();
        if (engine::Material* material = this->RenderMaterial.Get()) {
            // Read before Rewind, which moves the property back to its start. Running from 0 to 1
            // with an initial value of 0.25, a switch-off half way leaves 0.25 with restore on and
            // 0.5 with it off.
            TProperty current = MaterialPropertyGetter(material);
            if (_tweenSequence) _tweenSequence->Rewind();
            MaterialPropertySetter(material, restoreInitialValueWhenTurnedOff ? _initialValue : current);
        } else if (_tweenSequence) {
            _tweenSequence->Kill(false);
        }
    }

private:
    // Static with parameters by value, so the waiting coroutine does not depend on a live object.
    // Changing initialDelay does not alter a wait already running.
    static engine::Routine DelayRoutine(engine::Ref<MaterialPropertyTween> self, float seconds, bool realtime) {
        if (realtime) {
            co_yield engine::WaitForSecondsRealtime(seconds);
        } else {
            co_yield engine::WaitForSeconds(seconds);
        }
        if (self) self->AfterDelay();
    }

    void StartDelay() {
        _delayCor = this->StartCoroutine(DelayRoutine(engine::Ref<MaterialPropertyTween>(this), initialDelay, timeIndependent));
    }

    void StopDelay() {
        if (_delayCor && _delayCor.IsRunning()) this->StopCoroutine(_delayCor);
        _delayCor = {};
    }

    void AfterDelay() {
        _delayCor = {};
        // A sequence that already plays is left alone, so no second start is announced.
        if (!_tweenSequence || _tweenSequence->IsPlaying()) return;
        _tweenSequence->Play();
        onEffectStartedAfterInitialDelay.Raise();
    }
};

} // namespace SharedSDK::Scripts::MaterialEffects
