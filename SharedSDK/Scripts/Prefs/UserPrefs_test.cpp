/*
 * Runs the preference kinds against a booted engine's store. The typed suite puts five kinds
 * through the same load, write and clear cases, and the plain suite covers behaviour particular to
 * one kind. Each case creates preferences under a key, drives them through calls such as Value,
 * SetValue and Clear, and compares the result with the store and the recorded events. A recorder
 * that should see the load event has to subscribe before the first use.
 */
#include "SharedSDK/Scripts/Prefs/EnumPlayerPref.h"
#include "SharedSDK/Scripts/Prefs/PlayerPrefKinds.h"

#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace SharedSDK::Scripts::Prefs;
using engine::PlayerPrefs;

namespace preftest {
enum class Fruit { Apple = 0, Pear = 1, Plum = 2 };
} // namespace preftest
RT_ENUM_NAMES(preftest::Fruit, {preftest::Fruit::Apple, "Apple"}, {preftest::Fruit::Pear, "Pear"},
              {preftest::Fruit::Plum, "Plum"})

namespace preftest {
using FruitPref = EnumPlayerPref<Fruit>;

// A kind over a store that can refuse writes, and whose values can be absent.
class FlakyPref : public UserPrefBase<std::optional<int>, DefaultPrefComparer<std::optional<int>>> {
public:
    using UserPrefBase::Deserialize;
    // While set, Serialize throws before it touches the store, so WriteValue is left before it
    // updates the cache or raises the event.
    bool failWrites = false;
    bool HasValue() const override { return PlayerPrefs::HasKey(Key()); }

protected:
    void Serialize(const std::optional<int>& value) override {
        if (failWrites) throw rt::IOException("the store refused the write");
        PlayerPrefs::SetInt(Key(), *value);
    }
    void Deserialize(const std::optional<int>& defaultValue, std::optional<int>& value) override {
        // The key is tested first because an absent default has no integer to hand to GetInt; with
        // neither an entry nor a default the value loads as nullopt.
        value = PlayerPrefs::HasKey(Key()) ? std::optional<int>(PlayerPrefs::GetInt(Key())) : defaultValue;
    }
    std::optional<int> ReadDefaultValue(const nlohmann::json& json) const override { return json.get<int>(); }
};

// What each kind needs for the shared cases: a default, another value, and how to store it directly.
struct BoolKind {
    using Pref = BoolPlayerPref;
    using T = bool;
    // Each kind's default differs from the zero value of its type (true against false, 7 against
    // 0, Pear against Apple), so a load that ignored the default would show. Other must differ
    // from Default, or the write cases would see no change.
    static T Default() { return true; }
    static T Other() { return false; }
    static void Store(const std::string& key, T v) { PlayerPrefs::SetInt(key, v ? 1 : 0); }
};
struct IntKind {
    using Pref = IntUserPref;
    using T = int;
    static T Default() { return 7; }
    static T Other() { return -3; }
    static void Store(const std::string& key, T v) { PlayerPrefs::SetInt(key, v); }
};
struct FloatKind {
    using Pref = FloatPlayerPref;
    using T = float;
    static T Default() { return 0.5f; }
    static T Other() { return 2.25f; }
    static void Store(const std::string& key, T v) { PlayerPrefs::SetFloat(key, v); }
};
struct StringKind {
    using Pref = StringPlayerPref;
    using T = std::string;
    static T Default() { return "dflt"; }
    static T Other() { return "other"; }
    static void Store(const std::string& key, T v) { PlayerPrefs::SetString(key, v); }
};
struct EnumKind {
    using Pref = FruitPref;
    using T = Fruit;
    static T Default() { return Fruit::Pear; }
    static T Other() { return Fruit::Plum; }
    static void Store(const std::string& key, T v) { PlayerPrefs::SetString(key, rt::EnumToString(v)); }
};

template <class Pref>
Pref* MakePref(const std::string& key) {
    auto* pref = engine::ScriptableObject::CreateInstance<Pref>();
    pref->key = key;
    return pref;
}

// Records every value the change event carries.
template <class T>
struct Recorder {
    std::vector<T> seen;
    // The delegate holds the recorder's address, so the recorder must stay where it is and outlive
    // every raise of a preference it is subscribed to. Keeping the delegate as a member lets the
    // same one be passed to Unsubscribe later.
    rt::Delegate<T> delegate{[this](T v) { seen.push_back(v); }};
};
} // namespace preftest

using namespace preftest;

template <class Kind>
class TypedPrefTest : public engine::testing::EngineTest {
protected:
    using T = typename Kind::T;
    void SetUp() override { fx.Boot(); }
    // Returns the preference still unloaded, so its first use finds the key, default and listener
    // in place. Preferences made in one test share the recorder, which is why the cases clear it
    // between them.
    typename Kind::Pref* Make(const std::string& key) {
        auto* pref = MakePref<typename Kind::Pref>(key);
        pref->defaultValue = Kind::Default();
        pref->Subscribe(recorder.delegate);
        return pref;
    }
    Recorder<T> recorder;
};

using Kinds = ::testing::Types<BoolKind, IntKind, FloatKind, StringKind, EnumKind>;
TYPED_TEST_SUITE(TypedPrefTest, Kinds);

TYPED_TEST(TypedPrefTest, FirstReadLoadsOnceAndTellsOnce) {
    using T = typename TypeParam::T;
    auto* empty = this->Make("empty");
    EXPECT_EQ(empty->Value(), TypeParam::Default());
    EXPECT_EQ(empty->Value(), TypeParam::Default());
    EXPECT_EQ(this->recorder.seen, std::vector<T>{TypeParam::Default()});
    EXPECT_FALSE(empty->HasValue()); // reading leaves the store as it was
    EXPECT_FALSE(PlayerPrefs::HasKey("empty"));

    this->recorder.seen.clear();
    TypeParam::Store("stored", TypeParam::Other());
    auto* stored = this->Make("stored");
    EXPECT_TRUE(stored->HasValue());
    EXPECT_EQ(stored->Value(), TypeParam::Other());
    EXPECT_EQ(stored->Value(), TypeParam::Other());
    EXPECT_EQ(this->recorder.seen, std::vector<T>{TypeParam::Other()});
}

TYPED_TEST(TypedPrefTest, WritesGoThroughOnlyWhenTheValueChanges) {
    using T = typename TypeParam::T;
    auto* pref = this->Make("k");
    pref->SetValue(TypeParam::Default()); // the loaded value: no write, only the load's event
    EXPECT_FALSE(pref->HasValue());
    EXPECT_EQ(this->recorder.seen, std::vector<T>{TypeParam::Default()});

    auto* fresh = this->Make("k2");
    // Make has not loaded fresh yet, so this drops only the previous preference's event; the load
    // of fresh is still recorded below.
    this->recorder.seen.clear();
    fresh->SetValue(TypeParam::Other()); // a first write of another value tells twice
    EXPECT_EQ(this->recorder.seen, (std::vector<T>{TypeParam::Default(), TypeParam::Other()}));
    EXPECT_TRUE(fresh->HasValue());
    EXPECT_TRUE(fresh->Equals(TypeParam::Other()));
    EXPECT_FALSE(fresh->Equals(TypeParam::Default()));

    // Saved at once: a restarted engine's fresh asset reads it.
    this->fx.Restart();
    // A new object starts with an empty cache, and its default differs from the expected value, so
    // the value can only come from the saved entry.
    auto* again = MakePref<typename TypeParam::Pref>("k2");
    again->defaultValue = TypeParam::Default();
    EXPECT_EQ(again->Value(), TypeParam::Other());
}

TYPED_TEST(TypedPrefTest, ClearStoresTheDefaultOnlyWhenTheValueDiffers) {
    using T = typename TypeParam::T;
    auto* pref = this->Make("k");
    // Clear loads first, finds the default already in place and stores nothing; the single event
    // is the load's.
    pref->Clear();
    EXPECT_FALSE(pref->HasValue());
    EXPECT_EQ(this->recorder.seen, std::vector<T>{TypeParam::Default()});

    pref->SetValue(TypeParam::Other());
    this->recorder.seen.clear();
    pref->Clear();
    EXPECT_TRUE(pref->HasValue()); // the default is stored; the key stays
    EXPECT_EQ(pref->Value(), TypeParam::Default());
    EXPECT_EQ(this->recorder.seen, std::vector<T>{TypeParam::Default()});
    // The write below still reaches the store and the cache, but the recorder keeps just the entry
    // from Clear.
    pref->Unsubscribe(this->recorder.delegate);
    pref->SetValue(TypeParam::Other());
    EXPECT_EQ(this->recorder.seen.size(), 1u);
}

class UserPrefTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(UserPrefTest, BooleansReadOnlyOneAsTrue) {
    struct Case {
        int stored;
        bool value;
    };
    for (auto c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored);
        PlayerPrefs::SetInt("b", c.stored);
        // A new preference for each stored integer, because a loaded one would answer from its
        // cache. With the default set to true, the false expected for 2 and -1 cannot be a
        // fallback to the default.
        auto* pref = MakePref<BoolPlayerPref>("b");
        pref->defaultValue = true;
        EXPECT_EQ(pref->Value(), c.value);
    }
    PlayerPrefs::SetInt("b", 2);
    auto* pref = MakePref<BoolPlayerPref>("b");
    // The stored 2 loads as false, so toggling writes 1; Toggle(false) then differs from the
    // cached true and writes 0.
    pref->Toggle();
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 1);
    pref->Toggle(false);
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 0);
}

TEST_F(UserPrefTest, NaNIsEqualToItselfAndZeroToMinusZero) {
    auto* pref = MakePref<FloatPlayerPref>("f");
    Recorder<float> recorder;
    pref->Subscribe(recorder.delegate);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    pref->SetValue(nan);
    // The first call loaded 0 and then wrote NaN. This one stops in WriteValue because the
    // comparer counts NaN as equal to NaN; with a plain == it would write again and raise a third
    // event.
    pref->SetValue(nan);
    ASSERT_EQ(recorder.seen.size(), 2u); // the load (0) and the first NaN only
    EXPECT_TRUE(std::isnan(recorder.seen[1]));
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("f")));
    EXPECT_TRUE(FloatPlayerPref::AreEqual(0.0f, -0.0f));
    // Values that compare equal must hash alike, although the two in each pair here differ in
    // their sign bit.
    EXPECT_EQ(DefaultPrefComparer<float>().GetHashCode(0.0f), DefaultPrefComparer<float>().GetHashCode(-0.0f));
    EXPECT_EQ(DefaultPrefComparer<float>().GetHashCode(nan), DefaultPrefComparer<float>().GetHashCode(-nan));
}

TEST_F(UserPrefTest, AbsentTextIsStoredAsEmptyText) {
    auto* pref = MakePref<StringPlayerPref>("s");
    pref->defaultValue = "x";
    Recorder<std::string> recorder;
    pref->Subscribe(recorder.delegate);
    // The default "x" is loaded first, so the empty text counts as a change and is stored. Over an
    // empty default the same call would write nothing and leave the key absent.
    pref->SetValue(std::nullopt);
    EXPECT_TRUE(PlayerPrefs::HasKey("s"));
    EXPECT_EQ(PlayerPrefs::GetString("s", "unset"), "");
    pref->SetValue(std::nullopt); // already empty: nothing
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"x", ""}));
    EXPECT_EQ(fx.CountLines(engine::LogType::Error), 0u);
}

TEST_F(UserPrefTest, EnumNamesAreReadIgnoringCase) {
    struct Case {
        const char* stored;
        Fruit value;
        bool error;
    };
    // None of the accepted texts means Pear, so a result of Pear shows the fallback to the
    // default. Spaces around a name are accepted. An empty entry is still an entry, so it logs an
    // error where a missing key would not.
    const Case cases[] = {
        {"Plum", Fruit::Plum, false}, {"pLUM", Fruit::Plum, false}, {" apple ", Fruit::Apple, false},
        {"2", Fruit::Plum, false},    {"Purple", Fruit::Pear, true}, {"", Fruit::Pear, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        fx.ClearLines();
        PlayerPrefs::SetString("e", c.stored);
        auto* pref = MakePref<FruitPref>("e");
        pref->defaultValue = Fruit::Pear;
        EXPECT_EQ(pref->Value(), c.value);
        EXPECT_EQ(fx.HasLine(engine::LogType::Error, std::string("could not parse enum of type 'TEnum' from '") +
                                                         c.stored + "'; using default value Pear"),
                  c.error);
        if (c.error) {
            EXPECT_EQ(PlayerPrefs::GetString("e"), c.stored); // kept until the next write
        }
    }
    auto* pref = MakePref<FruitPref>("w");
    // The default is still Apple, the zero value, so Plum is a change and gets written; setting
    // Apple would leave the key absent.
    pref->SetValue(Fruit::Plum);
    EXPECT_EQ(PlayerPrefs::GetString("w"), "Plum");
}

TEST_F(UserPrefTest, EnumAssetsCompareTheirStoredValues) {
    PlayerPrefs::SetString("a", "Plum");
    PlayerPrefs::SetString("b", "plum");
    PlayerPrefs::SetString("c", "Pear");
    PlayerPrefs::SetString("bad", "Purple");
    auto *a = MakePref<FruitPref>("a"), *b = MakePref<FruitPref>("b"), *c = MakePref<FruitPref>("c");
    auto *none1 = MakePref<FruitPref>("none1"), *none2 = MakePref<FruitPref>("none2"), *bad = MakePref<FruitPref>("bad");
    struct Case {
        const char* name;
        const FruitPref* left;
        const FruitPref* right;
        bool equal;
    };
    // Equal settles identical references before it parses any text, so bad equals itself and none1
    // equals none1. Two different assets need a usable entry on both sides: none1 and none2 are
    // unequal although both would load as Apple.
    const Case cases[] = {
        {"different keys, equal values", a, b, true}, {"different values", a, c, false},
        {"nothing stored", none1, none2, false},      {"one unparseable", bad, bad, true /* same reference */},
        {"same asset", none1, none1, true},           {"null and null", nullptr, nullptr, true},
        {"asset and null", a, nullptr, false},        {"null and asset", nullptr, a, false},
        {"unparseable and value", bad, a, false},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        EXPECT_EQ(FruitPref::Equal(cs.left, cs.right), cs.equal);
        EXPECT_EQ(FruitPref::NotEqual(cs.left, cs.right), !cs.equal);
    }
    EXPECT_TRUE(*a == *b);
    EXPECT_FALSE(a->Equals(static_cast<const FruitPref*>(nullptr)));
    // Both assets use the key "a", so the difference has to come from the typeid check, which runs
    // before the cast to the enum kind.
    EXPECT_FALSE(a->Equals(static_cast<const engine::Object*>(MakePref<IntUserPref>("a")))); // another type
    // "Plum" and "plum" parse to the same member, and the hash is taken from that member, not from
    // the text.
    EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
    EXPECT_EQ(none1->GetHashCode(), 0u);
    // None of this touched the caches: the change event has not fired yet.
    Recorder<Fruit> recorder;
    a->Subscribe(recorder.delegate);
    // The load event is raised once per asset; had a comparison above loaded this one, the late
    // recorder would stay empty.
    a->Value();
    EXPECT_EQ(recorder.seen, std::vector<Fruit>{Fruit::Plum});
}

TEST_F(UserPrefTest, FailedStoreWriteLeavesCacheAndStoreAgreeing) {
    auto* pref = MakePref<FlakyPref>("flaky");
    Recorder<std::optional<int>> recorder;
    pref->Subscribe(recorder.delegate);
    // Two events come from this call: the load gives nullopt, as there is neither an entry nor a
    // default, and then the write gives 1.
    pref->SetValue(1);
    pref->failWrites = true;
    EXPECT_THROW(pref->SetValue(2), rt::IOException);
    EXPECT_EQ(pref->Value(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("flaky"), 1);
    EXPECT_EQ(recorder.seen, (std::vector<std::optional<int>>{std::nullopt, 1})); // no event for 2
    pref->failWrites = false;
    // The cache still holds 1, so 2 counts as a change. Had the failed call already cached 2,
    // WriteValue would return early and the store would stay at 1.
    pref->SetValue(2); // and the same value goes through once the store takes it
    EXPECT_EQ(PlayerPrefs::GetInt("flaky"), 2);
}

TEST_F(UserPrefTest, AbsentValueOfANullableKindIsRefused) {
    auto* pref = MakePref<FlakyPref>("n");
    pref->defaultValue = 5;
    // SetValue refuses before it reaches WriteValue, so nothing is loaded or stored here; the
    // default 5 is loaded by the Value() call below.
    pref->SetValue(std::nullopt);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "Cannot set value to null. Use Clear() instead."));
    EXPECT_FALSE(pref->HasValue());
    EXPECT_EQ(pref->Value(), 5);
}

TEST_F(UserPrefTest, AssetsReadTheirKeyAndDefaultFromResources) {
    fx.WriteResource("Prefs/Volume.json", R"({"$type": "SharedSDK.Scripts.Prefs.IntUserPref", "key": "volume", "defaultValue": 3})");
    // The default is a member name in lower case, which ReadDefaultValue parses ignoring case; a
    // number would be taken as the member's value.
    fx.WriteResource("Prefs/Fruit.json", R"({"key": "fruit", "defaultValue": "plum"})");
    auto* volume = engine::Resources::Load<IntUserPref>("Prefs/Volume");
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->Key(), "volume");
    EXPECT_TRUE(volume->IsKeyValid());
    // Nothing is stored under "volume", so the 3 comes from the asset's default.
    EXPECT_EQ(volume->Value(), 3);
    auto* fruit = engine::Resources::Load<FruitPref>("Prefs/Fruit");
    ASSERT_NE(fruit, nullptr);
    EXPECT_EQ(fruit->Value(), Fruit::Plum);
}
