/*
 * Builds a small tree of nested canvases and checks which one each lookup stops at, then again
 * with one of them inactive, and that null is refused.
 */
#include "SharedSDK/Scripts/Extensions/CanvasExtensions.h"

#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Extensions::CanvasExtensions;
using namespace engine;

namespace {

class CanvasExtensionsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    // With a null parent the canvas becomes the top of a tree.
    Canvas* Nest(const char* name, Transform* parent, bool overrideSorting = false) {
        auto* go = GameObject::CreateUI(name, parent);
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetOverrideSorting(overrideSorting);
        return canvas;
    }
};

TEST_F(CanvasExtensionsTest, TheRootAndTheSortingCanvasOfNestedCanvases) {
    // The chain runs root, holder, overriding, plain, deep, with loose beside holder under root;
    // holder shows that an object without a canvas is passed over.
    auto* root = Nest("root", nullptr);
    auto* holder = GameObject::CreateUI("holder", root->transform()); // not a canvas itself
    auto* overriding = Nest("overriding", holder->transform(), true);
    auto* plain = Nest("plain", overriding->transform());
    auto* deep = Nest("deep", plain->transform());
    auto* loose = Nest("loose", root->transform());

    EXPECT_EQ(CanvasExtensions::GetRootCanvas(deep), root);
    // The canvas named plain does not override sorting, so the walk passes it and stops at
    // overriding.
    EXPECT_EQ(CanvasExtensions::GetSortingCanvasAncestor(deep), overriding);
    EXPECT_EQ(CanvasExtensions::GetSortingCanvasAncestor(overriding), overriding);
    // Nothing on the way overrides sorting, so the walk ends at the top canvas.
    EXPECT_EQ(CanvasExtensions::GetSortingCanvasAncestor(loose), root);
    EXPECT_EQ(CanvasExtensions::GetSortingCanvasAncestor(root), root);

    // Inactive canvases on the way count only when asked for.
    overriding->gameObject()->SetActive(false);
    root->gameObject()->SetActive(true);
    // The canvases plain and deep are inactive in the hierarchy too, being below overriding.
    EXPECT_EQ(CanvasExtensions::GetSortingCanvasAncestor(deep, true), overriding);
    EXPECT_EQ(CanvasExtensions::GetRootCanvas(deep, true), root);
    EXPECT_THROW(CanvasExtensions::GetRootCanvas(nullptr), rt::ArgumentNullException);
    try {
        CanvasExtensions::GetSortingCanvasAncestor(nullptr);
        FAIL();
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "canvas");
    }
}

} // namespace
