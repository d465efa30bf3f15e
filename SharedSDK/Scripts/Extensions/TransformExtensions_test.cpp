/*
 * Builds small hierarchies and checks which objects survive the destroy helpers, then checks paths
 * and rectangle conversion. Destroying is tested both outside play, where objects vanish at once,
 * and in play, where they go at the end of the frame. In play a frame therefore has to run before
 * the result is checked.
 */
#include "SharedSDK/Scripts/Extensions/TransformExtensions.h"

#include "SharedSDK/Scripts/Extensions/EngineObjectExtensions.h"
#include "engine/Ref.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

using namespace SharedSDK::Scripts::Extensions;
using engine::GameObject;

namespace {

// The tag defaults to "Untagged", so a child counts as a placeholder only where a test asks for
// it.
GameObject* Child(GameObject* parent, const std::string& name, const std::string& tag = "Untagged") {
    auto* go = GameObject::Create(name, parent->transform());
    go->SetTag(tag);
    return go;
}

TEST(TransformExtensionsTest, DestroyAllChildrenTakesEveryChildInAndOutOfPlay) {
    engine::testing::EngineFixture fx;
    // Outside play (the engine not booted): destroys happen at once, under the walk.
    fx.Create();
    auto* editorRoot = GameObject::Create("root");
    // Five children make a walk over the live list visible: by index it would destroy c0, c2 and
    // c4 and leave c1 and c3.
    for (int i = 0; i < 5; ++i) Child(editorRoot, "c" + std::to_string(i));
    TransformExtensions::DestroyAllChildren(editorRoot->transform());
    EXPECT_EQ(editorRoot->transform()->childCount(), 0);

    // In play they go at the end of the frame.
    fx.Boot();
    auto* root = GameObject::Create("root");
    for (int i = 0; i < 3; ++i) Child(root, "c" + std::to_string(i));
    TransformExtensions::DestroyAllChildren(root->transform());
    // Still three: in play the destroys are only queued until the frame below has run.
    EXPECT_EQ(root->transform()->childCount(), 3);
    fx.Frame();
    EXPECT_EQ(root->transform()->childCount(), 0);
    TransformExtensions::DestroyAllChildren(nullptr);
}

TEST(TransformExtensionsTest, PlaceholderChildrenGoAndOnlyDirectChildrenAreTested) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    auto* container = GameObject::Create("container");
    // Refs turn false once their object is destroyed, so they can be tested after the frame where
    // a raw pointer would dangle.
    engine::Ref<GameObject> a = Child(container, "a", "Placeholder");
    engine::Ref<GameObject> b = Child(container, "b");
    // Tagged, but under b and not under the container. It must survive, since b has no placeholder
    // tag and the walk does not go deeper.
    engine::Ref<GameObject> grandchild = Child(b.Get(), "deep", "Placeholder");
    engine::Ref<GameObject> c = Child(container, "c", "Placeholder");
    EXPECT_TRUE(TransformExtensions::IsPlaceholder(a->transform()));
    EXPECT_FALSE(TransformExtensions::IsPlaceholder(b->transform()));
    EXPECT_FALSE(TransformExtensions::IsPlaceholder(nullptr));
    TransformExtensions::DestroyPlaceholderChildren(container->transform());
    fx.Frame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(c);
    EXPECT_TRUE(b);
    EXPECT_TRUE(grandchild);

    // SafeDestroyGo ignores what is already on its way out.
    TransformExtensions::SafeDestroyGo(b->transform());
    TransformExtensions::SafeDestroyGo(nullptr);
    fx.Frame();
    EXPECT_FALSE(b);
    EngineObjectExtensions::SafeDestroy(nullptr);
}

TEST(TransformExtensionsTest, PathsAndRects) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    auto* a = GameObject::Create("A");
    auto* b = Child(a, "B");
    EXPECT_EQ(TransformExtensions::GetPath(b->transform()), "A/B");
    EXPECT_EQ(TransformExtensions::GetPath(a->transform()), "A");
    // Null is refused here, whereas the destroy helpers accept it quietly.
    EXPECT_THROW(TransformExtensions::GetPath(nullptr), rt::ArgumentNullException);

    a->transform()->SetLocalPosition({10, 20, 0});
    a->transform()->SetLocalScale({2, 3, 1});
    auto world = TransformExtensions::TransformRect(a->transform(), engine::Rect(1, 1, 4, 5));
    // The corner is scaled and moved, 1 * 2 + 10 = 12 and 1 * 3 + 20 = 23; the size is only
    // scaled, 4 * 2 = 8 and 5 * 3 = 15.
    EXPECT_EQ(world, engine::Rect(12, 23, 8, 15));
    // The way back takes the position off before dividing: (12 - 10) / 2 = 1 and (23 - 20) / 3 =
    // 1.
    EXPECT_EQ(TransformExtensions::InverseTransformRect(a->transform(), world), engine::Rect(1, 1, 4, 5));
    try {
        TransformExtensions::TransformRect(nullptr, {});
        FAIL();
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "t");
    }
}

} // namespace
