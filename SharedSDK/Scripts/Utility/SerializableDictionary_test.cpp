/*
 * Tests the dictionary on its own and as a field of an asset. The live map and the two stored
 * lists may differ between refreshes, so the tests look at both sides: Contents reads the map,
 * while keys and values are read directly. JSON text drives the serialisation hooks through the
 * engine, and some tests call a hook or KeyOf themselves to reach states that normal use would not
 * leave behind.
 */
#include "SharedSDK/Scripts/Utility/SerializableDictionary.h"

#include "engine/JsonUtility.h"
#include "engine/Resources.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using SharedSDK::Scripts::Utility::SerializableDictionary;
using Dict = SerializableDictionary<std::string, int>;
using Pairs = std::vector<std::pair<std::string, int>>;

namespace dicttest {
// An asset holding a dictionary that the designer fills in the editor.
class ScoreTable : public engine::ScriptableObject {
public:
    SerializableDictionary<std::string, int> scores;
    template <class Self, class Field>
    static void Fields(Self& self, Field&& field) {
        field("scores", self.scores);
    }
    // Reads the data over this same object, with Fields naming the member to fill.
    void Deserialize(const nlohmann::json& data) override { engine::JsonUtility::FromJsonValueOverwrite(data, *this); }
};
} // namespace dicttest
RT_TYPE_NAME(dicttest::ScoreTable, "Tests.ScoreTable")

namespace {
// Iterates the live map and never the stored lists, so a comparison with the result checks both
// the pairs and their order.
Pairs Contents(const Dict& d) {
    Pairs out;
    for (const auto& [k, v] : d) out.emplace_back(k, v);
    return out;
}
Dict AB() {
    Dict d;
    d.Add("a", 1);
    d.Add("b", 2);
    return d;
}
} // namespace

TEST(SerializableDictionaryTest, StoresItsPairsAsTwoParallelListsAndReadsThemBack) {
    Dict d = AB();
    EXPECT_TRUE(d.keys.empty()); // refreshed only when written
    // Writing runs OnBeforeSerialize on d itself, which is why the lists that were empty a line
    // earlier are filled afterwards.
    EXPECT_EQ(engine::JsonUtility::ToJson(d), R"({"keys":["a","b"],"values":[1,2]})");
    EXPECT_EQ(d.keys, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(d.values, (std::vector<int>{1, 2}));

    auto loaded = engine::JsonUtility::FromJson<Dict>(R"({"keys":["a","b"],"values":[1,2]})");
    EXPECT_EQ(Contents(loaded), (Pairs{{"a", 1}, {"b", 2}}));
}

TEST(SerializableDictionaryTest, RebuildsStopAtADuplicateOrMissingValue) {
    struct Case {
        const char* name;
        std::vector<std::string> keys;
        std::vector<int> values;
        Pairs map;
        enum { None, Duplicate, Missing } failure;
    };
    // With keys a, a the first pass adds a=1 and the second throws inside Add, leaving one pair.
    // With one value for two keys, position 1 is not below the size 1 and throws before Add is
    // reached.
    const Case cases[] = {
        {"pairs", {"a", "b"}, {1, 2}, {{"a", 1}, {"b", 2}}, Case::None},
        {"key a twice", {"a", "a"}, {1, 2}, {{"a", 1}}, Case::Duplicate},
        {"values shorter", {"a", "b"}, {1}, {{"a", 1}}, Case::Missing},
        {"values longer", {"a"}, {1, 2}, {{"a", 1}}, Case::None},
        {"empty", {}, {}, {}, Case::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dict d;
        d.Add("old", 9); // emptied first
        // The lists are set directly, as a reader would leave them, so that the hook can be called
        // on mismatched lengths.
        d.keys = c.keys;
        d.values = c.values;
        switch (c.failure) {
        case Case::None: d.OnAfterDeserialize(); break;
        case Case::Duplicate: EXPECT_THROW(d.OnAfterDeserialize(), rt::ArgumentException); break;
        case Case::Missing: EXPECT_THROW(d.OnAfterDeserialize(), rt::ArgumentOutOfRangeException); break;
        }
        // Checked after the throwing cases too: the rebuild is not rolled back, and "old" must be
        // gone in each case.
        EXPECT_EQ(Contents(d), c.map);
    }
}

TEST(SerializableDictionaryTest, ReverseLookupRefreshesTheListsAndTakesTheFirstMatch) {
    Dict d = AB();
    // KeyOf must replace this entry before searching; otherwise the lists would not match the map.
    d.keys = {"stale"};
    EXPECT_EQ(d.KeyOf(2), "b");
    EXPECT_EQ(d.keys, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(d.values, (std::vector<int>{1, 2}));
    EXPECT_THROW(d.KeyOf(3), rt::KeyNotFoundException);

    Dict same;
    // "z" goes in before "y", so the expected answer follows insertion order and not the order of
    // the keys.
    same.Add("z", 5);
    same.Add("y", 5);
    EXPECT_EQ(same.KeyOf(5), "z");
}

TEST(SerializableDictionaryTest, MapOperationsKeepInsertionOrder) {
    Dict d = AB();
    d.Set("c", 3);
    d.Set("a", 10); // a replaced value keeps its place
    EXPECT_TRUE(d.Remove("b"));
    EXPECT_FALSE(d.Remove("b"));
    d.Add("b", 4);
    // From a=1, b=2: c is appended, a becomes 10 in place, b is removed and then appended again as
    // a new pair, giving a, c, b.
    EXPECT_EQ(Contents(d), (Pairs{{"a", 10}, {"c", 3}, {"b", 4}}));
    EXPECT_EQ(std::vector<std::string>(d.Keys().begin(), d.Keys().end()), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(std::vector<int>(d.Values().begin(), d.Values().end()), (std::vector<int>{10, 3, 4}));
    EXPECT_EQ(d.Count(), 3);
    EXPECT_EQ(d["c"], 3);
    EXPECT_THROW(d["missing"], rt::KeyNotFoundException);
    EXPECT_THROW(d.Add("a", 1), rt::ArgumentException);
    int value = 0;
    EXPECT_TRUE(d.TryGetValue("b", value));
    EXPECT_EQ(value, 4);
    EXPECT_FALSE(d.TryGetValue("x", value));

    // The pair collection compares values too.
    EXPECT_FALSE(d.IsReadOnly());
    EXPECT_TRUE(d.Contains({"a", 10}));
    EXPECT_FALSE(d.Contains({"a", 1}));
    // The pair type is spelled out because Remove also takes a key, and {"a", 1} could equally
    // build a std::string from a pointer and a length. Contains has no such overload.
    EXPECT_FALSE(d.Remove(std::pair<std::string, int>{"a", 1}));
    EXPECT_TRUE(d.Remove(std::pair<std::string, int>{"a", 10}));
    std::vector<std::pair<std::string, int>> array(3);
    // Two pairs remain, c and b. From index 1 of three slots they just fit and slot 0 keeps its
    // default; from index 2 only one slot is left, hence the ArgumentException below.
    d.CopyTo(array, 1);
    EXPECT_EQ(array, (Pairs{{"", 0}, {"c", 3}, {"b", 4}}));
    EXPECT_THROW(d.CopyTo(array, 2), rt::ArgumentException);
    EXPECT_THROW(d.CopyTo(array, -1), rt::ArgumentOutOfRangeException);
    d.Clear();
    EXPECT_EQ(d.Count(), 0);

    // The null check is compiled only for pointer keys, so it needs its own instantiation.
    SerializableDictionary<const int*, int> byPointer;
    EXPECT_THROW(byPointer.Add(nullptr, 1), rt::ArgumentNullException);
}

TEST(SerializableDictionaryTest, HooksRunWhenItsAssetIsReadAndWritten) {
    engine::testing::EngineFixture fx;
    fx.WriteResource("Scores.json", R"({"scores":{"keys":["gold","silver"],"values":[3,2]}})");
    fx.Boot();
    auto* table = engine::Resources::Load<dicttest::ScoreTable>("Scores");
    ASSERT_NE(table, nullptr);
    // The pairs are in the map, so the nested dictionary's own hook ran while the asset was read.
    EXPECT_EQ(Contents(table->scores), (Pairs{{"gold", 3}, {"silver", 2}}));

    table->scores.Add("bronze", 1);
    EXPECT_EQ(engine::JsonUtility::ToJson(*table), R"({"scores":{"keys":["gold","silver","bronze"],"values":[3,2,1]}})");

    // A duplicate key fails the asset's load, which the engine reports.
    fx.WriteResource("Broken.json", R"({"scores":{"keys":["a","a"],"values":[1,2]}})");
    // Drops earlier lines, so the count below covers only the failing load.
    fx.ClearLines();
    EXPECT_EQ(engine::Resources::Load<dicttest::ScoreTable>("Broken"), nullptr);
    EXPECT_GT(fx.CountLines(engine::LogType::Error) + fx.CountLines(engine::LogType::Exception), 0u);
}
