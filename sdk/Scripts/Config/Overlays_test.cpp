/*
 * Checks the overlay assets end to end: templates are registered as prefabs, JSON resources name
 * them by path, and the loaded assets make live copies whose lifetime is then followed. Engine
 * references serve as the probes, since they test false once their object is destroyed. A shared
 * counter on the loading template shows how many copies have ended, which a reference alone cannot
 * tell.
 */
#include "sdk/Scripts/Config/BlockingOverlay.h"
#include "sdk/Scripts/Config/LoadingOverlay_SO.h"

#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Effects/BlurredBlockingOverlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VantorSDK::Scripts;
using Config::BlockingOverlay;
using Config::LoadingOverlay_SO;

namespace {

// Counts the destruction of the overlay it sits on.
class DestroyCounter : public engine::Component {
public:
    // Shared by every copy of the template, so the count adds up over all the handles a test
    // makes.
    static inline engine::RunStatic<int> destroyed{0};
    void OnDestroy() override { destroyed = destroyed + 1; }
};

class OverlayAssetsTest : public engine::testing::EngineTest {
protected:
    // Registration stands between Create and Boot, so the templates and the scene are known before
    // anything boots.
    void SetUp() override {
        fx.Create();
        engine::Prefab::Register("Overlays/Loading", [](engine::Transform* parent) {
            auto* root = engine::GameObject::CreateUI("Loading Overlay", parent);
            root->AddComponent<DestroyCounter>();
            // With a hidden template, the activeSelf checks below prove that making a copy also
            // activates it.
            root->SetActive(false); // the template is saved hidden
            return root;
        });
        engine::Prefab::Register("Overlays/Blur", [](engine::Transform* parent) {
            auto* root = engine::GameObject::CreateUI("Blur Overlay", parent);
            root->AddComponent<UI::BlurredBlockingOverlay>();
            root->SetActive(false);
            return root;
        });
        engine::SceneManager::RegisterScene("next", [](engine::Scene) {});
        fx.Boot();
    }
    int Destroyed() const { return DestroyCounter::destroyed; }
};

} // namespace

TEST_F(OverlayAssetsTest, BlockingOverlaysAreActiveCopiesAndOnlyTheKeptOnesOutliveASceneChange) {
    fx.WriteResource("Blocking Overlay.json", R"({"$type": "VantorSDK.Scripts.Config.BlockingOverlay",
        "loadingOverlay": "Overlays/Loading", "blurOverlay": "Overlays/Blur"})");
    auto* asset = BlockingOverlay::Retrieve();
    ASSERT_TRUE(asset);
    // The argument decides survival: true keeps the copy across scene changes, false leaves it to
    // end with its scene.
    engine::Ref<engine::GameObject> kept = asset->CreateBlockingOverlay(true);
    engine::Ref<engine::GameObject> scene = asset->CreateBlockingOverlay(false);
    engine::Ref<UI::BlurredBlockingOverlay> blur = asset->CreateBlurOverlay(true);
    ASSERT_TRUE(kept && scene && blur);
    EXPECT_TRUE(kept->activeSelf());
    EXPECT_TRUE(blur->gameObject()->activeSelf());
    EXPECT_NE(kept.Get(), scene.Get());

    // The new scene is empty; what matters is that the old one goes, taking only the overlay made
    // with false.
    engine::SceneManager::LoadScene("next");
    fx.Frames(2);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(blur);
    EXPECT_FALSE(scene);
    // The creator ends the kept ones.
    engine::Object::Destroy(kept.Get());
    fx.Frames(1);
    EXPECT_FALSE(kept);
}

// One bad asset lacks blurOverlay and the other names an unregistered path; both must give null,
// not a half-filled asset.
TEST_F(OverlayAssetsTest, AnOverlayAssetNamingAMissingTemplateDoesNotLoad) {
    const char* badBlocking[] = {
        R"({"$type": "VantorSDK.Scripts.Config.BlockingOverlay", "loadingOverlay": "Overlays/Loading"})",
        R"({"$type": "VantorSDK.Scripts.Config.BlockingOverlay", "loadingOverlay": "Overlays/None", "blurOverlay": "Overlays/Blur"})",
    };
    for (const char* text : badBlocking) {
        fx.WriteResource("Bad Overlay.json", text);
        EXPECT_EQ(engine::Resources::Load<BlockingOverlay>("Bad Overlay"), nullptr) << text;
    }
    // Here the path has the wrong JSON type, then is absent altogether.
    const char* badLoading[] = {
        R"({"$type": "VantorSDK.Scripts.Config.LoadingOverlay_SO", "loadingTemplate": 1})",
        R"({"$type": "VantorSDK.Scripts.Config.LoadingOverlay_SO"})",
    };
    for (const char* text : badLoading) {
        fx.WriteResource("Bad Loading Overlay.json", text);
        EXPECT_EQ(engine::Resources::Load<LoadingOverlay_SO>("Bad Loading Overlay"), nullptr) << text;
    }
}

TEST_F(OverlayAssetsTest, ALoadingOverlayHandleDestroysItsOverlayOnceHoweverOftenItIsDisposed) {
    fx.WriteResource("Loading Overlay.json",
                     R"({"$type": "VantorSDK.Scripts.Config.LoadingOverlay_SO", "loadingTemplate": "Overlays/Loading"})");
    auto* asset = engine::Resources::Load<LoadingOverlay_SO>("Loading Overlay");
    ASSERT_TRUE(asset);
    {
        auto handle = asset->Create();
        // Taken before disposal, because the handle no longer leads to the object afterwards.
        engine::Ref<engine::GameObject> overlay = handle.overlay();
        ASSERT_TRUE(overlay);
        EXPECT_TRUE(overlay->activeSelf());
        handle.Dispose();
        handle.Dispose();
        // A frame runs before the checks so that the requested destruction has taken effect.
        fx.Frames(1);
        EXPECT_FALSE(overlay);
        EXPECT_EQ(Destroyed(), 1);
    } // leaving the scope disposes once more: nothing left to destroy
    fx.Frames(1);
    EXPECT_EQ(Destroyed(), 1);

    // A handle that goes out of scope undisposed, or is moved from, ends its overlay once too.
    {
        auto first = asset->Create();
        auto second = std::move(first);
        // The move emptied first, so this disposal must not touch the overlay second now owns.
        first.Dispose();
        EXPECT_TRUE(second.overlay());
    }
    fx.Frames(1);
    // The count is cumulative: one from the first block plus one from second leaving its scope.
    EXPECT_EQ(Destroyed(), 2);
}
