/*
 * Runs the service singletons through a test engine: creation on first read, adoption of scene
 * objects, duplicates, shutdown, linked creation and registry lookups. Several small services each
 * change one rule, such as staying in their scene or not registering. The fixture adds its own
 * links between types before boot, and a shared list records the order of wakes. The tests step
 * frames by hand and check scene loads and ordinary destruction after a frame has run.
 */
#include "sdk/Scripts/General/GameSdk.h"
#include "sdk/Scripts/General/SingleInstance.h"
#include "sdk/Scripts/General/Singleton.h"

#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Attributes/LinkedSingletonAttribute.h"
#include "sdk/Scripts/General/SdkDisabledException.h"
#include "sdk/Scripts/General/UserEventArgs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace VantorSDK::Scripts::General;
using engine::LogType;

namespace SingletonTests {

std::vector<std::string> g_woke;

// Not a component: the registry reaches it by a cast across from the component that also derives
// from it.
class IThing {
public:
    virtual ~IThing() = default;
};

class PlainService : public Singleton<PlainService> {
public:
    void Awake() override {
        // The base runs first, since it decides whether this object is a duplicate.
        Singleton::Awake();
        if (!IsDuplicate()) g_woke.push_back("PlainService");
    }
};

class ThingOne : public Singleton<ThingOne>, public IThing {};
class ThingTwo : public Singleton<ThingTwo>, public IThing {};

class SceneBound : public Singleton<SceneBound> {
public:
    // Set in the constructor, because the wake during AddComponent already reads it.
    SceneBound() { moveToRoot = false; }
};

class NotOnDemand : public Singleton<NotOnDemand> {
public:
    bool AllowCreationOnDemand() const override { return false; }
};

class Unregistered : public Singleton<Unregistered> {
public:
    bool RegisterAsService() const override { return false; }
};

// A linked table: LinkHub wakes -> LinkC (scan 1) with its own LinkD, then LinkB (scan 2).
#define LINK_SERVICE(Name)                                                                                    \
    class Name : public Singleton<Name> {                                                                     \
    public:                                                                                                   \
        void Awake() override {                                                                               \
            g_woke.push_back(#Name);                                                                          \
            Singleton::Awake();                                                                               \
        }                                                                                                     \
    };
// Each adds its name before the base wake, which creates the linked services, so a parent is
// listed ahead of its children.
LINK_SERVICE(LinkHub)
LINK_SERVICE(LinkB)
LINK_SERVICE(LinkC)
LINK_SERVICE(LinkD)

class Panel : public SingleInstance<Panel> {};

} // namespace SingletonTests

using namespace SingletonTests;

// The long name appears in object names and in the warnings about a null instance; the persistence
// and registry lines use the short one.
RT_TYPE_NAME(SingletonTests::PlainService, "Tests.PlainService")
RT_TYPE_NAME(SingletonTests::ThingOne, "Tests.ThingOne")
RT_TYPE_NAME(SingletonTests::ThingTwo, "Tests.ThingTwo")
RT_TYPE_NAME(SingletonTests::IThing, "Tests.IThing")
RT_TYPE_NAME(SingletonTests::SceneBound, "Tests.SceneBound")
RT_TYPE_NAME(SingletonTests::NotOnDemand, "Tests.NotOnDemand")

namespace {
class SingletonTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        g_woke.clear();
        // The test's own marks, beside the SDK's.
        fx.Create();
        using VantorSDK::Scripts::Attributes::LinkedSingletonAttribute;
        // LinkB is registered first but with the number 2, so the row's order shows that the
        // number decides, not the order of registration.
        LinkedSingletonAttribute::Register<LinkB, LinkHub>(2);
        LinkedSingletonAttribute::Register<LinkC, LinkHub>(1);
        LinkedSingletonAttribute::Register<LinkD, LinkC>(3);
        // A table built earlier would not contain the marks just added.
        RootSingleton::RebuildLinkedSingletonList();
        fx.Boot();
    }
};
} // namespace

// The test does not ask for the root before the service: the service's wake needs it as a parent
// and so creates it.
TEST_F(SingletonTest, FirstReadCreatesTheRootFirstAndMakesTheServicePersistent) {
    ASSERT_FALSE(PlainService::IsCreated());
    PlainService* service = PlainService::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(PlainService::IsCreated());
    EXPECT_TRUE(service->WasInitialized());
    EXPECT_EQ(service->gameObject()->name(), "Tests.PlainService (Singleton)");

    ASSERT_TRUE(RootSingleton::IsCreated());
    auto* root = RootSingleton::Instance();
    EXPECT_EQ(root->gameObject()->name(), "Root Singleton Container (Persistent)");
    EXPECT_EQ(service->transform()->parent(), root->transform());
    EXPECT_EQ(service->gameObject()->scene().name(), "DontDestroyOnLoad");
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Making PlainService persistent"));
    EXPECT_EQ(PlainService::Instance(), service); // the same instance from now on
    EXPECT_TRUE(RootSingleton::HasService<PlainService>());

    // The service survives a single-mode scene load.
    engine::SceneManager::RegisterScene("next", [](engine::Scene) {});
    engine::SceneManager::LoadScene("next");
    fx.Frame();
    EXPECT_EQ(PlainService::Instance(), service);
}

TEST_F(SingletonTest, AServicePlacedInTheSceneIsFoundBeforeItWakesAndKeptByItsWake) {
    engine::SceneManager::RegisterScene("placed", [](engine::Scene) {
        auto* holder = engine::GameObject::Create("holder");
        // Deactivated before the component is added, since otherwise it would wake at once.
        holder->SetActive(false);
        holder->AddComponent<PlainService>(); // does not wake while inactive
    });
    engine::SceneManager::LoadScene("placed");
    fx.Frame();
    auto* holder = engine::GameObject::Find("holder");
    ASSERT_EQ(holder, nullptr); // inactive objects are not found by name
    // The argument includes inactive objects, which the lookup by name leaves out.
    auto placed = engine::Object::FindObjectsOfType<PlainService>(true);
    ASSERT_EQ(placed.size(), 1u);
    placed[0]->gameObject()->SetActive(true); // wakes now and records itself
    EXPECT_EQ(PlainService::Instance(), placed[0]);
    // A single entry shows that reading the instance adopted this object and woke no second one.
    EXPECT_EQ(g_woke, std::vector<std::string>{"PlainService"});
}

// The copy's wake finds the live instance, marks itself and asks for destruction. The type stays
// usable, because only the recorded instance can shut it down.
TEST_F(SingletonTest, ASecondObjectDestroysItselfAsADuplicate) {
    auto* live = PlainService::Instance();
    auto* copy = engine::GameObject::Create("copy");
    auto* duplicate = copy->AddComponent<PlainService>();
    // Read before the frame runs, while the component still exists.
    EXPECT_TRUE(duplicate->IsDuplicate());
    fx.Frame();
    EXPECT_EQ(engine::GameObject::Find("copy"), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "copy destroyed: duplicate"));
    EXPECT_EQ(PlainService::Instance(), live);
    EXPECT_FALSE(PlainService::IsShuttingDown());
}

// Destroying the recorded instance sets the type's shutdown flag and takes it out of the registry,
// so later reads yield null and do not create a replacement.
TEST_F(SingletonTest, DestroyingTheLiveServiceShutsItDownForTheRestOfTheRun) {
    auto* service = PlainService::Instance();
    engine::Object::Destroy(service->gameObject());
    fx.Frame();
    EXPECT_TRUE(fx.HasLine(LogType::Log, "destroyed: shut down"));
    EXPECT_FALSE(PlainService::IsCreated());
    EXPECT_FALSE(RootSingleton::HasService<PlainService>());
    // Leaves only the warnings of the two reads below to be counted.
    fx.ClearLines();
    for (int i = 0; i < 2; ++i) EXPECT_EQ(PlainService::Instance(), nullptr);
    EXPECT_EQ(fx.CountLines(LogType::Warning), 2u); // the warning every time
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "[Singleton] Instance 'Tests.PlainService' already destroyed "
                                             "(shutting down). Returning null."));
}

// OnApplicationQuit on the recorded instance sets the flag; Instance() then yields null and
// creates nothing.
TEST_F(SingletonTest, QuitMarksLiveServicesShuttingDown) {
    PlainService::Instance();
    fx.Quit();
    EXPECT_TRUE(PlainService::IsShuttingDown());
    EXPECT_EQ(PlainService::Instance(), nullptr);
}

// With moveToRoot off the object gets no parent and stays in its scene, so loading another scene
// destroys it and shuts the type down.
TEST_F(SingletonTest, AServiceThatStaysInItsSceneGoesWithIt) {
    engine::SceneManager::RegisterScene("level", [](engine::Scene) {
        engine::GameObject::Create("bound")->AddComponent<SceneBound>();
    });
    engine::SceneManager::LoadScene("level");
    fx.Frame();
    ASSERT_TRUE(SceneBound::IsCreated());
    EXPECT_EQ(SceneBound::Instance()->gameObject()->scene().name(), "level");
    EXPECT_EQ(SceneBound::Instance()->transform()->parent(), nullptr);
    engine::SceneManager::RegisterScene("other", [](engine::Scene) {});
    engine::SceneManager::LoadScene("other");
    fx.Frame();
    EXPECT_EQ(SceneBound::Instance(), nullptr);
}

TEST_F(SingletonTest, OnDemandCreationThatIsNotAllowedLogsButKeepsTheInstance) {
    auto* service = NotOnDemand::Instance();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "NotOnDemand was created on demand, but its configuration indicates "
                                           "this is an error. Wait for it to exist (with NotOnDemand.IsCreated) "
                                           "or rework your logic"));
    // Left out of the registry, yet reachable through its own Instance().
    EXPECT_TRUE(Unregistered::Instance() != nullptr);
    EXPECT_FALSE(RootSingleton::HasService<Unregistered>());
}

// LinkHub's row is LinkC, LinkB. Reading LinkC wakes it, and its own row makes LinkD before the
// walk returns to LinkB, hence hub, C, D, B.
TEST_F(SingletonTest, LinkedSingletonsAreCreatedDepthFirstInTableOrder) {
    LinkHub::Instance();
    EXPECT_EQ(g_woke, (std::vector<std::string>{"LinkHub", "LinkC", "LinkD", "LinkB"}));
    for (bool created : {LinkB::IsCreated(), LinkC::IsCreated(), LinkD::IsCreated()}) EXPECT_TRUE(created);
    const auto& table = RootSingleton::LinkedSingletonList();
    auto row = table.find(typeid(LinkHub));
    ASSERT_NE(row, table.end());
    ASSERT_EQ(row->second.size(), 2u);
    EXPECT_EQ(row->second[0].type, std::type_index(typeid(LinkC)));
    EXPECT_TRUE(table.at(typeid(LinkB)).empty()); // every concrete service has a row
}

TEST_F(SingletonTest, RegistryLookupsByInterfaceAndAmbiguity) {
    IThing* thing = nullptr;
    EXPECT_FALSE(RootSingleton::LocateService(thing));
    EXPECT_EQ(thing, nullptr);

    auto* one = ThingOne::Instance();
    auto* two = ThingTwo::Instance();
    std::vector<IThing*> all;
    ASSERT_TRUE(RootSingleton::LocateServices(all));
    // Both match through the cast, although each is filed under its own singleton type.
    EXPECT_EQ(all, (std::vector<IThing*>{one, two}));
    fx.ClearLines();
    ASSERT_TRUE(RootSingleton::LocateService(thing));
    EXPECT_EQ(thing, static_cast<IThing*>(one));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "multiple services satisfy the same constraint 'IThing'"));
    EXPECT_EQ(one->ResolveService<ThingTwo>(), two);

    // An instance registered twice under one key leaves with both entries; an absent one is an error.
    RootSingleton::RegisterService<IThing>(one);
    RootSingleton::RegisterService<IThing>(one);
    RootSingleton::UnregisterService<IThing>(one);
    // Four entries matched before the removal: one from each service's wake and two extra for the
    // first service. Both extras leave, and the two from the wakes remain because they have other
    // keys. The comma makes the lookup refill the list before its size is read.
    EXPECT_EQ((RootSingleton::LocateServices(all), all.size()), 2u);
    fx.ClearLines();
    // Nothing is left under this key, although the same object is still registered under another.
    RootSingleton::UnregisterService<IThing>(one);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "tried to unregister IThing, but it wasn't found in registered services"));
}

// Without a panel the search finds nothing and the cache stays empty; a wake fills the cache, and
// destroying the cached object clears it.
TEST_F(SingletonTest, SingleInstanceIsFoundCachedAndClearedNeverCreated) {
    EXPECT_EQ(Panel::Instance(), nullptr);
    EXPECT_FALSE(Panel::IsCreated());
    auto* object = engine::GameObject::Create("panel");
    auto* panel = object->AddComponent<Panel>();
    EXPECT_TRUE(Panel::IsCreated());
    EXPECT_EQ(Panel::Instance(), panel);
    // Destroys without waiting for a frame, so the cache can be checked on the next line.
    engine::Object::DestroyImmediate(object);
    EXPECT_FALSE(Panel::IsCreated());
    EXPECT_EQ(Panel::Instance(), nullptr);
}

TEST_F(SingletonTest, GameSdkDetachesItsExceptionsBeforeBecomingPersistent) {
    auto* sdkObject = engine::GameObject::Create("GameSdk");
    auto* keep = engine::GameObject::Create("keep", sdkObject->transform());
    auto* owned = engine::GameObject::Create("owned", sdkObject->transform());
    // Keeps the component from waking until its exceptions are filled in.
    sdkObject->SetActive(false);
    auto* sdk = sdkObject->AddComponent<GameSdk>();
    sdk->exceptions.push_back(keep);
    sdkObject->SetActive(true);
    EXPECT_EQ(keep->transform()->parent(), nullptr);
    // The excepted child stays behind, while the other one follows its parent into the persistent
    // scene.
    EXPECT_NE(keep->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(owned->scene().name(), "DontDestroyOnLoad");
    EXPECT_TRUE(sdk->IsOwner(owned->transform()));
    EXPECT_FALSE(sdk->IsOwner(keep->transform()));
}

TEST(SdkDisabledExceptionTest, IsANotImplementedFailureThatNothingRaises) {
    SdkDisabledException e;
    EXPECT_EQ(e.Message(), "the sdk has been disabled");
    EXPECT_NE(dynamic_cast<rt::NotImplementedException*>(&e), nullptr);
    EXPECT_NO_THROW(SdkDisabledException::CheckAndThrow());
    EXPECT_EQ(UserEventArgs("u1").uid(), "u1");
}
