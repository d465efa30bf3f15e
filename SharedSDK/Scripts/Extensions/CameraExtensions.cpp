/*
 * Turns a camera's view into a Texture2D by rendering into a temporary render texture and reading
 * it back. The shorter overloads fill in the pixel rectangle and the mask and end in the one that
 * borrows the caller's camera; the orthographic overload sets up a copy instead. Both paths take
 * their target from GenerateRenderTexture and read it with GenerateTextureFromRenderTexture.
 * Clean-up hangs on local objects whose destructors run in reverse order of declaration, so the
 * order of those declarations matters.
 */
#include "SharedSDK/Scripts/Extensions/CameraExtensions.h"

#include "SharedSDK/Scripts/Extensions/RectExtensions.h"
#include "SharedSDK/Scripts/General/ThreadDetect.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/rendering/GraphicsFormats.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <string>

namespace SharedSDK::Scripts::Extensions {

using engine::GraphicsFormat;

namespace {

// Puts the active render target back when a read ends, however it ends.
class ActiveTargetScope {
public:
    // The previous target is stored in the initializer, before SetActive replaces it.
    explicit ActiveTargetScope(engine::RenderTexture* target) : _previous(engine::RenderTexture::active()) {
        engine::RenderTexture::SetActive(target);
    }
    ~ActiveTargetScope() { engine::RenderTexture::SetActive(_previous.Get()); }
    ActiveTargetScope(const ActiveTargetScope&) = delete;
    ActiveTargetScope& operator=(const ActiveTargetScope&) = delete;

private:
    engine::Ref<engine::RenderTexture> _previous;
};

// Gives a temporary render texture back when the capture ends.
struct TemporaryTexture {
    engine::RenderTexture* texture = nullptr;
    // Also runs with null, when the orthographic capture fails before a texture was taken.
    ~TemporaryTexture() { engine::RenderTexture::ReleaseTemporary(texture); }
};

} // namespace

const std::vector<GraphicsFormat>& CameraExtensions::PossibleFormats() {
    // Built once, on the first call. The order decides: GetSupportedGraphicsFormat takes the first
    // usable entry.
    static const std::vector<GraphicsFormat> formats = {
        GraphicsFormat::R8G8B8A8_UNorm, GraphicsFormat::R8G8B8A8_UInt, GraphicsFormat::R8G8B8A8_SInt,
        GraphicsFormat::R8G8B8A8_SNorm, GraphicsFormat::R8G8B8_UNorm,  GraphicsFormat::R8G8B8_UInt,
        GraphicsFormat::R8G8B8_SInt,    GraphicsFormat::R8G8B8_SNorm,  GraphicsFormat::B5G6R5_UNormPack16,
    };
    return formats;
}

engine::Texture2D* CameraExtensions::Capture(engine::Camera* cam) {
    // Needed here as well, since pixelRect() is read before the next overload can check.
    if (!cam) throw rt::ArgumentNullException("cam");
    return Capture(cam, RectExtensions::ToInt(cam->pixelRect()));
}

engine::Texture2D* CameraExtensions::Capture(engine::Camera* cam, engine::RectInt screenRect) {
    if (!cam) throw rt::ArgumentNullException("cam");
    return Capture(cam, screenRect, cam->cullingMask());
}

engine::Texture2D* CameraExtensions::Capture(engine::Camera* cam, engine::RectInt screenRect, int mask) {
    if (!cam) throw rt::ArgumentNullException("cam");
    if (screenRect.width <= 0 || screenRect.height <= 0)
        throw rt::ArgumentOutOfRangeException("screenRect", "rect must have positive dimensions");
    // Cuts off what lies outside the view: {12, 0, 8, 8} on a 16 by 32 view leaves an area 4 wide
    // and 8 high, and {100, 100, 5, 5} leaves nothing.
    engine::RectInt area = RectExtensions::Clip(screenRect, RectExtensions::ToInt(cam->pixelRect()));
    if (area.width <= 0 || area.height <= 0)
        throw rt::ArgumentOutOfRangeException("screenRect", "some portion of the rect must be onscreen");

    // The camera's settings come back on every path, a failed capture included.
    struct Restore {
        engine::Ref<engine::Camera> cam;
        int mask;
        engine::Ref<engine::RenderTexture> target;
        ~Restore() {
            // The camera may have been destroyed during the render, for instance by a listener;
            // then nothing is left to put back.
            if (!cam) return;
            cam->SetTargetTexture(target.Get());
            cam->SetCullingMask(mask);
        }
    } restore{engine::Ref<engine::Camera>(cam), cam->cullingMask(), engine::Ref<engine::RenderTexture>(cam->targetTexture())};

    // Throws when no format is usable; the camera has not been changed yet at that point.
    TemporaryTexture rt{GenerateRenderTexture(area.width, area.height)};
    cam->SetCullingMask(mask);
    cam->SetTargetTexture(rt.texture);
    cam->Render();
    return GenerateTextureFromRenderTexture(rt.texture, area);
}

engine::Texture2D* CameraExtensions::Capture(engine::Camera* cam, int resultWidth, int resultHeight,
                                             float viewingHeightWorldUnits, int mask,
                                             const std::function<void(engine::Camera*)>& preRenderAction) {
    if (!cam) throw rt::ArgumentNullException("cam");
    if (!cam->orthographic()) throw rt::InvalidOperationException("only valid on orthographic cameras");
    // Stands before the copy is created, so a call from another thread leaves no object behind.
    General::ThreadDetect::ThrowIfNotMainThread();

    // The copy's object goes away when the capture ends (deferred while playing, as the copy is
    // inactive and never renders on its own); the render texture is given back first.
    struct TemporaryObject {
        engine::Ref<engine::GameObject> object;
        ~TemporaryObject() {
            if (!object) return;
            if (engine::Application::isEditor()) engine::Object::DestroyImmediate(object.Get());
            else engine::Object::Destroy(object.Get());
        }
    } temp{engine::Ref<engine::GameObject>(engine::GameObject::Create("TempCopy." + cam->name()))};
    TemporaryTexture rt;

    auto* copy = temp.object->AddComponent<engine::Camera>();
    // Has to come before the settings below, which it would otherwise overwrite with the source
    // camera's. It brings over the position too.
    copy->CopyFrom(cam);
    temp.object->SetActive(false);
    copy->ResetAspect();
    // The casts keep the fraction: 10 by 20 gives 0.5, where integer division would give 0.
    copy->SetAspect(static_cast<float>(resultWidth) / static_cast<float>(resultHeight));
    // The orthographic size is half the visible height, so 8 world units give 4.
    copy->SetOrthographicSize(viewingHeightWorldUnits / 2);
    copy->SetCullingMask(mask);

    rt.texture = GenerateRenderTexture(resultWidth, resultHeight);
    copy->SetTargetTexture(rt.texture);
    // Runs after the settings above, so its changes take effect in the render; calling an empty
    // std::function would throw.
    if (preRenderAction) preRenderAction(copy);
    copy->Render();
    return GenerateTextureFromRenderTexture(rt.texture, RectExtensions::ToInt(copy->pixelRect()));
}

engine::RenderTexture* CameraExtensions::GenerateRenderTexture(int width, int height) {
    GraphicsFormat format = GraphicsFormat::None;
    if (!GetSupportedGraphicsFormat(format))
        throw rt::InvalidOperationException("this device does not support any usable graphics formats");
    // The caller must give the texture back through ReleaseTemporary, as TemporaryTexture does.
    return engine::RenderTexture::GetTemporary(width, height, 16, format, 1);
}

engine::Texture2D* CameraExtensions::GenerateTextureFromRenderTexture(engine::RenderTexture* rt, engine::RectInt captureArea) {
    if (!rt) throw rt::ArgumentNullException("rt");
    auto* texture = engine::Texture2D::Create(rt->width(), rt->height(), rt->graphicsFormat(), engine::TextureCreationFlags::None);
    // ReadPixels copies from the active render target, so rt has to be active first.
    ActiveTargetScope scope(rt);
    texture->ReadPixels(RectExtensions::FromInt(captureArea), 0, 0);
    // Uploads the pixels; the second false keeps the CPU copy, so the result stays readable.
    texture->Apply(false, false);
    return texture;
}

// Writes format on both paths, so on failure the caller sees None and not a stale value.
bool CameraExtensions::GetSupportedGraphicsFormat(GraphicsFormat& format) {
    for (GraphicsFormat candidate : PossibleFormats()) {
        if (IsUsableForCapture(candidate)) {
            format = candidate;
            return true;
        }
    }
    format = GraphicsFormat::None;
    return false;
}

bool CameraExtensions::IsUsableForCapture(GraphicsFormat format) {
    return engine::SystemInfo::IsFormatSupported(format, engine::FormatUsage::Sample) &&
           engine::SystemInfo::IsFormatSupported(format, engine::FormatUsage::ReadPixels);
}

void CameraExtensions::LogValidFormats() {
    std::vector<std::string> usable, all;
    // Keeps the order of preference, so the first name logged is the format a capture would take.
    for (GraphicsFormat format : PossibleFormats())
        if (IsUsableForCapture(format)) usable.push_back(rt::EnumToString(format));
    for (const auto& entry : rt::EnumNames<GraphicsFormat>())
        if (IsUsableForCapture(entry.value)) all.emplace_back(entry.name);
    engine::Console::Log("Usable defined capture formats: " + rt::Join(usable, ","));
    engine::Console::Log("Formats that could be used, of all available: " + rt::Join(all, ","));
}

} // namespace SharedSDK::Scripts::Extensions
