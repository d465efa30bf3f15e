/*
 * Checks captures by their pixels and by what they leave behind. SetUp makes one camera over a 16
 * by 32 screen in an otherwise empty scene, so a rendered pixel shows the background colour, and
 * takes one temporary render texture of its own. ExpectCameraAsBefore is the common check after
 * success and failure alike: mask, target and the count of temporary textures must be unchanged.
 * Failures are provoked through bad arguments, a wrong thread, or format support switched off in
 * SystemInfo.
 */
#include "SharedSDK/Scripts/Extensions/CameraExtensions.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/rendering/GraphicsFormats.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

using SharedSDK::Scripts::Extensions::CameraExtensions;
using namespace engine;

namespace {
// The camera's background {1, 0, 0.5, 1} in bytes: 0.5 * 255 = 127.5, rounded up to 128.
const Color32 kBackground{255, 0, 128, 255};

// Touching ReadPixels alone is enough, as IsUsableForCapture needs both usages. The setting
// outlasts the call, so later captures see it until it is switched back.
void SetCaptureFormatsReadable(bool readable) {
    for (auto format : CameraExtensions::PossibleFormats()) SystemInfo::SetFormatSupported(format, FormatUsage::ReadPixels, readable);
}
void SwitchOffEveryCaptureFormat() { SetCaptureFormatsReadable(false); }
} // namespace

class CameraExtensionsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        Screen::SetResolution(16, 32); // small views keep the pixel checks cheap
        cam = GameObject::Create("Main")->AddComponent<Camera>();
        cam->backgroundColor = Color{1, 0, 0.5f, 1};
        // Differs from the masks the tests pass in, so a mask left over from a capture would show.
        cam->SetCullingMask(0b1011);
        ownTarget = RenderTexture::GetTemporary(16, 32, 0, GraphicsFormat::R8G8B8A8_UNorm);
    }
    // The camera is as it was and nothing taken is left over.
    void ExpectCameraAsBefore(RenderTexture* target) {
        EXPECT_EQ(cam->cullingMask(), 0b1011);
        EXPECT_EQ(cam->targetTexture(), target);
        // A count of 2 would mean that a capture kept its render texture.
        EXPECT_EQ(RenderTexture::temporaryCount(), 1); // only the test's own
    }
    Camera* cam = nullptr;
    RenderTexture* ownTarget = nullptr;
};

TEST_F(CameraExtensionsTest, CaptureReturnsTheViewAndLeavesTheCameraAsItWas) {
    std::vector<std::pair<int, bool>> seen; // mask and whether a target was set, at each render
    // Records during the render, since the settings are back in place by the time Capture returns.
    cam->onPreRender().Add(rt::Delegate<Camera*>([&](Camera* c) { seen.emplace_back(c->cullingMask(), c->targetTexture() != nullptr); }));
    Texture2D* shot = CameraExtensions::Capture(cam);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->width(), 16);
    EXPECT_EQ(shot->height(), 32);
    EXPECT_TRUE(shot->isReadable());
    EXPECT_EQ(shot->graphicsFormat(), GraphicsFormat::R8G8B8A8_UNorm);
    for (auto p : shot->GetPixels32()) ASSERT_EQ(p, kBackground);
    EXPECT_EQ(shot->gpuPixels(), shot->GetPixels32()); // uploaded
    ExpectCameraAsBefore(nullptr);

    // With its own target and an explicit mask, on a part of the view at its origin.
    cam->SetTargetTexture(ownTarget);
    Texture2D* part = CameraExtensions::Capture(cam, RectInt{0, 0, 4, 8}, 1 << 3);
    EXPECT_EQ(part->width(), 4);
    EXPECT_EQ(part->height(), 8);
    EXPECT_EQ(part->GetPixel32(3, 7), kBackground);
    ExpectCameraAsBefore(ownTarget);
    // One entry for each capture: the first with the camera's own mask, the second with the given
    // one.
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{0b1011, true}, {1 << 3, true}}));
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST_F(CameraExtensionsTest, FailedCapturesGiveEverythingBack) {
    // param is empty for the missing format, which raises InvalidOperationException and so has no
    // parameter to compare.
    struct Case {
        const char* name;
        RectInt rect;
        bool noFormat;
        std::string message;
        std::string param;
    };
    const Case cases[] = {
        {"width 0", {0, 0, 0, 5}, false, "rect must have positive dimensions", "screenRect"},
        {"negative height", {0, 0, 5, -1}, false, "rect must have positive dimensions", "screenRect"},
        {"entirely outside", {100, 100, 5, 5}, false, "some portion of the rect must be onscreen", "screenRect"},
        {"no usable format", {0, 0, 4, 4}, true, "this device does not support any usable graphics formats", ""},
    };
    // Both a null and a set target have to be put back; the cast gives the list one element type,
    // which a bare nullptr would not.
    for (RenderTexture* target : {static_cast<RenderTexture*>(nullptr), ownTarget}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (target ? " with a target" : ""));
            cam->SetTargetTexture(target);
            if (c.noFormat) SwitchOffEveryCaptureFormat();
            try {
                CameraExtensions::Capture(cam, c.rect, 1);
                ADD_FAILURE() << "no failure";
            } catch (const rt::ArgumentException& e) {
                EXPECT_EQ(e.ParamName(), c.param);
                EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
            } catch (const rt::InvalidOperationException& e) {
                EXPECT_EQ(e.Message(), c.message);
                EXPECT_TRUE(c.noFormat);
            }
            ExpectCameraAsBefore(target);
            SetCaptureFormatsReadable(true);
        }
    }
    try {
        CameraExtensions::Capture(nullptr);
        ADD_FAILURE();
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "cam");
    }
}

TEST_F(CameraExtensionsTest, AnAreaAwayFromTheOriginReadsOnlyWhatTheRenderTextureHolds) {
    Texture2D* shot = CameraExtensions::Capture(cam, RectInt{8, 0, 8, 8}, -1);
    EXPECT_EQ(shot->width(), 8);
    EXPECT_EQ(shot->GetPixel32(0, 0), (Color32{0, 0, 0, 0}));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "reaches outside the render target"));
    ExpectCameraAsBefore(nullptr);
}

TEST_F(CameraExtensionsTest, OrthographicCaptureRendersATemporaryCopy) {
    cam->SetOrthographicSize(5);
    cam->transform()->SetPosition(Vector3{3, 4, -10});
    // The values are copied out while the action runs, as the copy is given up for destruction
    // when the capture ends.
    struct Seen {
        std::string name;
        float aspect, size;
        int mask;
        Vector3 position;
        bool active;
    } seen{};
    // 20 by 10 gives the aspect 2, and 8 world units give the orthographic size 4, which differs
    // from the source camera's 5.
    Texture2D* shot = CameraExtensions::Capture(cam, 20, 10, 8, 1 << 2, [&](Camera* copy) {
        seen = {copy->gameObject()->name(), copy->aspect(), copy->orthographicSize(), copy->cullingMask(),
                copy->transform()->position(), copy->gameObject()->activeSelf()};
    });
    EXPECT_EQ(seen.name, "TempCopy.Main");
    EXPECT_FLOAT_EQ(seen.aspect, 2.0f);
    EXPECT_FLOAT_EQ(seen.size, 4.0f);
    EXPECT_EQ(seen.mask, 1 << 2);
    EXPECT_EQ(seen.position, (Vector3{3, 4, -10}));
    EXPECT_FALSE(seen.active);
    EXPECT_EQ(shot->width(), 20);
    EXPECT_EQ(shot->height(), 10);
    // An x of 19 lies beyond the 16 pixel wide screen, so the copy filled its own target and not a
    // view of the screen's size.
    EXPECT_EQ(shot->GetPixel32(19, 9), kBackground);
    // The camera passed in is never changed; the copy's object is gone after the frame.
    EXPECT_FLOAT_EQ(cam->orthographicSize(), 5);
    ExpectCameraAsBefore(nullptr);
    // The copy's destruction is deferred, so a frame has to pass before the lookup.
    fx.Frame();
    EXPECT_EQ(GameObject::Find("TempCopy.Main"), nullptr);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraExtensionsTest, OrthographicCaptureFailuresLeaveNoCopyBehind) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        bool offMainThread;
        std::string message;
    };
    const Case cases[] = {
        {"perspective camera", [&] { cam->SetOrthographic(false); }, false, "only valid on orthographic cameras"},
        {"off the main thread", [] {}, true, "must be executed on main thread"},
        {"no usable format", [] { SwitchOffEveryCaptureFormat(); }, false,
         "this device does not support any usable graphics formats"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The projection is checked before the thread and the format, so the perspective left by
        // the first case would hide the later failures.
        cam->SetOrthographic(true);
        c.setUp();
        std::string message;
        // Catches inside the lambda, because an exception that left a std::thread's function would
        // end the program.
        auto capture = [&] {
            try {
                CameraExtensions::Capture(cam, 8, 8, 2, -1, {});
            } catch (const rt::InvalidOperationException& e) {
                message = e.Message();
            }
        };
        // The join comes before message is read, so the two threads do not touch it at once.
        if (c.offMainThread) std::thread(capture).join();
        else capture();
        EXPECT_EQ(message, c.message);
        // Matters for the missing format, which fails after the copy was created; the other two
        // cases fail before that.
        fx.Frame();
        EXPECT_EQ(GameObject::Find("TempCopy.Main"), nullptr);
        ExpectCameraAsBefore(nullptr);
        SetCaptureFormatsReadable(true);
    }
}

TEST_F(CameraExtensionsTest, TheFirstUsableFormatIsChosen) {
    GraphicsFormat format = GraphicsFormat::None;
    ASSERT_TRUE(CameraExtensions::GetSupportedGraphicsFormat(format));
    EXPECT_EQ(format, GraphicsFormat::R8G8B8A8_UNorm);
    // One format loses Sample and the next ReadPixels: either gap is enough to rule a format out,
    // so the choice moves on to the third.
    SystemInfo::SetFormatSupported(GraphicsFormat::R8G8B8A8_UNorm, FormatUsage::Sample, false);
    SystemInfo::SetFormatSupported(GraphicsFormat::R8G8B8A8_UInt, FormatUsage::ReadPixels, false);
    ASSERT_TRUE(CameraExtensions::GetSupportedGraphicsFormat(format));
    EXPECT_EQ(format, GraphicsFormat::R8G8B8A8_SInt);
    auto* rt = CameraExtensions::GenerateRenderTexture(3, 2);
    EXPECT_EQ(rt->graphicsFormat(), GraphicsFormat::R8G8B8A8_SInt);
    EXPECT_EQ(rt->depth(), 16);
    EXPECT_EQ(rt->antiAliasing(), 1);

    fx.ClearLines();
    CameraExtensions::LogValidFormats();
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Usable defined capture formats: R8G8B8A8_SInt,R8G8B8A8_SNorm,R8G8B8_UNorm,"
                                         "R8G8B8_UInt,R8G8B8_SInt,R8G8B8_SNorm,B5G6R5_UNormPack16"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Formats that could be used, of all available: R8_UNorm,R8G8B8_UNorm,R8G8B8_SRGB,"));

    SwitchOffEveryCaptureFormat();
    EXPECT_FALSE(CameraExtensions::GetSupportedGraphicsFormat(format));
    // format held R8G8B8A8_SInt until now, so None shows that a failed lookup overwrites it.
    EXPECT_EQ(format, GraphicsFormat::None);
}
