#pragma once
// Scrolls the texture of a raw UI image endlessly by moving its UV rectangle, optionally on a private
// copy of the texture with another wrap mode. An axis whose UV size is 0 is moved but not wrapped.
#include "engine/Component.h"
#include "engine/rendering/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::UI {

class RawImageUvScroller : public engine::Component {
public:
    engine::Ref<engine::RawImage> target;
    engine::Vector2 scrollSpeed; // UV units per second
    bool useUnscaledTime = false;
    bool copyTexture = false;
    engine::TextureWrapMode copiedTextureWrapMode = engine::TextureWrapMode::Repeat;

    engine::Texture2D* textureInstance() const { return _textureInstance.Get(); }

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Texture2D> _textureInstance;
};

} // namespace SharedSDK::Scripts::UI

RT_TYPE_NAME(SharedSDK::Scripts::UI::RawImageUvScroller, "SharedSDK.Scripts.UI.RawImageUvScroller")
