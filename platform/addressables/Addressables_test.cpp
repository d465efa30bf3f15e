/*
 * Drives the addressables operations through a real engine fixture and checks their status,
 * results, reference counts and the objects they make. Each test starts from an emptied package
 * and a booted scene with one template under the key "badge-guid", which two groups hold. Tests
 * start operations, run frames until a handle is done, then release it and look at what is left.
 * The catalogue, test controls and counters are static and shared by all tests, so they are reset
 * before and after each one.
 */
#include "platform/addressables/Addressables.h"

#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/testing/EngineFixture.h"
#include "platform/addressables/AssetReference.h"

#include <gtest/gtest.h>

using namespace platform::addressables;
using Kind = Addressables::OperationKind;
using engine::GameObject;

namespace {

// Counts its wakes, so a test sees whether a template's objects came to life.
class Badge : public engine::Component {
public:
    // Static, so the count outlives any one object and any one test; SetUp has to zero it.
    static inline int wakes = 0;
    void Awake() override { ++wakes; }
};

class AddressablesTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        // Must come before Boot: the reset empties the catalogue that Boot fills.
        Addressables::ResetForTesting();
        Badge::wakes = 0;
        Boot();
    }
    void TearDown() override { Addressables::ResetForTesting(); }

    // With restart set, the engine starts again within the same test and the same keys and groups
    // are registered a second time. The package is not reset in between, so what a test finds
    // afterwards includes what was marked on disk earlier.
    void Boot(bool restart = false) {
        auto build = [](engine::Scene) {
            engine::Prefab::Register("Badge", [](engine::Transform* parent) {
                auto* badge = GameObject::Create("Badge", parent);
                badge->AddComponent<Badge>();
                // An offset that differs from zero on x lets a test tell local from world
                // placement: under a parent at x = 10 it gives 11 when relative and 1 when taken
                // as world coordinates.
                badge->transform()->SetLocalPosition({1, 2, 0});
                return badge;
            });
        };
        restart ? fx.Restart(build) : fx.Boot(build);
        Addressables::RegisterTemplate("badge-guid", "Badge");
        Addressables::RegisterGroup("boot", 1048576, {"badge-guid"});
        Addressables::RegisterGroup("extra", 2048, {"badge-guid"});
    }
    // Works for a handle of any result type. A failed ASSERT returns only from this helper, so the
    // calling test still runs its next lines.
    template <class H>
    void Finish(const H& handle) {
        ASSERT_TRUE(fx.RunUntil([&] { return handle.IsDone(); }, 5));
    }
};

TEST_F(AddressablesTest, OperationsFinishInALaterFrame) {
    auto size = Addressables::GetDownloadSizeAsync("boot");
    EXPECT_TRUE(size.IsValid());
    EXPECT_FALSE(size.IsDone());
    EXPECT_EQ(size.Status(), AsyncOperationStatus::None);
    // One frame is enough, since the engine's asynchronous pass finishes operations that are
    // neither held nor waiting.
    fx.Frame();
    EXPECT_EQ(size.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(size.Result(), 1048576);
    EXPECT_EQ(size.ReferenceCount(), 1);
    Addressables::Release(size);
    // Release took the handle by const reference, yet this handle is now invalid: validity follows
    // the operation's references, not the handle object. After that IsValid may still be asked,
    // while Status throws.
    EXPECT_FALSE(size.IsValid());
    EXPECT_THROW(size.Status(), rt::InvalidOperationException);
    EXPECT_EQ(Addressables::ReleaseCountForTesting(), 1);
    EXPECT_EQ(Addressables::LiveOperationCountForTesting(), 0);
}

TEST_F(AddressablesTest, ADownloadMarksItsGroupsPresentForLaterRuns) {
    // A key stands for every group that holds it.
    auto both = Addressables::GetDownloadSizeAsync("badge-guid");
    Finish(both);
    EXPECT_EQ(both.Result(), 1048576 + 2048);

    auto download = Addressables::DownloadDependenciesAsync("boot");
    Finish(download);
    EXPECT_EQ(download.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_TRUE(Addressables::IsGroupPresent("boot"));
    EXPECT_FALSE(Addressables::IsGroupPresent("extra"));
    EXPECT_TRUE(std::filesystem::exists(fx.DataPath() / "addressables" / "boot.present"));

    // Only the marker file carries the download over the restart. The group "boot" then has 0
    // bytes left, and the key shared by both groups drops from 1050624 to the 2048 of "extra".
    Boot(true);
    auto size = Addressables::GetDownloadSizeAsync("boot");
    Finish(size);
    EXPECT_EQ(size.Result(), 0);
    auto rest = Addressables::GetDownloadSizeAsync("badge-guid");
    Finish(rest);
    EXPECT_EQ(rest.Result(), 2048);
}

TEST_F(AddressablesTest, UnknownKeysAndBadGroupNamesAreRefused) {
    // An unknown key does not throw at the call; the failure arrives through the handle when the
    // operation finishes.
    auto size = Addressables::GetDownloadSizeAsync("nothing");
    auto load = Addressables::LoadAssetAsync<GameObject>("nothing");
    auto instance = Addressables::InstantiateAsync("nothing");
    // Waiting for the operation started last also covers the two started before it.
    Finish(instance);
    // Handles of three different result types convert to the untyped handle, so one loop can check
    // them all.
    for (const AsyncOperationHandle<>& handle : {AsyncOperationHandle<>(size), AsyncOperationHandle<>(load),
                                                 AsyncOperationHandle<>(instance)}) {
        EXPECT_EQ(handle.Status(), AsyncOperationStatus::Failed);
        EXPECT_EQ(rt::ExceptionMessage(handle.OperationException()),
                  "Exception of type 'InvalidKeyException' was thrown. No Location found for Key=nothing");
    }
    EXPECT_EQ(load.Result(), nullptr);
    // A group name becomes part of a file name, so separators are refused. The name ".." is
    // refused too although it holds only permitted characters, so checking characters alone would
    // not do.
    for (const char* name : {"", "..", "a/b", "../boot", "bo ot"})
        EXPECT_THROW(Addressables::RegisterGroup(name, 1), rt::ArgumentException) << name;
}

TEST_F(AddressablesTest, InstancesLiveUntilTheirInstanceRelease) {
    auto* parent = GameObject::Create("Parent");
    parent->transform()->SetPosition({10, 0, 0});
    auto local = Addressables::InstantiateAsync("badge-guid", parent->transform(), false);
    auto world = Addressables::InstantiateAsync("badge-guid", parent->transform(), true);
    auto placed = Addressables::InstantiateAsync("badge-guid", engine::Vector3{5, 5, 0}, engine::Quaternion::identity(),
                                                 parent->transform());
    Finish(placed);
    EXPECT_EQ(Badge::wakes, 3);
    GameObject* a = local.Result();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    // The parent's 10 plus the template's 1. The world-space instance below keeps x = 1 under the
    // same parent, and the placed one takes the 5 it was given.
    EXPECT_EQ(a->transform()->position().x, 11);
    EXPECT_EQ(world.Result()->transform()->parent(), parent->transform());
    EXPECT_EQ(world.Result()->transform()->position().x, 1);
    EXPECT_EQ(placed.Result()->transform()->position().x, 5);

    // Taken before the release, because the weak reference is what shows later that the object is
    // gone.
    engine::Ref<GameObject> first(a);
    EXPECT_TRUE(Addressables::ReleaseInstance(a));
    EXPECT_FALSE(local.IsValid());
    // An instance is checked only after a frame has run, unlike a loaded template, which goes at
    // once.
    fx.Frame();
    EXPECT_FALSE(first);
    EXPECT_FALSE(Addressables::ReleaseInstance(parent)); // not the package's

    engine::Ref<GameObject> second(world.Result());
    EXPECT_TRUE(Addressables::ReleaseInstance(world));
    fx.Frame();
    EXPECT_FALSE(second);
    // The refused release of the parent is not counted. The one live operation left is the placed
    // instance.
    EXPECT_EQ(Addressables::ReleaseCountForTesting(), 2);
    EXPECT_EQ(Addressables::LiveOperationCountForTesting(), 1);
}

TEST_F(AddressablesTest, ALoadedTemplateStaysAsleepWhileItsHandleLives) {
    auto load = Addressables::LoadAssetAsync<GameObject>("badge-guid");
    Finish(load);
    ASSERT_NE(load.Result(), nullptr);
    EXPECT_EQ(Badge::wakes, 0);
    EXPECT_FALSE(load.Result()->activeInHierarchy());
    engine::Ref<GameObject> loaded(load.Result());
    Addressables::Release(load);
    // No frame is needed here: the load operation destroys its template immediately when its last
    // reference is given back.
    EXPECT_FALSE(loaded);
}

TEST_F(AddressablesTest, AChainWaitsForItsDependencyAndKeepsItAlive) {
    auto inner = Addressables::InstantiateAsync("badge-guid");
    auto chain = Addressables::CreateChainOperation<std::string, GameObject*>(
        inner, [](AsyncOperationHandle<GameObject*> done) { return done.Result()->name(); });
    // One reference belongs to the caller, the other was acquired by the chain when it was
    // constructed.
    EXPECT_EQ(inner.ReferenceCount(), 2);
    Addressables::Release(inner); // the caller's reference; the chain keeps its own
    Finish(chain);
    EXPECT_EQ(chain.Result(), "Badge(Clone)");
    EXPECT_TRUE(inner.IsValid());
    engine::Ref<GameObject> object(inner.Result());
    Addressables::Release(chain);
    // Destroying the chain gives back its reference on the dependency, which was the last one, so
    // the instance goes as well.
    EXPECT_FALSE(inner.IsValid());
    fx.Frame();
    EXPECT_FALSE(object);

    // A failing dependency fails the chain; a throwing callback fails it with its own failure.
    Addressables::SetFailureForTesting(Kind::Instantiate, "no memory");
    // The callback's 1 is never produced: the chain sees the failed dependency and passes its
    // exception on without calling back. The second chain is unaffected by the control, which
    // applies to instantiation only.
    auto failed = Addressables::CreateChainOperation<int, GameObject*>(Addressables::InstantiateAsync("badge-guid"),
                                                                      [](auto) { return 1; });
    auto thrown = Addressables::CreateChainOperation<int, std::int64_t>(
        Addressables::GetDownloadSizeAsync("boot"), [](auto) -> int { throw rt::FormatException("bad size"); });
    Finish(thrown);
    Finish(failed);
    EXPECT_EQ(rt::ExceptionMessage(failed.OperationException()), "no memory");
    EXPECT_EQ(rt::ExceptionMessage(thrown.OperationException()), "bad size");
}

TEST_F(AddressablesTest, HeldOperationsWaitAndTheirTasksCarryTheOutcome) {
    Addressables::SetHoldForTesting(Kind::Download, true);
    auto download = Addressables::DownloadDependenciesAsync("boot");
    // Taken while the operation is still pending, so the task has to be completed by the operation
    // later.
    auto task = download.Task();
    fx.Frames(5);
    EXPECT_FALSE(download.IsDone());
    EXPECT_FALSE(task.IsCompleted());
    Addressables::SetHoldForTesting(Kind::Download, false);
    fx.Frame();
    EXPECT_TRUE(task.IsCompletedSuccessfully());

    Addressables::SetFailureForTesting(Kind::GetDownloadSize, "offline");
    auto size = Addressables::GetDownloadSizeAsync("boot");
    auto sizeTask = size.Task();
    Finish(size);
    ASSERT_TRUE(sizeTask.IsFaulted());
    EXPECT_EQ(rt::ExceptionMessage(sizeTask.Exception()->InnerException()), "offline");
    // A failed operation of a number type reports 0, so the result alone can't tell failure from
    // "nothing left to download"; the status can.
    EXPECT_EQ(size.Result(), 0);

    // Released before it finished: whoever waits learns it.
    Addressables::SetHoldForTesting(Kind::Load, true);
    auto load = Addressables::LoadAssetAsync<GameObject>("badge-guid");
    auto loadTask = load.Task();
    Addressables::Release(load);
    // Checked without running a frame: the release itself faults the waiting task.
    ASSERT_TRUE(loadTask.IsFaulted());
    EXPECT_EQ(rt::ExceptionMessage(loadTask.Exception()->InnerException()), "the operation was released before it finished");

    // Releasing a handle twice is refused with an error line.
    Addressables::Release(load);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "Addressables: cannot release an operation handle that is not valid"));
    // Only the first release of the load counts; the refused second one adds nothing.
    EXPECT_EQ(Addressables::ReleaseCountForTesting(), 1);
}

TEST_F(AddressablesTest, InitialisationReleasesItselfUnlessAskedNotTo) {
    auto automatic = Addressables::InitializeAsync();
    auto kept = Addressables::InitializeAsync(false);
    Finish(kept);
    // The default lets the operation give back its own reference on finishing, so its handle can't
    // be read afterwards. Pass false to inspect the outcome.
    EXPECT_FALSE(automatic.IsValid());
    ASSERT_TRUE(kept.IsValid());
    EXPECT_EQ(kept.Status(), AsyncOperationStatus::Succeeded);
    EXPECT_EQ(Addressables::CallsForTesting(), (std::vector<std::string>{"InitializeAsync", "InitializeAsync"}));
}

TEST_F(AddressablesTest, AReferenceNamesItsAssetByKey) {
    AssetReference none;
    EXPECT_FALSE(none.RuntimeKeyIsValid());
    AssetReference badge("badge-guid");
    EXPECT_TRUE(badge.RuntimeKeyIsValid());
    auto handle = badge.InstantiateAsync();
    Finish(handle);
    EXPECT_NE(handle.Result()->GetComponent<Badge>(), nullptr);
}

} // namespace

// A synchronous wait finishes a chain and its dependency in the frame it is asked for, and the engine's
// later pass leaves the finished operations alone; a held kind cannot finish that way.
TEST_F(AddressablesTest, AWaitForCompletionFinishesAChainAtOnceUnlessItsKindIsHeld) {
    auto inner = Addressables::InstantiateAsync("badge-guid");
    // Counts callback runs, to show that the frames after the wait don't run the callback again.
    int built = 0;
    auto chain = Addressables::CreateChainOperation<GameObject*, GameObject*>(inner, [&](AsyncOperationHandle<GameObject*> done) {
        ++built;
        return done.Result();
    });
    Addressables::Release(inner);
    // No frame has run yet. The chain first completes its dependency, then itself, so the object
    // exists and has woken when this returns.
    EXPECT_TRUE(chain.WaitForCompletion());
    ASSERT_EQ(chain.Status(), AsyncOperationStatus::Succeeded);
    ASSERT_NE(chain.Result(), nullptr);
    EXPECT_EQ(Badge::wakes, 1);
    fx.Frames(2);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(Badge::wakes, 1);
    Addressables::Release(chain);

    Addressables::SetHoldForTesting(Kind::Instantiate, true);
    auto held = Addressables::InstantiateAsync("badge-guid");
    // The hold is checked before any work, so waiting returns false and leaves the operation
    // pending instead of blocking.
    EXPECT_FALSE(held.WaitForCompletion());
    EXPECT_FALSE(held.IsDone());
    Addressables::Release(held);
}

// The control that makes a kind succeed without a result: no object is made, and the handle says so.
TEST_F(AddressablesTest, AnEmptySuccessYieldsNoObject) {
    Addressables::SetEmptySuccessForTesting(Kind::Instantiate, true);
    auto empty = Addressables::InstantiateAsync("badge-guid");
    Finish(empty);
    EXPECT_EQ(empty.Status(), AsyncOperationStatus::Succeeded);
    // The operation succeeds with a default value, null for a pointer, without running its work;
    // that is why nothing woke. Callers must check the result as well as the status.
    EXPECT_EQ(empty.Result(), nullptr);
    EXPECT_EQ(Badge::wakes, 0);
    Addressables::Release(empty);
    // The control stays on until cleared, so the next instantiation would come back empty too.
    Addressables::SetEmptySuccessForTesting(Kind::Instantiate, false);
    auto made = Addressables::InstantiateAsync("badge-guid");
    Finish(made);
    EXPECT_NE(made.Result(), nullptr);
    Addressables::ReleaseInstance(made);
}
