/*
 * Exercises the addressable load and instantiate helpers in a booted test engine, with one
 * template registered under the key "panel-guid". Where a test starts an operation, it runs frames
 * until that is done, then checks the result, the life of the object or the number of live
 * operations. The fixture resets the Addressables state and the wake record before each test, so
 * those counts belong to that test alone.
 */
#include "sdk/Scripts/AssetLoading/AddressableHelper.h"

#include "engine/Prefab.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Registration.h"
#include "sdk/Scripts/AssetLoading/ComponentReference.h"
#include "sdk/Scripts/Extensions/AsyncOperationExtensions.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace VantorSDK::Scripts::AssetLoading;
using VantorSDK::Scripts::Extensions::AsyncOperationExtensions;
using platform::addressables::Addressables;
using platform::addressables::AssetReference;
using platform::addressables::AsyncOperationHandle;
using platform::addressables::AsyncOperationStatus;
using engine::GameObject;

namespace assettest {
// The component a streak panel template carries.
class Panel : public engine::Component {
public:
    // Static, so it outlives the panels and is shared between tests; SetUp has to clear it.
    static inline std::vector<bool> wokeActive; // whether its object was active in the scene when it woke
    // Records true only for a panel that wakes active and under a parent; one that wakes as a root
    // object records false.
    void Awake() override { wokeActive.push_back(gameObject()->activeInHierarchy() && gameObject()->transform()->parent()); }
};
// Never added to the template, so looking it up there finds nothing.
class Missing : public engine::Component {};
} // namespace assettest

RT_TYPE_NAME(assettest::Panel, "Tests.AssetLoading.Panel")
RT_TYPE_NAME(assettest::Missing, "Tests.AssetLoading.Missing")

using assettest::Missing;
using assettest::Panel;

namespace {

class AddressableHelperTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        Addressables::ResetForTesting();
        Panel::wokeActive.clear();
        // The tests count the package's operations: the start-up's bootstrap stays out.
        fx.options().registration = [](engine::Startup& startup) {
            VantorSDK::Register(startup);
            startup.Remove("AddressableBootstrapper.Initialize");
        };
        fx.Boot([](engine::Scene) {
            // Builds the template's object on demand, with exactly one Panel on it.
            engine::Prefab::Register("Streak Panel", [](engine::Transform* parent) {
                auto* panel = GameObject::Create("Streak Panel", parent);
                panel->AddComponent<Panel>();
                return panel;
            });
        });
        // Ties the key that the tests' references carry to the prefab registered above by name.
        Addressables::RegisterTemplate("panel-guid", "Streak Panel");
    }
    void TearDown() override { Addressables::ResetForTesting(); }

    template <class H>
    void Finish(const H& handle) {
        // A fatal assertion leaves only this function, so after a timeout the calling test still
        // runs on to its own checks.
        ASSERT_TRUE(fx.RunUntil([&] { return handle.IsDone(); }, 5));
    }

    AssetReference panel{"panel-guid"};
};

// The message of the failure a call raises at once ("" when it raises none).
std::string Raised(const std::function<void()>& call) {
    try {
        call();
    } catch (...) {
        return rt::ExceptionMessage(std::current_exception());
    }
    return "";
}

// Most cases break several rules at once, and the message shows which check came first. For
// example, GameObject with an empty key off the main thread breaks three rules, yet the component
// message wins; Panel with the same key and thread gets the thread message, ahead of the key
// check.
TEST_F(AddressableHelperTest, ChecksRaiseAtOnceInTheirOrder) {
    AssetReference empty("");
    struct Case {
        const char* name;
        bool offMainThread;
        std::function<void()> call;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no reference, instantiate", true,
         [] { AddressableHelper::InstantiateAsyncT<GameObject>(nullptr, nullptr, false); },
         "Value cannot be null. (Parameter 'assetReference')"},
        {"no reference, load", true, [] { AddressableHelper::LoadAssetAsyncT<Panel>(nullptr); },
         "Value cannot be null. (Parameter 'assetReference')"},
        {"not a component, before the thread check", true,
         [&] { AddressableHelper::InstantiateAsyncT<GameObject>(&empty, nullptr, false); }, "Can only instantiate Components"},
        {"off the main thread", true, [&] { AddressableHelper::InstantiateAsyncT<Panel>(&empty, nullptr, false); },
         "must be executed on main thread"},
        {"off the main thread, load", true, [&] { AddressableHelper::LoadAssetAsyncT<Panel>(&empty); },
         "must be executed on main thread"},
        {"empty key", false,
         [&] { AddressableHelper::InstantiateAsyncT<Panel>(&empty, engine::Vector3{}, engine::Quaternion::identity(), nullptr); },
         "assetReference.RuntimeKeyIsValid()"},
        {"empty key, load", false, [&] { AddressableHelper::LoadAssetAsyncT<GameObject>(&empty); },
         "assetReference.RuntimeKeyIsValid()"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string message;
        // The exception is caught inside the thread, since one that escaped would terminate the
        // process; the join makes the message ready to read.
        if (c.offMainThread)
            std::thread([&] { message = Raised(c.call); }).join();
        else
            message = Raised(c.call);
        EXPECT_EQ(message, c.message);
    }
    EXPECT_TRUE(Addressables::CallsForTesting().empty()); // nothing was started
}

TEST_F(AddressableHelperTest, AnInstanceYieldsItsComponentAndLivesUntilReleased) {
    auto* parent = GameObject::Create("Window");
    auto handle = AddressableHelper::InstantiateAsyncT<Panel>(&panel, parent->transform(), false);
    Finish(handle);
    ASSERT_EQ(handle.Status(), AsyncOperationStatus::Succeeded);
    Panel* component = handle.Result();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->transform()->parent(), parent->transform());
    // The one reference is the caller's: ComponentOf has already given back its own on the inner
    // operation, so a single release is enough to end the chain.
    EXPECT_EQ(handle.ReferenceCount(), 1);

    // A weak reference taken before the release, because the handle can't be asked for the object
    // afterwards.
    engine::Ref<GameObject> object(component->gameObject());
    fx.Frames(3);
    EXPECT_TRUE(object); // the chained handle keeps it
    AsyncOperationExtensions::ReleaseInstantiatedAsset(handle);
    fx.Frame();
    EXPECT_FALSE(object);
    // Zero shows that the inner instantiation ended together with the chained operation, not just
    // the handle the caller held.
    EXPECT_EQ(Addressables::LiveOperationCountForTesting(), 0);

    // A handle that was never set, or is gone, is left alone.
    AsyncOperationExtensions::ReleaseInstantiatedAsset(handle);
    AsyncOperationExtensions::ReleaseLoadedAsset(AsyncOperationHandle<>());
    EXPECT_EQ(fx.CountLines(engine::LogType::Error), 0u);
}

// Both calls use the same template and lack the same component. The helper passes requireComponent
// as true and fails; the reference passes false and succeeds with a null result, so its callers
// must check for null.
TEST_F(AddressableHelperTest, ATemplateWithoutTheComponentFailsOnlyThroughTheHelper) {
    auto helper = AddressableHelper::InstantiateAsyncT<Missing>(&panel, nullptr, false);
    ComponentReference<Missing> reference("panel-guid");
    auto direct = reference.InstantiateAsync();
    Finish(helper);
    Finish(direct);

    EXPECT_EQ(helper.Status(), AsyncOperationStatus::Failed);
    EXPECT_EQ(rt::ExceptionMessage(helper.OperationException()),
              "Could not find component Tests.AssetLoading.Missing in panel-guid");
    auto awaited = helper.Task();
    ASSERT_TRUE(awaited.IsFaulted()); // the caller's await turns it into a failure

    EXPECT_EQ(direct.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(direct.Result(), nullptr);
}

// Covers both branches of the load: GameObject is not a component type and yields the object
// itself, while Panel and Missing go through the component step.
TEST_F(AddressableHelperTest, LoadingYieldsTheTemplateOrItsComponent) {
    auto object = AddressableHelper::LoadAssetAsyncT<GameObject>(&panel);
    auto component = AddressableHelper::LoadAssetAsyncT<Panel>(&panel);
    auto missing = AddressableHelper::LoadAssetAsyncT<Missing>(&panel);
    Finish(missing);
    Finish(object);
    ASSERT_NE(object.Result(), nullptr);
    EXPECT_EQ(object.Result()->name(), "Streak Panel(Clone)");
    ASSERT_NE(component.Result(), nullptr);
    EXPECT_EQ(missing.Status(), AsyncOperationStatus::Failed);
    EXPECT_TRUE(Panel::wokeActive.empty()); // loaded templates do not come to life
    // The untyped handle lets one list hold three result types. The failed operation is released
    // as well, since it counts as live until then.
    for (const AsyncOperationHandle<>& handle : {AsyncOperationHandle<>(object), AsyncOperationHandle<>(component),
                                                 AsyncOperationHandle<>(missing)})
        AsyncOperationExtensions::ReleaseLoadedAsset(handle);
    EXPECT_EQ(Addressables::LiveOperationCountForTesting(), 0);
}

// The instance is first created under an inactive holder, where Awake can't run, and is then moved
// to the window.
TEST_F(AddressableHelperTest, AnInactiveInstantiationWakesOnlyUnderItsParent) {
    auto* window = GameObject::Create("Window");
    ComponentReference<Panel> reference("panel-guid");
    auto handle = reference.InstantiateAsyncWithInactive(window->transform(), false);
    engine::Ref<GameObject> holder;
    // The reference does not hand out its holder, so the test finds it by name among the root
    // objects.
    for (auto* root : engine::detail::LoadedRootObjects())
        if (root->name() == "inactive") holder = root;
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->activeSelf());
    Finish(handle);
    ASSERT_NE(handle.Result(), nullptr);
    EXPECT_EQ(handle.Result()->transform()->parent(), window->transform());
    EXPECT_TRUE(handle.Result()->gameObject()->activeInHierarchy());
    // Exactly one entry, and it is true: the panel woke once, already active and under a parent. A
    // wake during creation would have added another entry.
    EXPECT_EQ(Panel::wokeActive, std::vector<bool>{true});
    // The holder is destroyed with a deferred Destroy, so a frame has to pass before the reference
    // reads as empty.
    fx.Frame();
    EXPECT_FALSE(holder);

    engine::Ref<GameObject> instance(handle.Result()->gameObject());
    reference.ReleaseInstance(handle);
    fx.Frame();
    EXPECT_FALSE(instance);
}

TEST_F(AddressableHelperTest, AReferenceAcceptsOnlyTemplatesThatCarryItsComponent) {
    ComponentReference<Panel> reference("panel-guid");
    auto* withPanel = GameObject::Create("With");
    withPanel->AddComponent<Panel>();
    auto* without = GameObject::Create("Without");
    EXPECT_TRUE(reference.ValidateAsset(withPanel));
    EXPECT_FALSE(reference.ValidateAsset(without));
    // A null object fails the dynamic_cast test and is refused without being dereferenced.
    EXPECT_FALSE(reference.ValidateAsset(static_cast<engine::Object*>(nullptr)));
    // The string overload refuses every path, even one that names a fitting template, because a
    // path alone doesn't show the components.
    EXPECT_FALSE(reference.ValidateAsset(std::string("Assets/Streak Panel.prefab")));
}

} // namespace
