/*
 * Runs the wave as a coroutine that is started and stopped through SetPlaying, by a caller or by
 * enabling and disabling. A pass of its loop checks the cached glyphs, rebuilds them if the label
 * changed, places the glyphs for the current offset and then advances the offset. Placement reads
 * the cached vertices and writes to the label's own, so the cache must hold the layout's untouched
 * positions.
 */
#include "sdk/Scripts/UI/Effects/TextAnimateCurve.h"

#include "engine/Matrix4x4.h"
#include "engine/Time.h"
#include "engine/YieldInstruction.h"

#include <cmath>

namespace VantorSDK::Scripts::UI::Effects {

using engine::Mathf;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void TextAnimateCurve::OnEnable() {
    engine::TextLabel::TextChanged +=
        rt::Delegate<engine::Object*>::Member<&TextAnimateCurve::OnTextChanged>(this);
    SetPlaying(playOnEnable);
}

void TextAnimateCurve::OnDisable() {
    engine::TextLabel::TextChanged -=
        rt::Delegate<engine::Object*>::Member<&TextAnimateCurve::OnTextChanged>(this);
    StopPlaying();
}

void TextAnimateCurve::OnTextChanged(engine::Object* changed) {
    _cacheDirty = changed == label.Get();
}

void TextAnimateCurve::SetPlaying(bool playing) {
    if (!playing) {
        StopPlaying();
        return;
    }
    // A second start is ignored; two routines would move the same glyphs with separate offsets.
    if (Playing()) return;
    _routine = StartCoroutine(Animate(engine::Ref<TextAnimateCurve>(this)));
}

void TextAnimateCurve::StopPlaying() {
    if (_routine.IsRunning()) StopCoroutine(_routine);
    _routine = {};
}

float TextAnimateCurve::CalculateHeightOffset(float xPos, float xMin, float lineWidth, float offset) const {
    // Avoids dividing by a width of about zero.
    if (Mathf::Approximately(lineWidth, 0)) return 0;
    return curve.Evaluate(std::fmod((xPos - xMin) / lineWidth + offset, 1.0f)) * amplitudeMultiplier;
}

Vector3 TextAnimateCurve::GetCenter(const engine::TextCharacterInfo& c) {
    return {(c.bottomRight.x + c.topLeft.x) / 2, (c.bottomRight.y + c.topLeft.y) / 2, 0};
}

engine::Routine TextAnimateCurve::Animate(engine::Ref<TextAnimateCurve> self) {
    float timeOffset = 0;
    self->_cacheDirty = true;
    self->_hasCache = false;
    self->_rememberedText = self->label ? self->label->text() : std::string();
    while (self->label) {
        engine::TextLabel* text = self->label.Get();
        const bool cacheValid = !text->havePropertiesChanged() && self->_hasCache && !self->_cacheDirty &&
                                text->text() == self->_rememberedText;
        // The layout is brought up to date before the text is compared, so a wave that stops here
        // leaves the new glyphs where the layout put them. The first pass has no cache and
        // therefore can't stop. The label is tested again after the wait because it may be gone by
        // then.
        if (!cacheValid) {
            text->ForceMeshUpdate();
            if (self->stopOnTextChanged && self->_hasCache && text->text() != self->_rememberedText) break;
            co_yield engine::WaitForEndOfFrame();
            if (!self->label) break;
            self->RebuildCache();
        }
        self->AnimateGlyphs(timeOffset);
        const float delta =
            self->useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
        // Advanced after placing, so a step shows in the next pass; 0.9 plus 0.2 wraps to 0.1.
        timeOffset = std::fmod(timeOffset + delta * self->speed, 1.0f);
        co_yield nullptr;
    }
}

void TextAnimateCurve::RebuildCache() {
    auto& info = label->textInfo();
    // Copies, not references: placing from vertices already moved would add up the offsets frame
    // after frame. The label's change flag is cleared too, or the next pass would rebuild again.
    _cachedCharacters = info.characterInfo;
    _cachedMeshes = info.meshInfo;
    label->SetHavePropertiesChanged(false);
    _cacheDirty = false;
    _rememberedText = label->text();
    _hasCache = true;
}

void TextAnimateCurve::AnimateGlyphs(float timeOffset) {
    const engine::Rect bounds = label->bounds();
    const float xMin = bounds.xMin();
    const float lineWidth = bounds.width;
    auto& meshes = label->textInfo().meshInfo;
    bool moved = false;
    for (const auto& c : _cachedCharacters) {
        if (!c.isVisible) continue;
        const auto mesh = static_cast<size_t>(c.materialReferenceIndex);
        const auto first = static_cast<size_t>(c.vertexIndex);
        // A glyph outside either copy of the mesh has nothing to move.
        if (mesh >= _cachedMeshes.size() || mesh >= meshes.size() ||
            first + 4 > _cachedMeshes[mesh].vertices.size() || first + 4 > meshes[mesh].vertices.size())
            continue;

        const Vector3 center = GetCenter(c);
        const float height = CalculateHeightOffset(center.x, xMin, lineWidth, timeOffset);
        // The slope is sampled d to either side of the centre: a glyph 10 wide with a factor of 1
        // gives d = 5 and a run of 10.
        const float d = (c.topRight.x - c.topLeft.x) / 2 * rotationSmoothFactor;
        const Vector2 slope(2 * d, CalculateHeightOffset(center.x + d, xMin, lineWidth, timeOffset) -
                                       CalculateHeightOffset(center.x - d, xMin, lineWidth, timeOffset));
        // The up direction is the slope turned by 90 degrees: (10, 1) gives (-1, 10). With almost
        // no slope vector, as for a factor of 0, the glyph stays upright.
        const Vector3 up = slope.x * slope.x + slope.y * slope.y > Mathf::Epsilon
                               ? Vector3(-slope.y, slope.x, 0)
                               : Vector3::up();
        const Quaternion tilt =
            Quaternion::Slerp(Quaternion::identity(), Quaternion::LookRotation(Vector3::forward(), up),
                              1 - rotationDampeningFactor);
        // Applied from right to left: centre to the origin, tilt, back to its place, then lift.
        // Without the first move the glyph would swing around the label's origin.
        const Matrix4x4 matrix = Matrix4x4::Translate({0, height, 0}) *
                                 Matrix4x4::Translate({center.x, center.y, 0}) * Matrix4x4::Rotate(tilt) *
                                 Matrix4x4::Translate({-center.x, -center.y, 0});

        const auto& source = _cachedMeshes[mesh].vertices;
        auto& target = meshes[mesh].vertices;
        for (size_t k = first; k < first + 4; ++k) {
            const Vector3 placed = matrix.MultiplyPoint3x4(source[k]);
            // Compared with what the label holds now, so a wave that stands still uploads nothing.
            if (placed.x != target[k].x || placed.y != target[k].y || placed.z != target[k].z) moved = true;
            target[k] = placed;
        }
    }
    if (moved) label->UpdateVertexData();
}

} // namespace VantorSDK::Scripts::UI::Effects
