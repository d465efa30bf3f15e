#pragma once
// A tweened blur behind a blocking overlay: a private copy of the blur material on the target graphic,
// whose distortion amount, size and tint follow three properties, written to the material once a frame
// when they changed.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rendering/Material.h"
#include "engine/tweening/Ease.h"
#include "engine/ui/Graphic.h"
#include "runtime/TypeName.h"

#include <functional>

namespace VantorSDK::Scripts::Effects {

class BlurHelper : public engine::Component {
public:
    static constexpr const char* kDistortionProperty = "_BumpAmt";
    static constexpr const char* kSizeProperty = "_Size";
    static constexpr const char* kColorProperty = "_Color";

    // Editor-set.
    engine::Ref<engine::Graphic> targetRenderer;
    engine::Ref<engine::Material> blurMaterial;

    float DistortionAmount() const { return _distortionAmount; }
    void SetDistortionAmount(float value) { _distortionAmount = value; }
    float DistortionSize() const { return _distortionSize; }
    void SetDistortionSize(float value) { _distortionSize = value; }
    engine::Color DistortionColor() const { return _distortionColor; }
    void SetDistortionColor(engine::Color value) { _distortionColor = value; }

    // The private copy of blurMaterial, made on first use and put on the target; null without a material.
    engine::Material* RuntimeMaterial();

    // Tweens the distortion to the amount; on an inactive object it is set at once and onComplete runs.
    // InvalidOperationException "RuntimeMaterial is null!" without a runtime material.
    void Blur(float distortionAmount, float duration, engine::Ease ease, std::function<void()> onComplete);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float _distortionAmount = 0;
    float _distortionSize = 0;
    engine::Color _distortionColor;
    float _lastDistortion = -1;
    float _lastSize = -1;
    engine::Color _lastColor;
    engine::Ref<engine::Material> _runtimeMaterial;
};

} // namespace VantorSDK::Scripts::Effects

RT_TYPE_NAME(VantorSDK::Scripts::Effects::BlurHelper, "VantorSDK.Scripts.Effects.BlurHelper")
