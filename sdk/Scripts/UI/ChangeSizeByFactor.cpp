/*
 * Splits the work between the call and the frame: ApplyFactor only raises the dirty flag, and
 * Update turns the stored factor into scale, layout sizes and rectangle size. Enabling registers
 * the chosen transform properties with the tracker, and disabling clears them again.
 */
#include "sdk/Scripts/UI/ChangeSizeByFactor.h"

#include "engine/Console.h"

namespace VantorSDK::Scripts::UI {

// Looked up on first use and cached; null when the object's transform is not a RectTransform.
engine::RectTransform* ChangeSizeByFactor::RectTransform() {
    if (!_rectTransform) _rectTransform = dynamic_cast<engine::RectTransform*>(transform());
    return _rectTransform.Get();
}

void ChangeSizeByFactor::OnEnable() {
    if ((Drives(DrivenProperties::PreferredWidth) || Drives(DrivenProperties::PreferredHeight)) &&
        !layoutElement)
        engine::Console::LogError("driving preferred width and height, but there is no layout element", this);
    using Driven = engine::DrivenTransformProperties;
    // The set is built only here, so a change to propertiesToDrive on an enabled component reaches
    // the tracker at the next enable, although Update follows it at once.
    Driven driven = Driven::None;
    if (Drives(DrivenProperties::Scale)) driven = driven | Driven::ScaleX | Driven::ScaleY | Driven::ScaleZ;
    if (Drives(DrivenProperties::Width)) driven = driven | Driven::SizeDeltaX;
    if (Drives(DrivenProperties::Height)) driven = driven | Driven::SizeDeltaY;
    if (driven != Driven::None) _tracker.Add(this, RectTransform(), driven);
}

void ChangeSizeByFactor::OnDisable() {
    _tracker.Clear();
}

void ChangeSizeByFactor::ApplyFactor(float) {
    _dirtyFlag = true;
}

void ChangeSizeByFactor::Update() {
    if (!_dirtyFlag) return;
    _dirtyFlag = false;
    // SetNormalizedFactor stores its value unclamped, so the range is enforced again before the
    // sizes are computed.
    const float f = engine::Mathf::Clamp01(NormalizedFactor());
    if (Drives(DrivenProperties::Scale)) transform()->SetLocalScale(minScale + (maxScale - minScale) * f);
    if (layoutElement) {
        if (Drives(DrivenProperties::PreferredWidth))
            layoutElement->SetPreferredWidth(preferredWidthMin + f * (preferredWidthMax - preferredWidthMin));
        if (Drives(DrivenProperties::PreferredHeight))
            layoutElement->SetPreferredHeight(preferredHeightMin +
                                              f * (preferredHeightMax - preferredHeightMin));
    }
    if (Drives(DrivenProperties::Width) || Drives(DrivenProperties::Height)) {
        if (auto* rect = RectTransform()) {
            // Starts from the current size so that an axis that is not driven keeps its value.
            engine::Vector2 size = rect->sizeDelta();
            if (Drives(DrivenProperties::Width)) size.x = minWidth + f * (maxWidth - minWidth);
            if (Drives(DrivenProperties::Height)) size.y = minHeight + f * (maxHeight - minHeight);
            rect->SetSizeDelta(size);
        }
    }
}

} // namespace VantorSDK::Scripts::UI
