/*
 * Stores records through ObjectExtensions and reads them back, comparing both the raw text in
 * PlayerPrefs and the resulting fields. Most tests put the same text through two paths:
 * LoadFromPrefs, which fills an existing record and keeps what the text omits, and
 * LoadStructFromPrefs, which replaces the record and resets what the text omits. Targets usually
 * start as Sample(), so kept, reset and overwritten fields can be told apart. The remaining tests
 * cover null records and the compile-time type check.
 */
#include "SharedSDK/Scripts/Extensions/ObjectExtensions.h"

#include "engine/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using SharedSDK::Scripts::Extensions::ObjectExtensions;

namespace recordtest {

// Sent is 2 although it is second in the list, so the stored number shows the enumerator's value
// and not its position.
enum class Stage { None = 0, Sent = 2 };

struct Inner {
    int count;
    // Self is deduced, so the same field list can serve a const record being written and a mutable
    // one being filled.
    template <class Self, class Field>
    static void Fields(Self& self, Field&& field) {
        field("count", self.count);
    }
    friend bool operator==(const Inner&, const Inner&) = default;
};

// No member initialisers: a fresh record is all zero, as the stored form expects.
struct Progress {
    int sent;
    std::string last;
    bool done;
    float ratio;
    Stage stage;
    std::vector<std::string> events;
    Inner inner;
    int notStored; // not named in Fields: never written or read
    template <class Self, class Field>
    static void Fields(Self& self, Field&& field) {
        // The order of these calls is the order of the fields in the stored text that the first
        // test expects.
        field("sent", self.sent);
        field("last", self.last);
        field("done", self.done);
        field("ratio", self.ratio);
        field("stage", self.stage);
        field("events", self.events);
        field("inner", self.inner);
    }
    friend bool operator==(const Progress&, const Progress&) = default;
};

// Each field differs from its zero value, which makes a field that was kept distinguishable from
// one that was reset.
Progress Sample() { return Progress{7, "keep", true, 0.5f, Stage::Sent, {"x"}, {4}, 99}; }

// Has neither an engine base class nor a Fields function, so IsSerializable finds no ground to
// accept it.
class Plain {};

} // namespace recordtest

using namespace recordtest;

class ObjectExtensionsTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(ObjectExtensionsTest, StoredTextIsTheCompactJsonInDeclarationOrder) {
    Progress progress = Sample();
    ObjectExtensions::SaveToPrefs(&progress, "progress");
    EXPECT_EQ(engine::PlayerPrefs::GetString("progress"),
              R"({"sent":7,"last":"keep","done":true,"ratio":0.5,"stage":2,"events":["x"],"inner":{"count":4}})");
    ObjectExtensions::SaveStructToPrefs(progress, "struct");
    EXPECT_EQ(engine::PlayerPrefs::GetString("struct"), engine::PlayerPrefs::GetString("progress"));

    // Saved at once: a restarted engine reads the same record back into a fresh one.
    fx.Restart();
    // The braces zero the plain fields. Without them notStored, which loading does not touch,
    // would be indeterminate when compared.
    Progress fresh{};
    ASSERT_TRUE(ObjectExtensions::LoadFromPrefs(&fresh, "progress"));
    Progress expected = Sample();
    // The 99 in the sample was never written, so the reloaded record keeps the 0 it started with.
    expected.notStored = 0;
    EXPECT_EQ(fresh, expected);
    Progress value{};
    ASSERT_TRUE(ObjectExtensions::LoadStructFromPrefs(value, "struct"));
    EXPECT_EQ(value, expected);
}

TEST_F(ObjectExtensionsTest, PartialLoadsKeepOrZeroTheFieldsNotNamed) {
    struct Case {
        const char* stored;
        Progress object; // LoadFromPrefs into Sample()
        Progress value;  // LoadStructFromPrefs into Sample()
    };
    Progress kept = Sample();
    // For {"sent":3} the object keeps "keep" and 0.5 and only sent changes from 7 to 3, while the
    // value gets 3 with the rest zeroed. A list is replaced, not appended to: "x" gives way to
    // "a", "b". An empty nested object leaves count at 4 in the object and 0 in the value, and an
    // unknown name is ignored.
    const Case cases[] = {
        {R"({"sent":3})", {3, "keep", true, 0.5f, Stage::Sent, {"x"}, {4}, 99}, {3, "", false, 0, Stage::None, {}, {0}, 0}},
        {"{}", kept, {}},
        {R"({"events":["a","b"],"done":false,"unknown":1})", {7, "keep", false, 0.5f, Stage::Sent, {"a", "b"}, {4}, 99},
         {0, "", false, 0, Stage::None, {"a", "b"}, {0}, 0}},
        {R"({"inner":{}})", kept, {}},
        // A fraction in an integer field is cut off.
        {R"({"sent":3.9})", {3, "keep", true, 0.5f, Stage::Sent, {"x"}, {4}, 99}, {3, "", false, 0, Stage::None, {}, {0}, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        engine::PlayerPrefs::SetString("k", c.stored);
        Progress object = Sample();
        EXPECT_TRUE(ObjectExtensions::LoadFromPrefs(&object, "k"));
        EXPECT_EQ(object, c.object);
        Progress value = Sample();
        EXPECT_TRUE(ObjectExtensions::LoadStructFromPrefs(value, "k"));
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(ObjectExtensionsTest, NothingStoredLoadsNothing) {
    // The first pass has no such key and the second has the key with an empty text; both count as
    // nothing stored.
    for (bool storeEmptyText : {false, true}) {
        SCOPED_TRACE(storeEmptyText);
        if (storeEmptyText) engine::PlayerPrefs::SetString("absent", "");
        Progress object = Sample(), value = Sample();
        EXPECT_FALSE(ObjectExtensions::LoadFromPrefs(&object, "absent"));
        EXPECT_FALSE(ObjectExtensions::LoadStructFromPrefs(value, "absent"));
        EXPECT_EQ(object, Sample());
        EXPECT_EQ(value, Sample());
    }
}

TEST_F(ObjectExtensionsTest, TextThatCannotBeReadFailsAndChangesNothing) {
    // Several texts begin with a valid "sent":5 and go wrong later. If fields were written as they
    // were read, the record would end up with 5 instead of 7.
    const std::string texts[] = {
        "not json",
        R"({"sent":5,"last":)",
        R"({"sent":5,"last":7})",          // a later field of the wrong kind
        R"({"sent":5,"inner":{"count":"x"}})",
        R"({"sent":5,"events":"x"})",
        R"([1,2])",
        // Numbers that do not fit their integer field.
        R"({"sent":1e20})",
        R"({"sent":-3000000000})",
        R"({"inner":{"count":1e300}})",
        R"({"stage":1e20})",
        R"({"stage":"sent"})",
        // Nesting far deeper than any record: refused before it is built.
        R"({"sent":5,"events":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
    };
    for (const auto& text : texts) {
        // The nested text is over 200,000 characters long, so the trace shows only its start.
        SCOPED_TRACE(text.substr(0, 60));
        engine::PlayerPrefs::SetString("bad", text);
        Progress object = Sample(), value = Sample();
        EXPECT_THROW(ObjectExtensions::LoadFromPrefs(&object, "bad"), rt::ArgumentException);
        EXPECT_THROW(ObjectExtensions::LoadStructFromPrefs(value, "bad"), rt::ArgumentException);
        EXPECT_EQ(object, Sample());
        EXPECT_EQ(value, Sample());
    }
}

TEST_F(ObjectExtensionsTest, NullObjectRecordsNameTheirParameter) {
    Progress* none = nullptr;
    try {
        ObjectExtensions::SaveToPrefs(none, "k");
        // ADD_FAILURE lets the test carry on to the load half, where FAIL would return at once.
        ADD_FAILURE();
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "saveData");
    }
    try {
        ObjectExtensions::LoadFromPrefs(none, "k");
        ADD_FAILURE();
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "loadData");
    }
    // The null check comes before the store is touched, so the failed save leaves no key behind.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("k"));
}

TEST_F(ObjectExtensionsTest, SerializableTypes) {
    ASSERT_EQ(ObjectExtensions::AllowedTypes().size(), 2u);
    EXPECT_EQ(ObjectExtensions::AllowedTypes()[0], std::type_index(typeid(engine::Component)));
    EXPECT_EQ(ObjectExtensions::AllowedTypes()[1], std::type_index(typeid(engine::ScriptableObject)));
    EXPECT_TRUE(ObjectExtensions::IsSerializable<Progress>());
    // std::is_base_of counts a class as its own base, so the base class itself passes.
    EXPECT_TRUE(ObjectExtensions::IsSerializable<engine::ScriptableObject>());
    EXPECT_TRUE(ObjectExtensions::IsSerializable<engine::Transform>());
    EXPECT_FALSE(ObjectExtensions::IsSerializable<Plain>());
    EXPECT_FALSE(ObjectExtensions::IsSerializable<int>());
}
