#pragma once
// Makes a rich-text label wave: every visible glyph rides up and down on a curve that travels along the
// text, tilting with the curve's slope. The glyphs are moved from a cached copy of their vertices, which
// is rebuilt only when the label's text or properties change; the label gets new vertex data at most once
// a frame, and only when a glyph moved.
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/TextGeometry.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace VantorSDK::Scripts::UI::Effects {

class TextAnimateCurve : public engine::Component {
public:
    engine::Ref<engine::TextLabel> label;
    bool playOnEnable = true;
    bool stopOnTextChanged = true;
    // Height over the relative position along the text (0 at its left edge, 1 at its right edge).
    engine::AnimationCurve curve;
    float speed = 1; // curve lengths per second
    float amplitudeMultiplier = 1;
    float rotationSmoothFactor = 1;
    float rotationDampeningFactor = 0; // 0: full tilt, 1: none
    bool useUnscaledTime = false;

    // Whether the wave runs; setting it starts or stops it.
    bool Playing() const { return _routine.IsRunning(); }
    void SetPlaying(bool playing);
    void StopPlaying();

    // The curve at the glyph's relative position, shifted by offset (wrapped into one curve length) and
    // scaled by the amplitude; 0 for a line of (about) no width.
    float CalculateHeightOffset(float xPos, float xMin, float lineWidth, float offset) const;
    // The midpoint of the glyph's bottom-right and top-left corners.
    static engine::Vector3 GetCenter(const engine::TextCharacterInfo& characterInfo);

    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Routine Animate(engine::Ref<TextAnimateCurve> self);
    void OnTextChanged(engine::Object* changed);
    void RebuildCache();
    // Places every visible glyph for this time offset; pushes the vertex data when a glyph moved.
    void AnimateGlyphs(float timeOffset);

    engine::Coroutine _routine;
    bool _cacheDirty = true;
    bool _hasCache = false;
    std::string _rememberedText;
    std::vector<engine::TextCharacterInfo> _cachedCharacters;
    std::vector<engine::TextMeshInfo> _cachedMeshes;
};

} // namespace VantorSDK::Scripts::UI::Effects

RT_TYPE_NAME(VantorSDK::Scripts::UI::Effects::TextAnimateCurve,
             "VantorSDK.Scripts.UI.Effects.TextAnimateCurve")
