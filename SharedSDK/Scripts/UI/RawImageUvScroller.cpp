/*
 * Shifts a raw image's UV rectangle by speed times elapsed time and brings the position back into
 * one period of the rectangle's own size. Enabling may first swap the image's texture for a copy,
 * so that the new wrap mode leaves the shared original alone. That copy is held in
 * _textureInstance, which stops a second copy on re-enabling and is destroyed with the component.
 */
#include "SharedSDK/Scripts/UI/RawImageUvScroller.h"

#include "SharedSDK/Scripts/Extensions/EngineObjectExtensions.h"
#include "engine/Console.h"
#include "engine/Time.h"

#include <cmath>

namespace SharedSDK::Scripts::UI {

void RawImageUvScroller::OnEnable() {
    if (!copyTexture || _textureInstance || !target) return;
    auto* source = dynamic_cast<engine::Texture2D*>(target->texture());
    engine::Texture2D* copy = nullptr;
    if (source && engine::SystemInfo::copyTextureSupport() != engine::CopyTextureSupport::None) {
        copy = engine::Texture2D::Create(source->width(), source->height(), source->graphicsFormat(),
                                         engine::TextureCreationFlags::DontUploadUponCreate);
        copy->SetWrapMode(copiedTextureWrapMode);
        copy->Apply(false, true);
        // Apply uploads the copy's still unfilled pixels, so the graphics copy has to follow it or
        // be overwritten.
        engine::Graphics::CopyTexture(source, copy);
    } else if (source && source->isReadable()) {
        copy = source->Duplicate();
        copy->SetWrapMode(copiedTextureWrapMode);
        copy->Apply(false, true);
    } else {
        // Also reached when the image has no texture or one that isn't a Texture2D.
        engine::Console::Log(
            "System doesn't support texture copy and target isn't readable, can't copy texture to modify its wrap mode",
            this);
        return;
    }
    _textureInstance = copy;
    target->SetTexture(copy);
}

void RawImageUvScroller::Update() {
    if (!target) return;
    float dt = useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    engine::Rect uv = target->uvRect();
    float p[2] = {uv.x + scrollSpeed.x * dt, uv.y + scrollSpeed.y * dt};
    const float size[2] = {uv.width, uv.height};
    for (int axis = 0; axis < 2; ++axis) {
        // Wrapping into one period needs a period: a zero size leaves the axis as it moved.
        if (size[axis] == 0) continue;
        // floor handles negative positions too: -0.3 with size 0.5 gives floor(-0.6) = -1, hence
        // 0.2.
        p[axis] -= size[axis] * std::floor(p[axis] / size[axis]);
        // Rounding in the division can leave the result just outside the range.
        p[axis] = engine::Mathf::Clamp(p[axis], 0.0f, size[axis]);
    }
    target->SetUvRect({p[0], p[1], uv.width, uv.height});
}

void RawImageUvScroller::OnDestroy() {
    if (_textureInstance) Extensions::EngineObjectExtensions::SafeDestroy(_textureInstance.Get());
}

} // namespace SharedSDK::Scripts::UI
