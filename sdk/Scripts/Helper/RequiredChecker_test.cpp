/*
 * Runs the required-field checker against a booted test engine and watches it from two sides. A
 * probe installed in SetUp records each field test as checked type, attribute type and nesting
 * text, so a test can compare exactly what was visited and in which order. What the checker
 * reports to users is read back from the log lines the engine fixture collects. The probe and the
 * log both build up during a test, so steps that need a fresh start clear them first. The last
 * test settles type classification at compile time and needs no engine.
 */
#include "sdk/Scripts/Helper/RequiredChecker.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ScriptableObject.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

using VantorSDK::Scripts::Attributes::AndroidRequiredAttribute;
using VantorSDK::Scripts::Attributes::RequiredAttribute;
using VantorSDK::Scripts::Helper::RequiredChecker;

namespace requiredtest {
class Panel : public engine::Component {};
class PanelConfig : public engine::ScriptableObject {};
struct Row {
    int id = 0;
};
// Stands for an addressable-asset reference.
struct FakeReference {
    std::string key;
    std::string RuntimeKey() const { return key; }
    // The addressable check is driven by this answer, and the key itself is used for the message.
    bool RuntimeKeyIsValid() const { return !key.empty(); }
};
} // namespace requiredtest

using namespace requiredtest;

class RequiredCheckerTest : public engine::testing::EngineTest {
protected:
    using Call = std::tuple<std::type_index, std::type_index, std::string>;
    // The engine is booted before the probe goes in, and the probe is in place before a test body
    // runs, so no check made by a test goes unrecorded.
    void SetUp() override {
        fx.Boot();
        RequiredChecker::SetFieldTestProbeForTesting(
            [this](std::type_index type, std::type_index attribute, const std::string& nesting) {
                calls.emplace_back(type, attribute, nesting);
            });
    }
    // The probe captures this fixture. Left installed, it would write into a destroyed vector when
    // a later check ran.
    void TearDown() override { RequiredChecker::SetFieldTestProbeForTesting({}); }
    // A type_info cannot be copied, so the implicit conversion to type_index gives a value that
    // can sit in a tuple and compares by type.
    static std::type_index T(const std::type_info& info) { return info; }
    // Kept in call order. The vector comparisons below are sensitive to that order, not just to
    // the contents.
    std::vector<Call> calls;
};

TEST_F(RequiredCheckerTest, ChecksNameTheObjectWhenNestedCheckingIsAsked) {
    auto* panel = engine::GameObject::Create("Dashboard")->AddComponent<Panel>();
    // With nested checking and no text, the object's name becomes the nesting. A given text wins
    // over the name, and without nested checking the text is passed on untouched.
    struct Case {
        bool nested;
        const char* text;
        const char* nesting;
    };
    for (auto c : {Case{true, "", "Dashboard"}, Case{true, "given", "given"}, Case{false, "", ""}}) {
        SCOPED_TRACE(c.nesting);
        calls.clear();
        RequiredChecker::CheckForMissingRequiredFields(panel, c.nested, c.text);
        // The missing-field check makes two passes over the same type, first for RequiredAttribute
        // and then for AndroidRequiredAttribute. The unassigned-field check below makes just the
        // first.
        EXPECT_EQ(calls, (std::vector<Call>{{T(typeid(Panel)), T(typeid(RequiredAttribute)), c.nesting},
                                            {T(typeid(Panel)), T(typeid(AndroidRequiredAttribute)), c.nesting}}));
        calls.clear();
        RequiredChecker::CheckForUnassignedSerializableFields(panel, c.nested, c.text);
        EXPECT_EQ(calls, (std::vector<Call>{{T(typeid(Panel)), T(typeid(RequiredAttribute)), c.nesting}}));
    }
    auto* config = engine::ScriptableObject::CreateInstance<PanelConfig>();
    config->SetName("Panel Config");
    calls.clear();
    RequiredChecker::ScriptableCheckForUnassignedSerializableFields(config, true);
    RequiredChecker::ScriptableCheckForMissingRequiredFields(config, true);
    // One call from the unassigned check plus two from the missing check. The assertion stops the
    // test here on a wrong count, so the loop cannot pass by running over an empty list.
    ASSERT_EQ(calls.size(), 3u);
    for (const auto& call : calls) EXPECT_EQ(std::get<2>(call), "Panel Config");
    EXPECT_EQ(fx.CountLines(engine::LogType::Error), 0u);
}

TEST_F(RequiredCheckerTest, MissingInstancesAreRefused) {
    auto* object = engine::GameObject::Create("Gone");
    engine::Ref<Panel> panel(object->AddComponent<Panel>());
    engine::Object::Destroy(object);
    // A frame runs between Destroy and the question to the reference. The assertion after it
    // confirms that the object is really gone, so the first case below stands for a destroyed
    // instance.
    fx.Frame();
    ASSERT_EQ(panel.Get(), nullptr);
    // A destroyed instance and a plain null must end the same way: one error that names the called
    // method, and no field test.
    for (Panel* missing : {panel.Get(), static_cast<Panel*>(nullptr)}) {
        fx.ClearLines();
        RequiredChecker::CheckForUnassignedSerializableFields(missing, true);
        auto lines = fx.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].type, engine::LogType::Error);
        EXPECT_EQ(lines[0].message, "CheckForUnassignedSerializableFields: instance is null");
    }
    EXPECT_TRUE(calls.empty());
}

TEST_F(RequiredCheckerTest, AssetChecksRunOnlyWhilePlaying) {
    auto* config = engine::ScriptableObject::CreateInstance<PanelConfig>();
    // The asset is created while the engine still runs. Quitting afterwards leaves a valid
    // instance, so the play state is what keeps the check from visiting it.
    fx.Quit();
    ASSERT_FALSE(engine::Application::isPlaying());
    RequiredChecker::ScriptableCheckForMissingRequiredFields(config, true);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RequiredCheckerTest, WaitThenRunCheckWaitsAFrameAndSkipsAGoneObject) {
    std::vector<std::string> checked;
    // The callback dereferences its panel without a null test, so the helper has to drop a gone
    // object itself instead of passing null along.
    std::function<void(Panel*, bool, std::string)> check = [&](Panel* p, bool nested, std::string nesting) {
        checked.push_back(p->name() + "|" + nesting);
    };
    // The coroutines run on a separate host. Destroying the doomed object therefore does not stop
    // the coroutine that was started for it, and the helper's own test is what gets exercised.
    auto* host = engine::GameObject::Create("Host")->AddComponent<Panel>();
    auto* kept = engine::GameObject::Create("Kept")->AddComponent<Panel>();
    auto* given = engine::GameObject::Create("Given")->AddComponent<Panel>();
    auto* doomed = engine::GameObject::Create("Doomed");
    auto* doomedPanel = doomed->AddComponent<Panel>();
    host->StartCoroutine(RequiredChecker::WaitThenRunCheck<Panel>(engine::Ref<Panel>(kept), true, "", check));
    host->StartCoroutine(RequiredChecker::WaitThenRunCheck<Panel>(engine::Ref<Panel>(given), true, "text", check));
    // The panel travels as a Ref, which can tell after the wait that its object was destroyed. A
    // raw pointer would dangle.
    host->StartCoroutine(RequiredChecker::WaitThenRunCheck<Panel>(engine::Ref<Panel>(doomedPanel), true, "", check));
    EXPECT_TRUE(checked.empty()); // nothing before the next frame
    engine::Object::DestroyImmediate(doomed); // gone before the next frame
    fx.Frames(3);
    // More frames ran than the wait needs, so this also shows that each surviving check ran once,
    // in the order the coroutines were started.
    EXPECT_EQ(checked, (std::vector<std::string>{"Kept|Kept", "Given|text"}));
}

TEST_F(RequiredCheckerTest, ListWalkerReportsNullElementsAndCountsTheOthers) {
    auto* a = engine::GameObject::Create("a")->AddComponent<Panel>();
    auto* c = engine::GameObject::Create("c")->AddComponent<Panel>();
    std::vector<Panel*> list = {a, nullptr, c};
    RequiredChecker::CheckFieldsOfSerializedArrayOrList<RequiredAttribute>(list, true, "Dashboard.buttons");
    EXPECT_EQ(fx.CountLines(engine::LogType::Error), 1u);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "Dashboard.buttons: An array or list element is null"));
    // The index counts non-null elements, not positions: c sits at position 2 but is reported as
    // [1], because the null before it is not counted. Pointer elements are recorded under the type
    // they point to.
    EXPECT_EQ(calls, (std::vector<Call>{{T(typeid(Panel)), T(typeid(RequiredAttribute)), "Dashboard.buttons[0]"},
                                        {T(typeid(Panel)), T(typeid(RequiredAttribute)), "Dashboard.buttons[1]"}}));

    // Values are never null; a destroyed object in a list of references is.
    calls.clear();
    fx.ClearLines();
    Row rows[] = {{1}, {2}};
    RequiredChecker::CheckFieldsOfSerializedArrayOrList<RequiredAttribute>(rows, false, "rows");
    std::vector<engine::Ref<Panel>> refs = {engine::Ref<Panel>(a), engine::Ref<Panel>(c)};
    engine::Object::DestroyImmediate(c->gameObject());
    RequiredChecker::CheckFieldsOfSerializedArrayOrList<RequiredAttribute>(refs, false, "refs");
    // The log holds the calls of both lists. Turning nested checking off does not drop the index
    // from the text, and references are recorded as Ref<Panel>, unlike the raw pointers above.
    EXPECT_EQ(calls, (std::vector<Call>{{T(typeid(Row)), T(typeid(RequiredAttribute)), "rows[0]"},
                                        {T(typeid(Row)), T(typeid(RequiredAttribute)), "rows[1]"},
                                        {T(typeid(engine::Ref<Panel>)), T(typeid(RequiredAttribute)), "refs[0]"}}));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "refs: An array or list element is null"));

    calls.clear();
    // A single value keeps its nesting text as given, with no index added, and the attribute in
    // the template argument is the one tested.
    RequiredChecker::CheckFieldsOfSerializedType<AndroidRequiredAttribute>(Row{3}, true, "row");
    EXPECT_EQ(calls, (std::vector<Call>{{T(typeid(Row)), T(typeid(AndroidRequiredAttribute)), "row"}}));
}

TEST_F(RequiredCheckerTest, AddressableReferencesNeedAValidKey) {
    RequiredChecker::CheckAddressableReference(FakeReference{"Prefabs/Loader"}, "Loader.loadingPrefab");
    EXPECT_EQ(fx.CountLines(engine::LogType::Error), 0u);
    RequiredChecker::CheckAddressableReference(FakeReference{""}, "Loader.loadingPrefab");
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error,
                           "Addressable reference Loader.loadingPrefab: invalid runtime key: ''. Is it assigned?"));
}

TEST(RequiredCheckerTypes, ListsAndAddressables) {
    static_assert(RequiredChecker::IsArrayOrList<int[3]>());
    static_assert(RequiredChecker::IsArrayOrList<std::vector<Panel*>>());
    static_assert(RequiredChecker::IsArrayOrList<std::array<int, 2>>());
    // Maps and strings can be iterated too, but they do not count as lists, so a string field is
    // not walked character by character.
    static_assert(!RequiredChecker::IsArrayOrList<std::map<std::string, int>>());
    static_assert(!RequiredChecker::IsArrayOrList<std::string>());
    static_assert(!RequiredChecker::IsArrayOrList<int>());
    // FakeReference is declared in this test and has no base class, so it can qualify only by its
    // shape, the two runtime-key methods. Row has neither.
    static_assert(RequiredChecker::IsAddressable<FakeReference>());
    static_assert(!RequiredChecker::IsAddressable<Row>());
    static_assert(!RequiredChecker::IsAddressable<std::string>());
    SUCCEED();
}
