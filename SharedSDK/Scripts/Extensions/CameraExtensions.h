#pragma once
// Capture of a camera's view into a readable 2D texture through an off-screen render texture. Main
// thread only, where the engine's graphics calls are allowed. Every capture gives back what it took
// (render texture, temporary camera object, changed camera settings) before it returns or fails.
//
//   engine::Texture2D* shot = CameraExtensions::Capture(engine::Camera::main());
#include "engine/RectInt.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/rendering/Texture2D.h"
#include "runtime/TypeName.h"

#include <functional>
#include <vector>

namespace SharedSDK::Scripts::Extensions {

class CameraExtensions {
public:
    CameraExtensions() = delete;

    // The formats tried for the off-screen texture, most preferred first.
    static const std::vector<engine::GraphicsFormat>& PossibleFormats();

    // The camera's pixel rectangle (each component truncated).
    static engine::Texture2D* Capture(engine::Camera* cam);
    // With the camera's own culling mask.
    static engine::Texture2D* Capture(engine::Camera* cam, engine::RectInt screenRect);
    // Renders the camera once with the layer mask into a render texture the size of the part of
    // screenRect on the camera's pixel rectangle, and returns that part. A null camera raises
    // ArgumentNullException("cam"); a rectangle without positive size or entirely off the camera's
    // pixel rectangle raises ArgumentOutOfRangeException("screenRect"). The camera's target texture and
    // culling mask are put back on every path.
    static engine::Texture2D* Capture(engine::Camera* cam, engine::RectInt screenRect, int mask);
    // Renders a temporary copy of an orthographic camera ("TempCopy." + the camera's name) at the given
    // output size showing viewingHeightWorldUnits of world height; preRenderAction (may be empty) gets
    // the copy before it renders. The camera passed in is never changed.
    static engine::Texture2D* Capture(engine::Camera* cam, int resultWidth, int resultHeight,
                                      float viewingHeightWorldUnits, int mask,
                                      const std::function<void(engine::Camera*)>& preRenderAction);

    // A temporary render texture of that size (16-bit depth, no anti-aliasing) in the first usable
    // format; none usable raises InvalidOperationException "this device does not support any usable
    // graphics formats".
    static engine::RenderTexture* GenerateRenderTexture(int width, int height);
    // A readable 2D texture of the render texture's size and format holding captureArea's pixels at
    // (0, 0), uploaded without mipmaps. The active render target is restored on every path.
    static engine::Texture2D* GenerateTextureFromRenderTexture(engine::RenderTexture* rt, engine::RectInt captureArea);

    static bool GetSupportedGraphicsFormat(engine::GraphicsFormat& format);
    // Supported both for sampling and for reading pixels back.
    static bool IsUsableForCapture(engine::GraphicsFormat format);
    // Logs the usable formats of PossibleFormats, then every usable format the engine knows.
    static void LogValidFormats();
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::CameraExtensions, "SharedSDK.Scripts.Extensions.CameraExtensions")
